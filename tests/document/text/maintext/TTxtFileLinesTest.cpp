/*
 * Checks how a text part divides itself into lines and numbers them within chapters. A reference
 * model lays the text out from the start; the part answers from a cache of line positions, from a
 * fresh layout or from a window that has the lines already, and must agree with the model. Reading
 * with GetLinePositions extends the cache and Insert cuts it back, so the tests mix both. Further
 * tests cover lines split by chapter tags, the paragraph start from which a layout begins, and
 * empty or damaged texts.
 */
#include "tests/document/text/MainTextLinesSupport.h"
#include "core/markup/TTextStatus.h"
#include "document/text/part/TWindowLines.h"

#include <algorithm>

namespace {

using TTxtFileLines = TMainTextLinesTest;

// Compares random positions with the model, which is built once and so holds only while the text
// stays unedited. A failed ASSERT leaves this helper but not its caller, which goes on with its
// next edit.
void ExpectLinesAsModel(TTxtFile& part, std::mt19937& rng, int32_t queries)
{
    const std::vector<TModelLine> model = ModelLines(part);
    for (int32_t q = 0; q < queries; ++q) {
        const int32_t A = 1 + int32_t(rng() % uint32_t(part.PosLast() - 5));
        SCOPED_TRACE(A);
        const TModelLine& line = ModelLineOf(model, A);
        int32_t zl1 = 0, zl2 = 0, zl3 = 0;
        // One query in three extends the cache first, so Pos2Zeile is tested both with the line
        // already cached and without.
        const bool cachedBefore = rng() % 3 == 0 && part.GetLinePositions(A);
        part.Pos2Zeile(A, zl1, zl2, zl3, true);
        ASSERT_EQ(zl1, line.Start) << "cached " << cachedBefore;
        ASSERT_EQ(zl2, line.End);
        // The number is checked where the cache reaches A; Pos2nKZeile is asked only after
        // GetLinePositions has succeeded.
        if (part.GetLinePositions(A)) {
            int32_t nKZ = 0, lA = 0, end = 0;
            ASSERT_TRUE(part.Pos2nKZeile(A, nKZ, &lA, nullptr, &end));
            ASSERT_EQ(lA, line.Start);
            ASSERT_EQ(end, line.End);
            ASSERT_EQ(nKZ, ModelNumber(line, A));
        }
    }
}

TEST_F(TTxtFileLines, CacheAndLayoutAgreeWithLayingOutFromTheStartAcrossEdits)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTxtFile& part = Make(RandomChapterText(rng, 900), 25);
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            ExpectLinesAsModel(part, rng, 60);
            const int32_t N = int32_t(rng() % uint32_t(part.PosLast() - 6)) + 1;
            const int32_t M = std::min(N + 1 + int32_t(rng() % 30), part.PosLast() - 5);
            // Plain deletion, a short word, a new paragraph, a chapter tag that restarts the
            // count, and a word long enough to push a line break.
            const char* inserts[] = {"", "xy ", "\r\n", "{C\\9\\C}", "longerwordhere "};
            part.Insert(N, M, inserts[rng() % 5]);
        }
    }
}

TEST_F(TTxtFileLines, CacheGrowsByAThousandBytesOrToTheParagraphEnd)
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "word ";
    text += "\r\n";  // the first paragraph ends at 2001
    for (int i = 0; i < 100; ++i)
        text += "word word word word word word word word word.\r\n";
    TTxtFile& part = Make(text);
    ASSERT_TRUE(part.GetLinePositions(10));
    // The 2000 bytes of words end at 2000, followed by CR at 2001 and LF at 2002. The last entry
    // therefore holds 2003, the start of the next paragraph.
    EXPECT_EQ(part.LinePositions().back().A, 2003) << "to the paragraph end";
    ASSERT_TRUE(part.GetLinePositions(2100));
    EXPECT_GE(part.LinePositions().back().A, 3100) << "at least 1000 bytes";
    // The upper limit shows that the cache stops soon after its thousand bytes instead of running
    // on to the text end.
    EXPECT_LE(part.LinePositions().back().A, 3100 + 50);
    part.GetLinePositions(part.PosLast());
    EXPECT_EQ(part.LinePositions().back().A, part.PosLast() - 3) << "capped at the text end";
}

TEST_F(TTxtFileLines, EditDropsTheLinesFromTheOneBeforeIt)
{
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "word ";
    TTxtFile& part = Make(text);
    part.GetLinePositions(part.PosLast());
    // A copy, because the edit below shortens the cache itself.
    const std::vector<TTxtFile::TLinePosition> before = part.LinePositions();
    const int32_t N = 205;
    part.Insert(N, N + 1, "x");
    const auto& after = part.LinePositions();
    const auto firstAtN = std::find_if(before.begin(), before.end(), [N](const auto& e) { return e.A >= N; });
    // The line before the edited one goes too, since a changed word may now fit at its end. If
    // entries stood at 181, 201 and 221, 221 would be the first at or past 205; 201 is dropped
    // with it and 181 is the last one kept.
    ASSERT_EQ(after.size(), size_t(firstAtN - before.begin()) - 1);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].A, before[i].A);
}

TEST_F(TTxtFileLines, LineWithAChapterTagIsNegatedAndSplitsForChapterLines)
{
    // Width 20: "aaaa bbbb {C\2\C}cccc dddd" is one line holding the tag.
    TTxtFile& part = Make("xxxx\r\naaaa bbbb {C\\2\\C}cccc dddd\r\nnext line");
    part.GetLinePositions(part.PosLast());
    const auto& lines = part.LinePositions();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].FKZ, 1);
    EXPECT_EQ(lines[1].FKZ, -1);
    EXPECT_EQ(lines[2].FKZ, 2);
    const int32_t tag = int32_t(part.GetAnsiString(0, part.PosLast() - 1).indexOf("{C"));
    int32_t nKZ = 0;
    ASSERT_TRUE(part.Pos2nKZeile(tag - 2, nKZ));
    EXPECT_EQ(nKZ, 2) << "before the tag the old chapter counts on";
    ASSERT_TRUE(part.Pos2nKZeile(tag + 12, nKZ));
    EXPECT_EQ(nKZ, 1);
    struct {
        const char* name;
        int32_t A, Zl1, Zl2;
    } cases[] = {
        {"before the tag: the line ends at it", tag - 2, 7, tag},
        {"after the tag: the line starts at it", tag + 12, tag, lines[1].A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t zl1 = 0, zl2 = 0, zl3 = 0;
        part.Pos2Zeile(c.A, zl1, zl2, zl3, false);
        EXPECT_EQ(zl1, c.Zl1);
        EXPECT_EQ(zl2, c.Zl2);
        // The split at the tag leaves zl3 alone: both halves report the last byte of the following
        // line.
        EXPECT_EQ(zl3, lines[2].A - 1);
    }
}

// A paragraph of some kilobytes on one line, chapter tags here and there:
// each position's line runs from the last tag at or before it to the next
// after it, asked in any order and after an edit.
TEST_F(TTxtFileLines, ChapterTagsSplitALongLine)
{
    QByteArray text = "first ";
    for (int i = 0; i < 1500; ++i)
        text += i % 400 == 17 ? "{C\\" + QByteArray::number(i) + "\\C}word " : QByteArray("word ");
    text += "\r\nnext line";
    // The huge width keeps the whole paragraph on one line, so inside it only the tags set bounds.
    TTxtFile& part = Make(text, 1000000);
    std::mt19937 rng(3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QByteArray now = part.GetAnsiString(0, part.PosLast() - 1);
        const std::vector<TModelLine> model = ModelLines(part);
        std::vector<int32_t> tags;
        for (qsizetype t = now.indexOf("{C"); t >= 0; t = now.indexOf("{C", t + 2))
            tags.push_back(int32_t(t));
        ASSERT_GE(tags.size(), 3u);
        for (int k = 0; k < 60; ++k) {
            const int32_t A = 1 + int32_t(rng() % uint32_t(now.indexOf("\r\n") - 1));
            const TModelLine& line = ModelLineOf(model, A);
            int32_t want1 = line.Start, want2 = line.End;
            for (const int32_t t : tags) {
                if (t < line.Start || t >= line.End)
                    continue;
                // The tags come in ascending order, so the last one at or before A wins.
                if (t <= A)
                    want1 = t;
                else
                    want2 = std::min(want2, t);
            }
            int32_t zl1 = 0, zl2 = 0, zl3 = 0;
            part.Pos2Zeile(A, zl1, zl2, zl3, false);
            ASSERT_EQ(zl1, want1) << A;
            ASSERT_EQ(zl2, want2) << A;
        }
        // Of the same length: the line stays where it was.
        const int32_t words = int32_t(now.indexOf("word word ", tags[1] + 40));
        // Replaces the ten bytes of "word word " with ten others, which puts a new tag inside the
        // second tag's stretch. The second round must find it although the line's own bounds have
        // not moved.
        part.Insert(words - 1, words + 10, "{C\\x\\C}ab ");
    }
}

TEST_F(TTxtFileLines, LayoutStartsAtTheChapterThatStartsTheCount)
{
    // The second chapter continues the first one's count.
    QByteArray text = "{CL5\\A\\C}";
    for (int i = 0; i < 30; ++i)
        text += "word ";
    text += "\r\n{CL-1\\B\\C}";
    for (int i = 0; i < 30; ++i)
        text += "word ";
    TTxtFile& part = Make(text);
    const std::vector<TModelLine> model = ModelLines(part);
    const int32_t A = part.PosLast() - 8;
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    part.Pos2Zeile(A, zl1, zl2, zl3, false);
    EXPECT_EQ(zl1, ModelLineOf(model, A).Start);
    EXPECT_TRUE(part.LinePositions().empty()) << "no cache without an update";
    int32_t lineStart = 0;
    QByteArray label;
    int32_t zeile = 0;
    part.Pos2ChapterZeilenNr(A, label, 0, true, nullptr, &zeile);
    EXPECT_EQ(zeile, ModelLineOf(model, A).Number);
    // Four words fit a line of width 20, so 30 words make 8 lines. A count begun at B could not
    // pass 8, whereas A runs from 5 to 12 and B goes on from 13.
    EXPECT_GT(zeile, 8);
    (void)lineStart;
}

TEST_F(TTxtFileLines, SetTextStatusWalksBackOverHiddenParagraphEnds)
{
    TTxtFile& part = Make("first\r\n{Fv+\\second\r\n\\F}third\r\nfourth");
    const QByteArray text = part.GetAnsiString(0, part.PosLast() - 1);
    // A is moved back to the start of the visible paragraph. The paragraph end after "second" lies
    // inside the hidden span, so "third" belongs to the paragraph that starts at 8. The line
    // counter is 1 at the text start and 0 where it is not known, as the cache is empty here.
    struct {
        const char* name;
        int32_t A, start, nKZeile;
    } cases[] = {
        {"text start counts line 1", 3, 1, 1},
        {"hidden end joins the paragraph before", int32_t(text.indexOf("third")) + 2, 8, 0},
        {"plain paragraph", int32_t(text.indexOf("fourth")) + 1, int32_t(text.indexOf("fourth")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t A = c.A;
        TTextStatus s;
        part.SetTextStatus(A, s, false);
        EXPECT_EQ(A, c.start);
        EXPECT_EQ(s.ActPos, c.start);
        EXPECT_EQ(s.nKZeile, c.nKZeile);
        EXPECT_TRUE(s.Absatz);
    }
}

TEST_F(TTxtFileLines, SetTextStatusTakesTheCounterFromTheCacheAndLooksBackForDropCapitals)
{
    // Paragraphs start at 1, 6, 11 and 18.
    TTxtFile& part = Make("one\r\ntwo\r\nthree\r\nfour");
    part.GetLinePositions(part.PosLast());
    int32_t A = 12;
    TTextStatus s;
    part.SetTextStatus(A, s, false);
    EXPECT_EQ(A, 11);
    EXPECT_EQ(s.nKZeile, 3);
    FDoc.FMaxDropCapLines = 3;
    A = 19;
    // With the last argument true the start moves back by the three lines a drop capital may span:
    // 18, 11, 6, 1. With false it stays at the paragraph's own start.
    part.SetTextStatus(A, s, true);
    EXPECT_EQ(A, 1) << "three one-line paragraphs lie before";
    A = 19;
    part.SetTextStatus(A, s, false);
    EXPECT_EQ(A, 18);
}

TEST_F(TTxtFileLines, EmptyTextAndPositionsOutsideTheText)
{
    TTxtFile& part = Make("");
    int32_t zl1 = -5, zl2 = -5, zl3 = -5;
    part.Pos2Zeile(1000, zl1, zl2, zl3, false);
    EXPECT_EQ(zl1, 1);
    EXPECT_GE(zl2, zl1);
    EXPECT_EQ(part.Pos2ChapterPos(1000), -1);
    // Either the call fails or it leaves entries behind; success with an empty cache would mislead
    // a caller that reads the last entry.
    EXPECT_FALSE(part.GetLinePositions(0) && part.LinePositions().empty());
    QByteArray label;
    int32_t zeile = 0;
    part.Pos2ChapterZeilenNr(5000, label, 0, true, nullptr, &zeile);
    EXPECT_EQ(zeile, 1);
}

TEST_F(TTxtFileLines, ChapterTagWithoutItsClosing)
{
    TTxtFile& part = Make("aaaa {C\\1 bbbb cccc dddd eeee ffff");
    EXPECT_EQ(part.Pos2ChapterPos(20), 6);
    // The tag still counts as a chapter start, but without its closing there is no caption to
    // return.
    EXPECT_EQ(part.GetChapterText(6), QByteArray());
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    part.Pos2Zeile(20, zl1, zl2, zl3, false);
    EXPECT_LE(zl1, 20);
    // The line must not be empty, even behind a damaged tag.
    EXPECT_GT(zl2, zl1);
}

}  // namespace

namespace {

// A window that shows line numbers and may have laid out lines of its own.
class TLinesWindow : public TFakeWindow, public TWindowLines {
public:
    using TFakeWindow::TFakeWindow;
    bool ShowsLineNumbers() const override { return FShows; }
    // The fixed bounds match no real layout of the text, so seeing them in Pos2Zeile proves that
    // the window answered. Returning false leaves the layout to the text part.
    bool WindowPos2Zeile(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3) override
    {
        if (!FCovers)
            return false;
        Zl1 = 5;
        Zl2 = 9;
        Zl3 = 12;
        return true;
    }
    bool FShows = true;
    bool FCovers = false;
};

TEST_F(TTxtFileLines, WindowLinesAndWhereLineCountingStarts)
{
    TTxtFile& part = Make("aaaa bbbb cccc dddd eeee ffff gggg {C\\2\\C}hhhh", 10);
    EXPECT_EQ(part.Pos2EstablishChapterLinePos(20), 20) << "no window";
    auto window = std::make_unique<TLinesWindow>(part);
    window->FShows = false;
    EXPECT_EQ(part.Pos2EstablishChapterLinePos(20), 20);
    // A window that shows no line numbers must not cause any layout work.
    EXPECT_TRUE(part.LinePositions().empty());
    window->FShows = true;
    EXPECT_EQ(part.Pos2EstablishChapterLinePos(20), 20);
    EXPECT_FALSE(part.LinePositions().empty()) << "the cache was extended";
    const int32_t tag = int32_t(part.GetAnsiString(0, part.PosLast() - 1).indexOf("{C"));
    // The position lies past the cached lines, so counting has to start at the chapter tag before
    // it.
    EXPECT_EQ(part.Pos2EstablishChapterLinePos(part.PosLast() - 2), tag) << "beyond the cache: the chapter";
    window->FCovers = true;
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    part.Pos2Zeile(7, zl1, zl2, zl3, false);
    EXPECT_EQ(zl1, 5);
    EXPECT_EQ(zl2, 9);
    EXPECT_EQ(zl3, 12);
}

}  // namespace
