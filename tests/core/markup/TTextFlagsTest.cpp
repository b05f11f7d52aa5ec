/*
 * Exercises TTextFlags, a stack of text kinds packed into the nibbles of FF with the outermost
 * kind in nibble 0. Stacks are written as strings of hex digits: Stack turns such a string into
 * FF, the method under test changes or queries it, and Dump turns a changed stack back into a
 * string for comparison. The cases cover adding and removing at either end, questions about the
 * kinds present, and the markup that opens and closes the levels.
 */
#include "core/markup/TTextFlags.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using F = TTextFlags;

// Kinds as hex digits, one per nibble from nibble 0 up to the last used one.
std::string Dump(const TTextFlags& flags)
{
    std::string text;
    for (int32_t n = 0; n < F::MaxLevels; ++n) {
        // The shift keeps this nibble and all above it, so the loop ends only when no higher level
        // is left. An empty nibble below a used one is still printed: FF 0x603 gives "306".
        if (flags.FF >> (4 * n) == 0)
            break;
        text += "0123456789abcdef"[flags.GetLevel(n)];
    }
    return text;
}

// A stack from hex kinds, outermost first, set nibble by nibble so that
// any of the eight can be filled.
TTextFlags Stack(const std::string& kinds)
{
    TTextFlags flags;
    // "36" contributes 0x3 and then 0x60, so FF becomes 0x63. The string may hold at most eight
    // digits, because a ninth would shift a 32-bit value by 32.
    for (size_t n = 0; n < kinds.size(); ++n)
        flags.FF |= uint32_t(std::stoi(kinds.substr(n, 1), nullptr, 16)) << (4 * n);
    return flags;
}

}  // namespace

TEST(TTextFlags, Adding)
{
    TTextFlags empty;
    empty.AddEnd(F::KindEntry);
    EXPECT_EQ(Dump(empty), "6");
    EXPECT_EQ(empty.Outermost(), empty.Innermost());

    // AddEnd fills no more than seven levels: in "2345673" the second 3 is dropped to make room
    // for c, but seven distinct kinds leave the stack as it was. AddStart also uses the eighth
    // nibble and pushes the innermost kind out when all are taken. Duplicates go before the push,
    // not after it: "3456733" shrinks to "34567" before 2 is put in front, while adding 7 to
    // "b234567c" leaves a 7 at both ends.
    struct { const char* name; std::string stack; bool atStart; uint8_t kind; std::string want; } cases[] = {
        {"end: inner level", "36", false, F::KindSiglum, "367"},
        {"end: seven levels, the inner duplicate goes", "2345673", false, F::KindField, "234567c"},
        {"end: seven distinct levels stay full", "234567c", false, F::KindFootnote, "234567c"},
        {"end: kind 0 adds nothing", "36", false, F::KindNone, "36"},
        {"start: new outermost", "36", true, F::KindChapter, "236"},
        {"start: an eighth level", "234567c", true, F::KindFootnote, "b234567c"},
        {"start: the eighth level falls off", "b234567c", true, F::KindSiglum, "7b234567"},
        {"start: compaction first", "3456733", true, F::KindChapter, "234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTextFlags flags = Stack(c.stack);
        if (c.atStart)
            flags.AddStart(c.kind);
        else
            flags.AddEnd(c.kind);
        EXPECT_EQ(Dump(flags), c.want);
    }
}

TEST(TTextFlags, Subtracting)
{
    // One call removes one level, and the levels further in close the gap. SubtractStart searches
    // from the outermost level and SubtractEnd from the innermost, so taking 3 from "3636" gives
    // "636" or "366". SubtractStart looks at nibble 7 too, SubtractEnd does not. A kind that is
    // not found leaves the stack unchanged.
    struct { const char* name; std::string stack; bool atStart; uint8_t kind; std::string want; } cases[] = {
        {"start: the outer W of I, W, W", "366", true, F::KindEntry, "36"},
        {"start: the eighth level only", "234567cb", true, F::KindFootnote, "234567c"},
        {"start: absent kind, eight levels", "234567cb", true, F::KindObject, "234567cb"},
        {"start: levels above move down", "3636", true, F::KindInnerMargin, "636"},
        {"end: the inner W", "636", false, F::KindEntry, "63"},
        {"end: from the middle", "3636", false, F::KindInnerMargin, "366"},
        {"end: nibble 7 is out of reach", "234567cb", false, F::KindFootnote, "234567cb"},
        {"end: absent kind", "36", false, F::KindField, "36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTextFlags flags = Stack(c.stack);
        if (c.atStart)
            flags.SubtractStart(c.kind);
        else
            flags.SubtractEnd(c.kind);
        EXPECT_EQ(Dump(flags), c.want);
        EXPECT_EQ(flags.FF, Stack(c.want).FF);  // no stray nibble above
    }
}

TEST(TTextFlags, KindsAndSets)
{
    // Equals compares which kinds occur; their order and repeats do not count, so 6,3 equals
    // 3,6,6.
    EXPECT_TRUE(Stack("63").Equals(Stack("366")));
    EXPECT_FALSE(Stack("63").Equals(Stack("36c")));
    // Both samples fit a bit number of kind minus 2: kind 2 gives bit 0, kind 13 gives bit 11,
    // which is 0x800.
    EXPECT_EQ(Stack("2").Total(), 0x1);
    EXPECT_EQ(Stack("d").Total(), 0x800);
    EXPECT_EQ(TTextFlags().Total(), 0);

    const TTextFlags empty;
    // An empty stack counts as main text, so it passes when the set admits KindText or KindNone
    // and fails for a set of KindEntry alone.
    EXPECT_TRUE(empty.NoOthers(F::KindSet(F::KindText)));
    EXPECT_TRUE(empty.NoOthers(F::KindSet(F::KindNone)));
    EXPECT_FALSE(empty.NoOthers(F::KindSet(F::KindEntry)));
    EXPECT_TRUE(Stack("366").NoOthers(F::KindSet(F::KindEntry, F::KindInnerMargin)));
    EXPECT_FALSE(Stack("366").NoOthers(F::KindSet(F::KindEntry)));

    // KindText is found on the empty stack but not under an entry. HasFlag also takes a letter or
    // a set, and a set matches as soon as one of its kinds is present.
    EXPECT_TRUE(empty.HasFlag(F::KindText));
    EXPECT_FALSE(Stack("6").HasFlag(F::KindText));
    EXPECT_TRUE(Stack("36").HasFlag('W'));
    EXPECT_TRUE(Stack("d").HasFlag('R'));
    EXPECT_FALSE(Stack("36").HasFlag('V'));
    EXPECT_TRUE(empty.HasFlag(F::KindSet(F::KindText, F::KindEntry)));
    EXPECT_TRUE(Stack("7c").HasFlag(F::KindSet(F::KindField)));
    EXPECT_FALSE(Stack("7c").HasFlag(F::KindSet(F::KindText, F::KindEntry)));

    // These letters survive the trip to a kind and back. Reading accepts more than writing gives:
    // L reads as KindObject, yet KindObject has no letter and gives 0.
    for (const char letter : std::string("CIOQWVE ")) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(F::FlagToAlpha(F::AlphaToFlag(letter)), letter);
    }
    EXPECT_EQ(F::AlphaToFlag('T'), F::KindReference);
    EXPECT_EQ(F::AlphaToFlag('L'), F::KindObject);
    EXPECT_EQ(F::FlagToAlpha(F::KindObject), 0);
    EXPECT_EQ(F::AlphaToFlag('x'), F::KindNone);
}

TEST(TTextFlags, TextKinds)
{
    // With both margin kinds on the stack, 3 decides Bereich over 4, as "34" gives 3. An entry
    // anywhere in these samples rules out the caret, even below a margin as in "64". Normal and
    // normalizable are separate questions: a field is both, main text is only normal, and a
    // command in a chapter is only normalizable.
    struct { const char* name; std::string stack; uint8_t bereich; bool bereichText, normal, normalizable, caret; } cases[] = {
        {"main text", "", 1, false, true, false, true},
        {"entry", "6", 1, false, true, false, false},
        {"margin in an entry", "64", 4, true, false, true, false},
        {"inner before outer", "34", 3, true, false, true, true},
        {"command in a chapter", "25", 1, false, false, true, true},
        {"field", "c", 1, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTextFlags flags = Stack(c.stack);
        EXPECT_EQ(flags.Bereich(), c.bereich);
        EXPECT_EQ(flags.IsBereichText(), c.bereichText);
        EXPECT_EQ(flags.IsNormalText(), c.normal);
        EXPECT_EQ(flags.IsNormalizableText(), c.normalizable);
        EXPECT_EQ(flags.IsCaretText(), c.caret);
    }
}

TEST(TTextFlags, BracketTexts)
{
    const TTextFlags iw = Stack("36");
    // Begin marks run from the outermost level inwards and end marks the other way, so the
    // brackets nest. In the full begin text a backslash follows each level.
    EXPECT_EQ(iw.ToBeginStr(), "{I\\{W\\");
    EXPECT_EQ(iw.ToEndStr(), "\\W}\\I}");
    EXPECT_EQ(iw.ToOuterAlpha(), 'I');
    // The text for a single level has no closing backslash at its beginning, but the end mark
    // keeps its leading one. A level beyond the stack gives an empty text.
    EXPECT_EQ(iw.LevelBeginStr(1), "{W");
    EXPECT_EQ(iw.LevelEndStr(0), "\\I}");
    EXPECT_EQ(iw.LevelBeginStr(2), "");

    // An object or a reference has no letter of its own: no NUL in the markup.
    const TTextFlags withObject = Stack("386");
    EXPECT_EQ(withObject.ToBeginStr(), "{I\\{W\\");
    EXPECT_EQ(withObject.ToEndStr(), "\\W}\\I}");
    EXPECT_EQ(TTextFlags().ToBeginStr(), "");
}
