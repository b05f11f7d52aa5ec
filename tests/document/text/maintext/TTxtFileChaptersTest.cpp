/*
 * Checks how a text part finds the chapter tag that governs a position, reads that tag's data and
 * bounds the stretch around a position. The cached look-up is compared with a plain backward
 * search over the bytes, with random edits in between, so a stale cache shows up as a wrong
 * position. The other tests use fixed texts with positions counted by hand. The text starts at
 * position 1, so an index into GetAnsiString(0, ...) is the position itself.
 */
#include "tests/document/text/MainTextLinesSupport.h"
#include "document/text/markup/TMarkupWalker.h"

#include <algorithm>
#include <numeric>

namespace {

int32_t NaiveChapterPos(TTxtFile& part, int32_t A)
{
    A = std::clamp(A, 0, part.PosLast() - 1);
    const int32_t a = std::min(TMarkupWalker(part).Pos2RightChar(A), part.PosLast() - 1);
    const QByteArray text = part.GetAnsiString(0, part.PosLast() - 1);
    // With no tag at or before a this gives -1, the same answer Pos2ChapterPos must give.
    return int32_t(text.lastIndexOf("{C", a));
}

using TTxtFileChapters = TMainTextLinesTest;

TEST_F(TTxtFileChapters, CacheAnswersAsABackwardSearchInAnyOrderAndAfterEdits)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTxtFile& part = Make(RandomChapterText(rng, 300));
        for (int round = 0; round < 6; ++round) {
            std::vector<int32_t> positions(size_t(part.PosLast()));
            std::iota(positions.begin(), positions.end(), 0);
            std::shuffle(positions.begin(), positions.end(), rng);
            positions.resize(std::min<size_t>(positions.size(), 200));
            for (int32_t A : positions)
                ASSERT_EQ(part.Pos2ChapterPos(A), NaiveChapterPos(part, A)) << "A " << A << " round " << round;
            // N and M are exclusive bounds: M = N + 1 inserts without deleting, while N = 5, M = 8
            // replaces bytes 6 and 7.
            const int32_t N = int32_t(rng() % uint32_t(part.PosLast() - 6)) + 1;
            const int32_t M = std::min(N + 1 + int32_t(rng() % 12), part.PosLast() - 5);
            part.Insert(N, M, rng() % 2 ? "{C\\x\\C}" : "");
        }
    }
}

TEST_F(TTxtFileChapters, DataOverlayTheDefaultChapter)
{
    FDoc.FDefaultChapter.NrTyp = 3;
    TTxtFile& part = Make("one {CL7|R1\\A\\C}two {C\\B\\C}three");
    // Position 20 is the blank just before the second tag at 21, so the first chapter still holds.
    // L7 and R1 come from its tag, NrTyp from the document default.
    const TChapter first = part.Pos2ChapterData(20);
    EXPECT_EQ(first.LineNumber, 7);
    EXPECT_EQ(first.ChapterAndLine, 1);
    EXPECT_EQ(first.NrTyp, 3);
    const TChapter second = part.Pos2ChapterData(part.PosLast() - 6);
    EXPECT_EQ(second.LineNumber, 1);
    EXPECT_EQ(second.NrTyp, 3);
    const TChapter none = part.Pos2ChapterData(1);
    EXPECT_EQ(none.LineNumber, int32_t(0x80000001));
    TChapter ch;
    part.GetChapterData(-1, ch);
    EXPECT_EQ(ch.NrTyp, -1);
    EXPECT_EQ(part.GetChapterText(part.Pos2ChapterPos(20)), "A");
}

TEST_F(TTxtFileChapters, BoundsWithin1023Bytes)
{
    const QByteArray filler(1500, 'x');
    TTxtFile& part = Make("ab {C\\1\\C}cd" + filler + "{C\\2\\C}ef");
    const int32_t tag1 = 4;
    // Twelve bytes precede the filler, so it fills 13 to 1512 and the second tag starts at 1513.
    // Asked at 1503, the first tag lies more than 1023 bytes back, hence the start 480.
    const int32_t tag2 = 13 + 1500;
    struct {
        const char* name;
        int32_t A, Zl1, Zl2;
    } cases[] = {
        {"tags on both sides", 20, tag1, std::min(20 + 1023, part.PosLast() - 5)},
        {"next tag near", tag2 - 10, tag2 - 10 - 1023, tag2},
        {"start clamps to 0", 2, 0, tag1},
        {"end clamps to PosLast - 5", part.PosLast() - 6, tag2, part.PosLast() - 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t zl1 = 0, zl2 = 0, zl3 = 0;
        part.Pos2ChapterGrenzen(c.A, zl1, zl2, zl3);
        EXPECT_EQ(zl1, c.Zl1);
        EXPECT_EQ(zl2, c.Zl2);
        EXPECT_EQ(zl3, c.Zl2);
    }
}

}  // namespace
