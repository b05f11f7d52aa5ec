/*
 * Tests the text form, defaults and comparisons of chapter numbering settings, four numbers that
 * may each be unset. Text writes a value, if given a second one only where the two differ, and
 * FromString reads it back. The Eff functions supply defaults for unset fields.
 */
#include "core/sections/TChapter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t ChapterTestNotSet = int32_t(0x80000001);

TChapter Chapter(int32_t lineNumber, int32_t chapterAndLine, int32_t pageInitial, int32_t nrTyp)
{
    return TChapter{lineNumber, chapterAndLine, pageInitial, nrTyp};
}

QByteArray Text(const TChapter& c, const TChapter* cb = nullptr)
{
    QByteArray pc = "stale";
    c.ToString(cb, pc);
    return pc;
}

}  // namespace

TEST(TChapter, ToString)
{
    const TChapter reference = Chapter(5, 2, 0, 3);
    // The text runs R, P, L, N, although Chapter takes the line number first. Line number 1 stays
    // unwritten even against a reference with 5.
    struct { const char* name; TChapter c; const TChapter* cb; QByteArray want; } cases[] = {
        {"all fields", Chapter(7, 1, 1, 4), nullptr, "R1|P1|L7|N4"},
        {"line number 1 is never written", Chapter(1, 0, 0, 0), nullptr, "R0|P0|N0"},
        {"line number 1 against another", Chapter(1, 2, 0, 3), &reference, ""},
        {"undefined", Chapter(ChapterTestNotSet, -1, -1, -1), nullptr, ""},
        {"equal to the reference", reference, &reference, ""},
        {"only what differs", Chapter(6, 2, 1, 3), &reference, "P1|L6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.c, c.cb), c.want);
    }
}

TEST(TChapter, FromStringAndEffectiveValues)
{
    TChapter c;
    EXPECT_EQ(c.EffChapterAndLine(), 2);
    EXPECT_EQ(c.EffPageInitial(), 0);
    EXPECT_EQ(c.EffNrTyp(), 0);

    // The unknown x is skipped, and L without a number leaves the 12 read before it.
    c.FromString("r3|p1|l12|n2|x9|L");
    EXPECT_EQ(c.LineNumber, 12);
    EXPECT_EQ(c.ChapterAndLine, 3);
    EXPECT_EQ(c.PageInitial, 1);
    EXPECT_EQ(c.NrTyp, 2);
    EXPECT_EQ(c.EffChapterAndLine(), 3);
    EXPECT_EQ(Text(c), "R3|P1|L12|N2");

    TChapter back;
    back.FromString(Text(c));
    EXPECT_EQ(Text(back), Text(c));

    c.Undefine();
    EXPECT_EQ(c.LineNumber, ChapterTestNotSet);
    EXPECT_EQ(c.NrTyp, -1);
    EXPECT_EQ(StandardChapter.LineNumber, 1);
    EXPECT_EQ(StandardChapter.EffChapterAndLine(), 2);
}

TEST(TChapter, SchnittAndIsUndefined)
{
    TChapter c = Chapter(3, 2, 0, 1);
    c.Schnitt(Chapter(3, 1, 0, 2));
    EXPECT_EQ(c.LineNumber, 3);
    EXPECT_EQ(c.ChapterAndLine, ChapterTestNotSet);
    EXPECT_EQ(c.PageInitial, 0);
    EXPECT_EQ(c.NrTyp, ChapterTestNotSet);
    // Only the fields still set in c are compared, here 3 and 0, so the 9s do not matter but a
    // line number of 4 does.
    EXPECT_TRUE(c.IsUndefined(Chapter(3, 9, 0, 9)));
    EXPECT_FALSE(c.IsUndefined(Chapter(4, 9, 0, 9)));
}
