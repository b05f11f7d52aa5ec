/*
 * Checks which number a repeated word gets among its equals, and how that number is written out.
 * Word finds the byte positions of a chosen occurrence. PossToIndex takes the positions of a
 * lemma's first and last word and gives 0 when the lemma has no twin in the counted stretch,
 * otherwise its place among the twins, from 1. The stretch is a line or a chapter, as
 * ChapterAndLine or the chapter itself decides.
 */
#include "tests/document/text/MainTextLinesSupport.h"

namespace {

using TDCFileIndices = TMainTextLinesTest;

// The positions of the n-th occurrence (from 1) of word: its first and
// last byte.
std::pair<int32_t, int32_t> Word(TTxtFile& part, const char* word, int n)
{
    const QByteArray text = part.GetAnsiString(0, part.PosLast() - 1);
    qsizetype at = -1;
    // Starting from -1 lets the first search begin at byte 0. The word must occur n times: a miss
    // sets at back to -1, and the next round starts over.
    for (int i = 0; i < n; ++i)
        at = text.indexOf(word, at + 1);
    return {int32_t(at), int32_t(at + qstrlen(word) - 1)};
}

TEST_F(TDCFileIndices, IndexNumbers)
{
    struct {
        const char* name;
        QByteArray text;
        uint8_t mode;
        const char* word;
        int n;
        int32_t want;
    } cases[] = {
        {"word once in its line", "alpha beta gamma", 2, "beta", 1, 0},
        {"first of two equal words", "alpha beta gamma beta", 2, "beta", 1, 1},
        {"second of two equal words", "alpha beta gamma beta", 2, "beta", 2, 2},
        {"in the next line: not counted by line", "alpha beta gamma delta\r\nbeta", 2, "beta", 2, 0},
        {"in the next line: counted by chapter", "alpha beta gamma delta\r\nbeta", 1, "beta", 2, 2},
        {"across a chapter tag, mode 1", "xx beta {C\\2\\C}yy beta", 1, "beta", 2, 0},
        {"across a chapter tag, mode 4", "xx beta {C\\2\\C}yy beta", 4, "beta", 2, 0},
        {"across a chapter tag, mode 2: the line", "xx beta {C\\2\\C}yy beta", 2, "beta", 2, 2},
        {"markup and punctuation do not count", "xx beta, {Fb+\\beta\\F} yy", 2, "beta", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTxtFile& part = Make(c.text, 25);
        part.ChapterAndLine = c.mode;
        const auto [w1, w2] = Word(part, c.word, c.n);
        // A one-word lemma passes the same word as its start and its end.
        EXPECT_EQ(part.PossToIndex(w1, w2, w1, w2, 0), c.want);
    }
}

TEST_F(TDCFileIndices, ChapterModeAndTwoWordLemmata)
{
    TTxtFile& part = Make("{CR1\\1\\C}one two three\r\none two", 25);
    part.ChapterAndLine = 2;
    const auto [a1, a2] = Word(part, "one", 2);
    const auto [b1, b2] = Word(part, "two", 2);
    EXPECT_EQ(part.PossToIndex(a1, a2, b1, b2, 0), 0) << "by line";
    // Only the last argument differs from the call above, where the second line holds the pair
    // once and gives 0.
    EXPECT_EQ(part.PossToIndex(a1, a2, b1, b2, 7), 2) << "the chapter's mode 1 counts the chapter";
    const auto [c1, c2] = Word(part, "one", 1);
    const auto [d1, d2] = Word(part, "two", 1);
    EXPECT_EQ(part.PossToIndex(c1, c2, d1, d2, 7), 1);
}

TEST_F(TDCFileIndices, WrittenForms)
{
    TTxtFile& part = Make("x");
    QByteArray pc;
    part.IndexToStr(0, pc);
    EXPECT_EQ(pc, "{Fv+\\*\\F}");
    pc.clear();
    part.IndicesNrTyp = 2;  // roman
    part.IndexToStr(3, pc);
    EXPECT_EQ(pc, "iii") << "the paragraph font: plain number";
    pc.clear();
    part.FIndices = part.Ab.A[0].Schrift;
    // Only the flags can differ from the paragraph's font here, and that is enough for a font tag
    // around the number.
    part.FIndices.Flags = (part.FIndices.Flags & ~uint32_t(TSchrift::fsSuperscript)) | 0x10000;
    part.IndexToStr(2, pc);
    EXPECT_TRUE(pc.startsWith("{F")) << pc.constData();
    EXPECT_TRUE(pc.endsWith("\\ii\\F}")) << pc.constData();
}

}  // namespace
