#include "tests/editor/DChildTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "editor/window/TLayoutDC.h"
#include "editor/window/TLineStartTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <random>

namespace {

// Two short paragraphs, one of some 150 lines in a narrow window with a
// font span in it, and a closing one.
QByteArray LongParagraphText(int words = 600);

QByteArray LongParagraphText(int count)
{
    static const char* const words[] = {"edition", "manuscript", "variant", "{Fb+\\apparatus\\F}", "reading",
                                        "witness", "collation", "conjecture", "transmission", "in"};
    QByteArray text = "Title.\r\nIntroduction.\r\n";
    std::mt19937 rng{89};
    for (int k = 0; k < count; ++k)
        text += QByteArray(words[rng() % 10]) + (k % 11 == 10 ? ", " : " ");
    return text + "\r\nEnd.\r\n";
}

// The visible-line table as bytes: every state the window keeps.
QByteArray TableBytes(TDChild& w)
{
    QByteArray bytes = QByteArray::number(w.nZeilen()) + ' ' + QByteArray::number(w.GetPosCaret()) + ' ';
    for (int32_t i = 0; i <= w.nZeilen() && i < int32_t(w.Zeilen().size()); ++i)
        bytes += w.Zeilen()[size_t(i)].ToBytes();
    return bytes;
}

struct TLineStartTableTestWindow {
    TLineStartTableTestWindow(TDChildFixture& fx, const QByteArray& text)
        : D(fx.MakeDocument(text, QSize(300, 200))), W(TDChildFixture::Window(*D)), F(*D->Format->TxtFile)
    {
    }
    ~TLineStartTableTestWindow() { D->IsDirty = false; }
    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

enum TStep { sPageUp, sPageUpCaret, sScrollUp, sToEnd, sThumb, sType, sErase, sWidth, sZoom, sMarks, sRendering, sSteps };

// One step of a random walk through paging, edits and changes of the view.
void Apply(TLineStartTableTestWindow& t, TStep step, uint32_t r)
{
    TDChild& w = t.W;
    switch (step) {
    case sPageUp: w.PageUp(false); break;
    case sPageUpCaret: w.PageUp(true); break;
    case sScrollUp: w.ScrollUp(r % 2 == 0); break;
    case sToEnd: w.SetCaretMark(t.F.Search(1, "End."), -1); break;
    case sThumb: w.VScrollThumb(int32_t(r % 30000)); break;
    case sType:
        w.SetCaretMark(30 + int32_t(r % uint32_t(t.F.PosLast() - 60)), -1);
        w.WMChar(r % 3 == 0 ? ' ' : 'x', 0);
        break;
    case sErase:
        w.SetCaretMark(30 + int32_t(r % uint32_t(t.F.PosLast() - 60)), -1);
        w.DeleteForward();
        break;
    case sWidth: TDChildFixture::SetClientSize(w, QSize(240 + int(r % 120), 200)); break;
    case sZoom: w.SetZoom(r % 2 == 0 ? 100 : 141); break;
    case sMarks: w.SetShowAbsatzMarken(!w.GetShowAbsatzMarken()); break;
    case sRendering:
        t.D->Format->Rendering = uint8_t(r % 2);
        w.UpdateAll();
        break;
    case sSteps: break;
    }
    w.PaintPending();
}

}  // namespace

// Paging and scrolling back through a long paragraph with the kept line
// starts leaves every window state as a layout from the paragraph's start.
TEST(TLineStartTable, PagingBackMatchesTheLayoutFromTheParagraphStart)
{
    TDChildFixture fx;
    const QByteArray text = LongParagraphText();
    TLineStartTableTestWindow fast(fx, text);
    TLineStartTableTestWindow slow(fx, text);
    slow.W.LineStarts().SetEnabled(false);
    std::mt19937 rng{4711};
    for (TLineStartTableTestWindow* t : {&fast, &slow})
        Apply(*t, sToEnd, 0);
    for (int k = 0; k < 70; ++k) {
        // Mostly paging, so that the table is used between the changes.
        const uint32_t pick = rng() % 17;
        const TStep step = pick < 8 ? TStep(pick % 3) : pick < 11 ? TStep(sToEnd + pick % 2) : TStep(pick - 6);
        const uint32_t r = rng();
        for (TLineStartTableTestWindow* t : {&fast, &slow})
            Apply(*t, step, r);
        ASSERT_EQ(fast.F.PosLast(), slow.F.PosLast()) << k;
        ASSERT_EQ(TableBytes(fast.W), TableBytes(slow.W)) << "step " << k << " kind " << step;
    }
}

// Every line start the table answers with is the state a fresh layout from
// the paragraph's start reaches, after edits and changes of width and zoom.
TEST(TLineStartTable, AnswersAreStatesOfAFreshLayout)
{
    TDChildFixture fx;
    TLineStartTableTestWindow t(fx, LongParagraphText());
    TDChild& w = t.W;
    std::mt19937 rng{1234};
    Apply(t, sToEnd, 0);
    int answered = 0;
    for (int k = 0; k < 60; ++k) {
        const TStep step = k % 4 != 3 ? (k % 8 == 1 ? sThumb : sPageUp) : TStep(sType + rng() % 5);
        Apply(t, step, rng());
        const int32_t pos = 30 + int32_t(rng() % uint32_t(t.F.PosLast() - 60));
        int32_t a = pos;
        TTextStatus start;
        t.F.SetTextStatus(a, start, true);
        const TTextStatus known = w.LineStarts().AtOrBefore(t.F, w.LineLayoutKey(), start, pos);
        if (known.ActPos == start.ActPos)
            continue;
        ++answered;
        ASSERT_LE(known.ActPos, pos);
        TLayoutDC dc(w.Mapping());
        TTextStatus s = start;
        while (s.ActPos < known.ActPos) {
            const int32_t before = s.ActPos;
            w.PrintZeile(dc.DC(), s, false, nullptr, 0);
            ASSERT_GT(s.ActPos, before);
        }
        ASSERT_EQ(s.ToBytes(), known.ToBytes()) << "step " << k << " position " << pos;
    }
    EXPECT_GT(answered, 0) << "the table never answered: nothing was compared";
}

// Every line start the idle fill kept is the state a fresh layout from the
// paragraph's start reaches, it reaches the window's first line, and
// paging back from there gives the windows of a layout without kept starts.
TEST(TLineStartTable, IdleFillAgreesWithAFreshLayout)
{
    TDChildFixture fx;
    const QByteArray text = LongParagraphText(1600);
    TLineStartTableTestWindow fast(fx, text);
    TLineStartTableTestWindow slow(fx, text);
    slow.W.LineStarts().SetEnabled(false);
    std::mt19937 rng{89};
    TDChild& w = fast.W;
    int filled = 0;
    for (int k = 0; k < 24; ++k) {
        const TStep step = k == 0 ? sToEnd : k % 3 == 0 ? TStep(sType + rng() % 5) : k % 3 == 1 ? sThumb : sPageUp;
        const uint32_t r = rng();
        for (TLineStartTableTestWindow* t : {&fast, &slow})
            Apply(*t, step, r);
        w.LineStarts().Drop();
        while (w.FillLineStarts(std::chrono::milliseconds(1))) {
        }
        const auto [start, until] = w.NextPageUpStart();
        const TTextStatus last = w.LineStarts().AtOrBefore(fast.F, w.LineLayoutKey(), start, INT32_MAX);
        if (last.ActPos != start.ActPos) {
            ++filled;
            ASSERT_GE(last.ActPos, until) << k;
            // Fresh layout from the start through every kept start.
            TLayoutDC dc(w.Mapping());
            TTextStatus s = start;
            while (s.ActPos < last.ActPos) {
                const int32_t pos = s.ActPos;
                ASSERT_EQ(w.LineStarts().AtOrBefore(fast.F, w.LineLayoutKey(), start, pos).ToBytes(), s.ToBytes())
                    << "step " << k << " line at " << pos;
                w.PrintZeile(dc.DC(), s, false, nullptr, 0);
                ASSERT_GT(s.ActPos, pos);
            }
            ASSERT_EQ(s.ToBytes(), last.ToBytes()) << k;
        }
        for (TLineStartTableTestWindow* t : {&fast, &slow})
            Apply(*t, sPageUpCaret, 0);
        ASSERT_EQ(TableBytes(fast.W), TableBytes(slow.W)) << "step " << k << " kind " << step;
    }
    EXPECT_GT(filled, 0) << "the fill never kept a line: nothing was compared";
}

// The window fills while it rests: after a pause with no input the fill
// runs from the event loop to the first visible line; input in between
// stops it and waits for the next pause.
TEST(TLineStartTable, WindowFillsItsLineStartsWhenTheUserRests)
{
    TDChildFixture fx;
    TLineStartTableTestWindow t(fx, LongParagraphText(1600));
    TDChild& w = t.W;
    Apply(t, sToEnd, 0);
    w.LineStarts().Drop();
    const auto lastKnown = [&] {
        const TTextStatus start = w.NextPageUpStart().first;
        return w.LineStarts().AtOrBefore(t.F, w.LineLayoutKey(), start, INT32_MAX).ActPos;
    };
    const int32_t before = lastKnown();
    ASSERT_LT(before, w.NextPageUpStart().second);

    w.IdleLineFill().SetPauseMs(60 * 60 * 1000);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(w.Client(), &shift);
    QApplication::processEvents();
    EXPECT_TRUE(w.IdleLineFill().Busy());
    EXPECT_EQ(lastKnown(), before) << "the fill ran before the pause ended";

    w.IdleLineFill().SetPauseMs(0);
    w.IdleLineFill().Poke();
    for (int guard = 0; guard < 100000 && w.IdleLineFill().Busy(); ++guard)
        QApplication::processEvents();
    EXPECT_FALSE(w.IdleLineFill().Busy());
    EXPECT_GE(lastKnown(), w.NextPageUpStart().second);
    w.IdleLineFill().SetPauseMs(TIdleSlices::DefaultPauseMs);
}
