#include "tests/editor/NavigationTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QRandomGenerator>
#include <map>
#include <gtest/gtest.h>

namespace {

int& LinesLaidOut()
{
    static int n = 0;
    return n;
}

// What each line drawn on the screen image drew, by its start and top, while
// recording is on.
std::map<std::pair<int32_t, int32_t>, QStringList>& Drawn()
{
    static std::map<std::pair<int32_t, int32_t>, QStringList> drawn;
    return drawn;
}

bool& Recording()
{
    static bool on = false;
    return on;
}

void CountingRenderer(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                      TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset, TCaretZeile* CaretZeile,
                      uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result, TLaidOutLine* Laid)
{
    ++LinesLaidOut();
    if (Recording() && (Flags & PrintFlags::Transparent) != 0) {
        TRecordingTarget target(DC.DpiX(), DC.DpiY());
        TDeviceContext recorder(target, TAppContext::Current().Global<TFontStore>());
        recorder.SetMapping(DC.Mapping());
        TTextStatus copy = TS;
        TLineResult result;
        PrintLine(recorder, F, Format, DefAbsatz, copy, Width, AnsichtModus, XOffset, nullptr, Flags, HeaderRefs,
                  result, nullptr);
        Drawn()[{TS.ActPos, TS.YZeile}] = target.Log();
    }
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result, Laid);
}

struct TLine {
    int32_t ActPos, YZeile, PosLastSchr, PosBerSchr, Kapitel1, Kapitel2;
    bool operator==(const TLine&) const = default;
};

std::vector<TLine> Lines(const TDChild& W)
{
    std::vector<TLine> out;
    for (int32_t k = 1; k <= W.nZeilen(); ++k) {
        const TTextStatus& z = W.Zeilen()[size_t(k)];
        out.push_back({z.ActPos, z.YZeile, z.PosLastSchr, z.PosBerSchr, z.Kapitel1, z.Kapitel2});
    }
    return out;
}

// Where a position goes when N .. M (exclusive) is replaced.
int32_t Shifted(TDCFile& F, int32_t P, int32_t N, int32_t M, int32_t Diff)
{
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
// the in-place relayout leaves the table and the screen, selection
// included, as a relayout of every line from the same first line does.
// Seed 5 once found the last visible line keeping a word that a change in
// the first word below it let it take back.
TEST(TDChildInsert, RandomChangesKeepCaretMarkAndTableConsistent)
{
    TDChildFixture fx;
    const QByteArray texts[] = {"", "x", "word ", "two words here ", "\r\nNew paragraph\r\n", "Z"};
    for (const uint32_t seed : {3511u, 5u}) {
        TScrolledWindow t(fx);
        QRandomGenerator rng(seed);
        for (int step = 0; step < (seed == 5 ? 300 : 60); ++step) {
            SCOPED_TRACE(QStringLiteral("seed %1 step %2").arg(seed).arg(step).toStdString());
            const int32_t first = t.W.Zeilen()[1].ActPos;
            const int32_t last = t.W.PosLast();
            // around the window most of the time, anywhere now and then
            const int32_t lo = rng.bounded(4) == 0 ? 1 : std::max(1, first - 200);
            const int32_t hi = rng.bounded(4) == 0 ? last - 2 : std::min(last - 2, first + 600);
            const int32_t a = rng.bounded(lo, std::max(lo + 1, hi));
            const int32_t len = rng.bounded(3) == 0 ? rng.bounded(0, 60) : 0;
            const int32_t N = a - 1;
            const int32_t M = std::min(a + len, last - 2);
            const QByteArray gone = t.F.GetAnsiString(N + 1, M - 1);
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
            // a line scroll leaves glyph edges a fraction of a pixel off a
            // fresh drawing: the change starts from a full repaint
            t.W.UpdateAll();
            t.W.PaintPending();
            const bool identical = t.F.InsertIsIdentical(N, M, pc.constData());
            const int32_t diff = int32_t(pc.size()) + N - M + 1;
            t.W.Insert(N, M, pc.constData());
            if (identical)
                continue;
            const int32_t wantCaret = Shifted(t.F, caret, N, M, diff);
            EXPECT_EQ(t.W.GetPosCaret(), wantCaret);
            if (mark >= 0 && Shifted(t.F, mark, N, M, diff) != wantCaret)
                EXPECT_EQ(t.W.GetPosMark(), Shifted(t.F, mark, N, M, diff));
            t.W.PaintPending();
            const std::vector<TLine> inPlace = Lines(t.W);
            const QImage before = t.W.Screen().copy();
            t.W.UpdateAll();
            t.W.PaintPending();
            ASSERT_EQ(inPlace, Lines(t.W)) << "N " << N << " M " << M << " text " << pc.constData();
            EXPECT_EQ(DifferentPixels(before, t.W.Screen()), 0)
                << "caret " << caret << " mark " << mark << " N " << N << " M " << M << " text " << pc.constData();
        }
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

// Lines laid out by one insertion and by the paint after it. Inside the
// window the touched line and the one above it are laid out and drawn in
// place, the caret line collected on the way; the line above the window
// (entry 0) is never laid out from. Each line drawn in place draws what a
// full repaint draws for it, and the lines below are repainted only when
// they moved.
TEST(TDChildInsert, OnlyTouchedLinesAreLaidOutAgain)
{
    TDChildFixture fx;
    struct {
        const char* name;
        const char* where;  // inserted after this text
        const char* text;
        bool caretThere;    // the caret stands at the insertion
        int inPlace;        // lines laid out by the insertion
        bool below;         // the lines below are repainted
    } rows[] = {
        {"below the last visible line", "Line 55 ", "more ", false, 0, false},
        {"before the first visible line's paragraph", "Line 2 ", "more ", false, 0, false},
        {"inside a visible line", "Line 10 ", "x", true, 2, false},
        {"inside the first visible line", "Line 7 ", "x", true, 1, false},
        // the caret ends on the next line, which the placing lays out
        {"a paragraph break", "Line 10 ", "\r\n", true, 3, true},
        {"a line that wraps", "Line 10 ", "many more words to make it wrap ", true, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScrolledWindow t(fx);
        ASSERT_EQ(t.W.Zeilen()[1].ActPos, At(t.F, "Line 7 "));
        ASSERT_LT(t.W.Zeilen()[size_t(t.W.nZeilen())].ActPos, At(t.F, "Line 55 "));
        t.W.LineRenderer = &CountingRenderer;
        const int32_t at = At(t.F, row.where) + int32_t(strlen(row.where));
        const int32_t len = int32_t(strlen(row.text));
        const int32_t caret = row.caretThere ? at : At(t.F, "Line 12 ") + 2;
        t.W.SetCaretMark(caret, -1);
        t.W.UpdateAll();
        t.W.PaintPending();
        const int32_t firstBefore = t.W.Zeilen()[1].ActPos;
        LinesLaidOut() = 0;
        Drawn().clear();
        Recording() = true;
        t.W.Insert(at - 1, at, row.text);
        Recording() = false;
        EXPECT_EQ(LinesLaidOut(), row.inPlace);
        const auto inPlace = Drawn();
        LinesLaidOut() = 0;
        t.W.PaintPending();
        EXPECT_EQ(LinesLaidOut() > 0, row.below);
        EXPECT_EQ(t.W.GetPosCaret(), caret + (at <= caret ? len : 0));
        EXPECT_EQ(t.W.Zeilen()[1].ActPos, firstBefore + (at < firstBefore ? len : 0));

        const QImage screen = t.W.Screen().copy();
        Drawn().clear();
        Recording() = true;
        t.W.UpdateAll();
        t.W.PaintPending();
        Recording() = false;
        EXPECT_EQ(DifferentPixels(screen, t.W.Screen()), 0);
        for (const auto& [line, log] : inPlace) {
            SCOPED_TRACE(line.first);
            ASSERT_TRUE(Drawn().count(line));
            EXPECT_EQ(log.join("\n").toStdString(), Drawn()[line].join("\n").toStdString());
        }
    }
}

// A change in the first word below the window can let the last visible
// line take that word back: that line is laid out again.
TEST(TDChildInsert, AChangeInTheFirstWordBelowRelaysTheLastLine)
{
    TDChildFixture fx;
    TDatei* D = fx.MakeDocument("Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
                                "pi rho sigma tau upsilon phi chi psi omega alpha beta gamma delta epsilon zeta\r\n",
                                QSize(160, 60));
    TDChild& W = TDChildFixture::Window(*D);
    TDCFile& F = *D->Format->TxtFile;
    ASSERT_GE(W.nZeilen(), 2);
    const int32_t below = W.Zeilen()[size_t(W.nZeilen())].ActPos;
    const QByteArray word = F.GetAnsiString(below, below + 12);
    const int32_t space = int32_t(word.indexOf(' '));
    ASSERT_GT(space, 1) << word.constData();
    W.LineRenderer = &CountingRenderer;
    LinesLaidOut() = 0;
    W.Insert(below, below + space, "");  // the word shrinks to one letter
    EXPECT_GT(LinesLaidOut(), 0);
    W.PaintPending();
    const std::vector<TLine> inPlace = Lines(W);
    W.UpdateAll();
    W.PaintPending();
    EXPECT_EQ(inPlace, Lines(W));
    W.LineRenderer = &PrintLine;
    D->IsDirty = false;
}

// A word pushed from the first line of a paragraph to its second takes the
// following lines' breaks with it: when the paragraph keeps its number of
// lines, the rest of it is laid out again in place, and the paragraph
// below, which starts where it did at the same height, is neither laid out
// nor repainted.
TEST(TDChildInsert, ARewrappedParagraphIsRelaidInPlaceToItsEnd)
{
    TDChildFixture fx;
    const QByteArray text = "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
                            "pi rho sigma tau upsilon phi chi psi omega alpha beta\r\nNext paragraph.\r\nAnd one more.\r\n";
    bool seen = false;
    for (int grow = 1; grow <= 20 && !seen; ++grow) {
        TDatei* D = fx.MakeDocument(text, QSize(200, 400));
        TDChild& W = TDChildFixture::Window(*D);
        TDCFile& F = *D->Format->TxtFile;
        const std::vector<TLine> before = Lines(W);
        const int32_t next = F.Search(1, "Next paragraph.");
        size_t nextLine = 0;
        while (nextLine < before.size() && before[nextLine].ActPos != next)
            ++nextLine;
        ASSERT_LT(nextLine, before.size());
        W.LineRenderer = &CountingRenderer;
        LinesLaidOut() = 0;
        W.Insert(5, 6, QByteArray(grow, 'a').constData());  // "Alpha" grows
        const int laidInPlace = LinesLaidOut();
        const std::vector<TLine> after = Lines(W);
        const bool wrapped = after[1].ActPos != before[1].ActPos + grow;
        const bool sameHeight = after.size() == before.size() && after[nextLine].ActPos == next + grow &&
                                after[nextLine].YZeile == before[nextLine].YZeile;
        if (wrapped && sameHeight) {
            seen = true;
            SCOPED_TRACE(grow);
            EXPECT_LE(laidInPlace, int(nextLine) + 1);
            LinesLaidOut() = 0;
            W.PaintPending();
            EXPECT_EQ(LinesLaidOut(), 0);
            const std::vector<TLine> inPlace = Lines(W);
            const QImage screen = W.Screen().copy();
            W.UpdateAll();
            W.PaintPending();
            EXPECT_EQ(inPlace, Lines(W));
            EXPECT_EQ(DifferentPixels(screen, W.Screen()), 0);
        }
        W.LineRenderer = &PrintLine;
        D->IsDirty = false;
    }
    EXPECT_TRUE(seen) << "no growth moved a word while the paragraph kept its lines";
}
