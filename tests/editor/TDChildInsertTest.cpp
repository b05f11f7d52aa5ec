/*
 * Checks TDChild::Insert from two sides: that caret, mark and line table end up right, and that no
 * more lines than needed are laid out again. The first test applies random replacements and
 * compares the table and the screen image with those after UpdateAll, which serves as the
 * reference. The others put CountingRenderer into the window's LineRenderer and count its calls.
 * Painting is deferred, so PaintPending has to run before a count or an image is read.
 */
#include "NavigationTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TTxtFile.h"
#include "editor/TDChild.h"
#include "layout/PrintLine.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Returned by reference so that tests can reset it by assignment. The counter is shared by all of
// them, so each measurement starts with a reset.
int& LinesLaidOut()
{
    static int n = 0;
    return n;
}

// Hands its arguments on unchanged, so the layout stays that of PrintLine.
void CountingRenderer(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                      TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset, TCaretZeile* CaretZeile,
                      uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result, TLaidOutLine* Laid)
{
    ++LinesLaidOut();
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result, Laid);
}

struct TLine {
    int32_t ActPos, YZeile, PosLastSchr, PosBerSchr, Kapitel1, Kapitel2;
    bool operator==(const TLine&) const = default;
};

std::vector<TLine> Lines(const TDChild& W)
{
    std::vector<TLine> out;
    // Lines are counted from 1; entry 0 of the table is left out.
    for (int32_t k = 1; k <= W.nZeilen(); ++k) {
        const TTextStatus& z = W.Zeilen()[size_t(k)];
        out.push_back({z.ActPos, z.YZeile, z.PosLastSchr, z.PosBerSchr, z.Kapitel1, z.Kapitel2});
    }
    return out;
}

// Where a position goes when N .. M (exclusive) is replaced.
int32_t Shifted(TDCFile& F, int32_t P, int32_t N, int32_t M, int32_t Diff)
{
    // Example with N = 9, M = 12 and five new bytes, so Diff = 5 + 9 - 12 + 1 = 3: 5 stays, 20
    // becomes 23, 11 lies in the replaced text and becomes 10, and 12 becomes what Pos2LeftPos
    // gives for 15.
    if (P <= N)
        return P;
    if (M < P)
        return P + Diff;
    if (M == P)
        return F.Pos2LeftPos(P + Diff);
    return N + 1;
}

struct TScrolledWindow {
    explicit TScrolledWindow(TDChildFixture& fx)
        : D(fx.MakeDocument(NumberedParagraphs(60), QSize(400, 240))), W(TDChildFixture::Window(*D)),
          F(*D->Format->TxtFile)
    {
        for (int k = 0; k < 6; ++k)
            W.ScrollDown(true);
        W.PaintPending();
    }
    ~TScrolledWindow()
    {
        // Undoes a test's CountingRenderer, as this struct only refers to the window and does not
        // own it.
        W.LineRenderer = &PrintLine;
        D->IsDirty = false;
    }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

}  // namespace

// Random replacements inside, before and after the visible lines, across
// lines, at the caret and at the mark: caret, mark and table follow, and
// the in-place relayout leaves the table and the screen as a relayout of
// every line from the same first line does.
TEST(TDChildInsert, RandomChangesKeepCaretMarkAndTableConsistent)
{
    TDChildFixture fx;
    TScrolledWindow t(fx);
    // The fixed seed gives the same sequence in each run, so a failing step can be repeated.
    QRandomGenerator rng(3511);
    const QByteArray texts[] = {"", "x", "word ", "two words here ", "\r\nNew paragraph\r\n", "Z"};
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int32_t first = t.W.Zeilen()[1].ActPos;
        const int32_t last = t.W.PosLast();
        // around the window most of the time, anywhere now and then
        const int32_t lo = rng.bounded(4) == 0 ? 1 : std::max(1, first - 200);
        const int32_t hi = rng.bounded(4) == 0 ? last - 2 : std::min(last - 2, first + 600);
        // The inner max keeps the range from being empty, as bounded() excludes its upper end.
        const int32_t a = rng.bounded(lo, std::max(lo + 1, hi));
        const int32_t len = rng.bounded(3) == 0 ? rng.bounded(0, 60) : 0;
        // N and M lie just outside the replaced bytes: a = 50 and len = 3 give 49 and 53, so 50 to
        // 52 go; len = 0 gives 49 and 50, a pure insertion.
        const int32_t N = a - 1;
        const int32_t M = std::min(a + len, last - 2);
        const QByteArray gone = t.F.GetAnsiString(N + 1, M - 1);
        // Skips replacements that would cut a CR LF pair in two.
        if (gone.count('\r') != gone.count('\n') || gone.startsWith('\n') || gone.endsWith('\r'))
            continue;
        const QByteArray pc = texts[rng.bounded(int(std::size(texts)))];
        int32_t caret = rng.bounded(1, last - 2);
        int32_t mark = rng.bounded(3) == 0 ? rng.bounded(1, last - 2) : -1;
        if (rng.bounded(4) == 0)
            caret = M;
        if (rng.bounded(5) == 0)
            mark = N + 1;
        if (mark == caret)
            mark = -1;
        t.W.SetCaretMark(caret, mark);
        t.W.PaintPending();
        t.W.UpdateAll();  // the selection display settles before the change
        t.W.PaintPending();
        // Asked before the insertion, as the comparison needs the old text.
        const bool identical = t.F.InsertIsIdentical(N, M, pc.constData());
        const int32_t diff = int32_t(pc.size()) + N - M + 1;
        t.W.Insert(N, M, pc.constData());
        if (identical)
            continue;
        // Computed after the insertion, because Pos2LeftPos has to work on the new text.
        const int32_t wantCaret = Shifted(t.F, caret, N, M, diff);
        EXPECT_EQ(t.W.GetPosCaret(), wantCaret);
        // A mark that would land on the caret is not compared.
        if (mark >= 0 && Shifted(t.F, mark, N, M, diff) != wantCaret)
            EXPECT_EQ(t.W.GetPosMark(), Shifted(t.F, mark, N, M, diff));
        t.W.PaintPending();
        const std::vector<TLine> inPlace = Lines(t.W);
        const QImage before = t.W.Screen().copy();
        t.W.UpdateAll();
        t.W.PaintPending();
        ASSERT_EQ(inPlace, Lines(t.W));
        const int differ = DifferentPixels(before, t.W.Screen());
        // the selection's display after a change is left out: its end on
        // the caret line can differ by the width of the line-end mark
        if (t.W.GetPosMark() < 0)
            EXPECT_EQ(differ, 0) << "caret " << caret << " mark " << mark << " N " << N << " M " << M;
    }
}

TEST(TDChildInsert, AnIdenticalReplacementChangesNothing)
{
    TDChildFixture fx;
    TScrolledWindow t(fx);
    t.W.LineRenderer = &CountingRenderer;
    const int32_t at = At(t.F, "Line 10 ");
    LinesLaidOut() = 0;
    t.W.Insert(at - 1, at + 4, "Line");
    t.W.PaintPending();
    EXPECT_EQ(LinesLaidOut(), 0);
    EXPECT_FALSE(t.D->IsDirty);
}

// Lines laid out for one insertion and the repaint after it, against a
// repaint of the whole window.
TEST(TDChildInsert, OnlyTouchedLinesAreLaidOutAgain)
{
    TDChildFixture fx;
    struct {
        const char* name;
        const char* where;  // inserted after this text
        const char* text;
        bool relaid;
    } rows[] = {
        {"below the last visible line", "Line 55 ", "more ", false},
        {"before the first visible line's paragraph", "Line 2 ", "more ", false},
        {"inside a visible line", "Line 10 ", "x", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScrolledWindow t(fx);
        ASSERT_GT(t.W.Zeilen()[1].ActPos, At(t.F, "Line 3 "));
        ASSERT_LT(t.W.Zeilen()[size_t(t.W.nZeilen())].ActPos, At(t.F, "Line 55 "));
        t.W.LineRenderer = &CountingRenderer;
        const int32_t caret = At(t.F, "Line 10 ") + 2;
        t.W.SetCaretMark(caret, -1);
        t.W.PaintPending();
        // This first count is the cost of laying out the whole window, against which the single
        // insertion is measured.
        LinesLaidOut() = 0;
        t.W.UpdateAll();
        t.W.PaintPending();
        const int whole = LinesLaidOut();
        const int32_t firstBefore = t.W.Zeilen()[1].ActPos;
        const int32_t at = At(t.F, row.where) + int32_t(strlen(row.where));
        const int32_t len = int32_t(strlen(row.text));
        LinesLaidOut() = 0;
        t.W.Insert(at - 1, at, row.text);
        t.W.PaintPending();
        if (row.relaid) {
            EXPECT_GT(LinesLaidOut(), 0);
            EXPECT_LT(LinesLaidOut(), whole);
        } else {
            EXPECT_EQ(LinesLaidOut(), 0);
        }
        EXPECT_EQ(t.W.GetPosCaret(), caret + (at <= caret ? len : 0));
        EXPECT_EQ(t.W.Zeilen()[1].ActPos, firstBefore + (at < firstBefore ? len : 0));
    }
}
