/*
 * Evaluates textual rules about which witnesses must be present, and checks the text generated
 * from group thresholds. A rule is read into levels of references and parenthesised groups; each
 * level counts what is present, compares the count with a number or percentage, and may be joined
 * to the next by "&" or "|". Without a comparison all items are needed. The last test feeds
 * generated text back into the evaluator, so the two sides must agree on the syntax. Rules of
 * extreme length or depth must not exhaust the stack.
 */
#include "core/witnesses/Constellations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The attribute is a bit mask. Its default of 1 is the bit that a plain number in a rule asks for,
// so "1v" does not match such an entry.
TBlockMs Witness(uint32_t ms, uint8_t attr = 1, bool done = false)
{
    return {ms, attr, -1, -1, done};
}

}  // namespace

TEST(Constellations, MatchConstellation)
{
    const std::vector<TBlockMs> mss = {Witness(1), Witness(2), Witness(4)};
    // Witnesses 1, 2 and 4 are present, so "1 2 3" counts 2 of 3, or 66.67 percent, which reaches
    // 66 but not 67. Joined levels group to the right: "3 & 1 | 2" means 3 & (1 | 2) and fails,
    // where "(3 & 1) | 2" holds. After a comparison further items are ignored, but a joiner still
    // takes effect.
    struct {
        const char* name;
        QByteArray expr;
        bool want;
    } cases[] = {
        {"all items needed", "1 2 3", false},
        {"all items present", "1 2 4", true},
        {"at least two", "1 2 3 >= 2", true},
        {"percentage not rounded", "1 2 3 >= 67%", false},
        {"percentage reached", "1 2 3 >= 66%", true},
        {"negated group", "!(3 4)", true},
        {"and", "1 & 3", false},
        {"or", "3 | 4", true},
        {"empty", "", true},
        {"only blanks", " \t\r\n", true},
        {"only negation", " ! ", true},
        {"joined levels group to the right", "3 & 1 | 2", false},
        {"parentheses group explicitly", "(3 & 1) | 2", true},
        {"negation binds to its level", "!3 & 1", true},
        {"less", "1 2 3 < 3", true},
        {"at most", "1 2 3 <= 1", false},
        {"equal", "1 2 3 = 2", true},
        {"greater", "1 2 3 > 2", false},
        {"fraction", "1 2 3 >= 1.5", true},
        {"fraction above", "1 2 3 > 2.25", false},
        {"missing number reads as 0", "3 = ", true},
        {"anything after a comparison is ignored", "1 2 3 >= 2 9 9", true},
        {"joiner after a comparison", "1 2 3 >= 2 & 9", false},
        {"group counts as one item", "(1 2) 3 >= 1", true},
        {"unclosed group runs to the end", "(1 2 4", true},
        {"unmatched close passed over", "1) 2", true},
        {"unknown characters passed over", "#1 $2", true},
        {"attribute must be shared", "1v", false},
        {"itself shares bit 0", "1iv", true},
        {"high bytes are blanks", "\xA0!\xFF(3)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchConstellation(mss, c.expr), c.want);
    }
}

TEST(Constellations, DoneEntriesAreInvisible)
{
    // A finished entry is treated as absent: "1 2" counts 1, and "!2" holds.
    const std::vector<TBlockMs> mss = {Witness(1), Witness(2, 1, true)};
    EXPECT_FALSE(MatchConstellation(mss, "1 2"));
    EXPECT_TRUE(MatchConstellation(mss, "1 2 = 1"));
    EXPECT_TRUE(MatchConstellation(mss, "!2"));
}

// An entry counts once per piece of references, however many of them it
// shares bits with; the counts of pieces and groups add up.
TEST(Constellations, EntriesCountOncePerPiece)
{
    // The entry shares bits with both references but adds 1 to the unbroken piece "5 5v". In the
    // second rule the group splits the references into two pieces, which gives 1 + 0 + 1 = 2.
    const std::vector<TBlockMs> mss = {Witness(5, 3)};
    EXPECT_TRUE(MatchConstellation(mss, "5 5v = 1"));
    EXPECT_TRUE(MatchConstellation(mss, "5 (7) 5v = 2"));
}

TEST(Constellations, RangeOfTheText)
{
    const std::vector<TBlockMs> mss = {Witness(1)};
    // The first number is the last position to read and the second the first one, both counted
    // from 1. A negative last position means up to the end, and values outside the text are
    // clipped, so 100 and -5 read the whole rule.
    const QByteArray expr = "2 | 1 & 3";
    EXPECT_FALSE(MatchConstellation(mss, expr));
    EXPECT_TRUE(MatchConstellation(mss, expr, 5));      // "2 | 1"
    EXPECT_FALSE(MatchConstellation(mss, expr, 1));     // "2"
    EXPECT_TRUE(MatchConstellation(mss, expr, 5, 5));   // "1"
    EXPECT_FALSE(MatchConstellation(mss, expr, -1, 9));  // "3"
    EXPECT_TRUE(MatchConstellation(mss, expr, 3, 7));   // nothing left: empty
    EXPECT_FALSE(MatchConstellation(mss, expr, 100, -5));
}

TEST(Constellations, DeepParenthesesAreRefused)
{
    const std::vector<TBlockMs> mss = {Witness(1)};
    const auto nested = [](int depth) {
        return QByteArray(depth, '(') + "1" + QByteArray(depth, ')');
    };
    // The limit itself is still accepted and one level more throws. In the last case the
    // parentheses are never closed, so the refusal has to come while they are being opened.
    EXPECT_TRUE(MatchConstellation(mss, nested(MaxConstellationDepth)));
    EXPECT_THROW(MatchConstellation(mss, nested(MaxConstellationDepth + 1)), EConstellationTooDeep);
    EXPECT_THROW(MatchConstellation(mss, QByteArray(100000, '(')), EConstellationTooDeep);
}

// Joined levels are walked, not recursed: a long rule from a file cannot
// exhaust the stack.
TEST(Constellations, LongChainsOfJoinedLevels)
{
    const std::vector<TBlockMs> mss = {Witness(1)};
    QByteArray chain;
    for (int i = 0; i < 200000; ++i)
        chain += "1 & ";
    EXPECT_TRUE(MatchConstellation(mss, chain + "1"));
    // The missing witness stands at the very end, so the result depends on the whole chain having
    // been evaluated.
    EXPECT_FALSE(MatchConstellation(mss, chain + "2"));
    // The replacement changes the chain itself, so this check has to come last.
    EXPECT_TRUE(MatchConstellation(mss, chain.replace('&', '|') + "2"));
}

TEST(Constellations, ConstellationToText)
{
    TSiglum sig;
    sig.Mss = {{1, 1}, {2, 1}, {3, 1}};
    sig.Factor = 51;
    // There is one threshold byte per witness. A 0 keeps the group open for the next witness, and
    // any other value closes it with that percentage: 1 and 2 share 50, and 3 stands alone with
    // 100. Factor becomes the threshold over the groups.
    const char bytes[] = {0, 50, 100};
    EXPECT_EQ(ConstellationToText(sig, QByteArrayView(bytes, 3)),
              QByteArray("(1,2>=50%),\r\n(3>=100%)\r\n>=51%"));

    sig.Mss = {{1, 3}, {2, 2}};
    // The view holds just the byte 100, so the second witness has no threshold and its group is
    // left open in the text. The attribute masks 3 and 2 are written as "iv" and "v", while mask 1
    // above needs no letters.
    EXPECT_EQ(ConstellationToText(sig, QByteArrayView(bytes + 2, 1)), QByteArray("(1iv>=100%),\r\n(2v\r\n>=51%"));
    sig.Mss.clear();
    EXPECT_EQ(ConstellationToText(sig, {}), QByteArray("\r\n>=51%"));
}

// The text made from group thresholds reads back as the groups it states.
TEST(Constellations, ThresholdTextMatchesItsGroups)
{
    TSiglum sig;
    sig.Mss = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    sig.Factor = 51;
    const char bytes[] = {0, 50, 0, 100};
    const QByteArray rules = ConstellationToText(sig, QByteArrayView(bytes, 4));
    // The rule asks for half of 1 and 2, both of 3 and 4, and 51 percent of the groups. Witnesses
    // 1, 3 and 4 satisfy both groups. Witnesses 1, 2 and 3 satisfy just the first, and one group
    // of two is 50 percent, which falls short.
    EXPECT_TRUE(MatchConstellation(std::vector<TBlockMs>{Witness(1), Witness(3), Witness(4)}, rules));
    EXPECT_FALSE(MatchConstellation(std::vector<TBlockMs>{Witness(1), Witness(2), Witness(3)}, rules));
}
