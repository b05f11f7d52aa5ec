// Paint time of a document window 1000 x 1080 pixels: a full paint at zoom
// 100 and 400 with the document's rendering at the classic level (0) and
// at level 2 (where unchanged lines are drawn again from the paint
// before), the level-2 paint with every line laid out, a repaint of one
// line, and a selection growing by one character; beside them a QPlainTextEdit showing the same plain text in
// the same font at the same size. Scrolling a 1 MB main text: a line, a
// page down, a page up and a thumb jump to the middle, with the lines laid
// out for each; beside them the QPlainTextEdit scrolling a line and a page.
#include "WindowBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

namespace {

constexpr QSize Client(1000, 1080);
constexpr int Paragraphs = 400;

QByteArray Text()
{
    QByteArray text;
    for (int i = 1; i <= Paragraphs; ++i)
        text += "Paragraph " + QByteArray::number(i) +
                " of the edition, with enough words to wrap over a second line in a wide window.\r\n";
    return text;
}

// The small document's window.
struct TBench {
    TBench() : W(&ShowInWindow(Text(), Client)), D(dynamic_cast<TDatei*>(W->Part().Datei())) {}
    TDChild* W;
    TDatei* D;
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

void BM_FullPaint(benchmark::State& state)
{
    TBench& b = Bench();
    b.D->Format->Rendering = uint8_t(state.range(1));
    b.W->SetZoom(int32_t(state.range(0)));
    b.W->PaintPending();
    const QRect all = b.W->Client()->rect();
    for (auto _ : state)
        b.W->PaintArea(all);
    state.SetLabel(state.range(1) == 0 ? "classic" : "level 2");
}
BENCHMARK(BM_FullPaint)->Args({100, 0})->Args({400, 0})->Args({100, 2})->Args({400, 2})->Unit(benchmark::kMillisecond);

// The full paint at level 2 with every line laid out: the first paint
// after a change (lines kept by the paint before dropped; range 1), and a
// window that keeps no lines (range 0).
void BM_FullPaintLaidOut(benchmark::State& state)
{
    TBench& b = Bench();
    b.D->Format->Rendering = 2;
    b.W->SetZoom(100);
    b.W->LineDrawings().SetEnabled(state.range(0) == 1);
    b.W->PaintPending();
    const QRect all = b.W->Client()->rect();
    for (auto _ : state) {
        b.W->LineDrawings().Drop();
        b.W->PaintArea(all);
    }
    b.W->LineDrawings().SetEnabled(true);
    state.SetLabel(state.range(0) == 1 ? "kept lines dropped" : "no lines kept");
}
BENCHMARK(BM_FullPaintLaidOut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RepaintZeile(benchmark::State& state)
{
    TBench& b = Bench();
    b.D->Format->Rendering = 0;
    b.W->SetZoom(100);
    b.W->PaintPending();
    TCaretZeile line;
    for (auto _ : state)
        b.W->RepaintZeile(5, &line, nullptr);
}
BENCHMARK(BM_RepaintZeile)->Unit(benchmark::kMicrosecond);

// The selection grows and shrinks by one character: each refresh inverts
// only the difference.
void BM_SelectionGrowth(benchmark::State& state)
{
    TBench& b = Bench();
    b.W->SetZoom(100);
    b.W->PaintPending();
    const int32_t start = b.W->Zeilen()[3].ActPos;
    b.W->SetPosAtMark(start);
    b.W->SetMarkToActPos();
    int32_t caret = start + 20;
    for (auto _ : state) {
        caret = caret == start + 20 ? start + 21 : start + 20;
        b.W->SetPosAtCaret(caret);
        b.W->SetCaretToActPos(false, false);
        b.W->GetCaret().Refresh();
    }
}
BENCHMARK(BM_SelectionGrowth)->Unit(benchmark::kMicrosecond);

// Qt's own plain-text view of the same text, rendered whole into an image.
void BM_PlainTextEdit(benchmark::State& state)
{
    Bench();
    QPlainTextEdit edit;
    edit.setPlainText(QString::fromUtf8(Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(int(16 * std::sqrt(state.range(0) / 100.0)));  // 12 pt at 96 dpi, zoomed
    edit.setFont(font);
    edit.resize(Client);
    QImage image(Client, QImage::Format_RGB32);
    for (auto _ : state)
        edit.viewport()->render(&image);
}
BENCHMARK(BM_PlainTextEdit)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// ---- scrolling a 1 MB main text ----

constexpr int32_t BigBytes = 1 << 20;

QByteArray BigText()
{
    QByteArray text;
    for (int i = 1; text.size() < BigBytes; ++i)
        text += "Paragraph " + QByteArray::number(i) +
                " of the long edition, with enough words to wrap over a second line in a wide window.\r\n";
    return text;
}

// The 1 MB document's window, made once beside the small one.
TDChild& BigWindow()
{
    static TDChild* window = [] {
        Bench();
        return &ShowInWindow(BigText(), Client, &CountingPrintLine);
    }();
    return *window;
}

enum TScrollKind : int64_t { skLine, skPageDown, skPageUp, skThumb };

// One scroll and the paint it needs, from the middle of the text.
void BM_Scroll(benchmark::State& state)
{
    TDChild& w = BigWindow();
    dynamic_cast<TDatei*>(w.Part().Datei())->Format->Rendering = uint8_t(state.range(1));
    w.SetZoom(100);
    const auto kind = TScrollKind(state.range(0));
    int64_t lines = 0;
    int64_t scrolls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.VScrollThumb(kind == skThumb ? 0 : 16383);
        w.PaintPending();
        LaidOut() = 0;
        state.ResumeTiming();
        switch (kind) {
        case skLine: w.ScrollDown(true); break;
        case skPageDown: w.PageDown(false); break;
        case skPageUp: w.PageUp(false); break;
        case skThumb: w.VScrollThumb(16383); break;
        }
        w.PaintPending();
        lines += LaidOut();
        ++scrolls;
    }
    state.counters["layouts"] = double(lines) / double(std::max<int64_t>(scrolls, 1));
    static const char* names[] = {"line", "page down", "page up", "thumb to the middle"};
    state.SetLabel(QByteArray(names[kind]) + (state.range(1) == 0 ? ", classic" : ", level 2"));
}
BENCHMARK(BM_Scroll)
    ->ArgsProduct({{skLine, skPageDown, skPageUp, skThumb}, {0, 2}})
    ->Unit(benchmark::kMillisecond);

// The same text in Qt's plain-text view, scrolled by a line and a page.
void BM_PlainTextEditScroll(benchmark::State& state)
{
    Bench();
    QPlainTextEdit edit;
    edit.setPlainText(QString::fromUtf8(BigText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    edit.setFont(font);
    edit.resize(Client);
    QScrollBar* bar = edit.verticalScrollBar();
    QImage image(Client, QImage::Format_RGB32);
    const auto action = state.range(0) == 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderPageStepAdd;
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(bar->maximum() / 2);
        edit.viewport()->render(&image);
        state.ResumeTiming();
        bar->triggerAction(action);
        edit.viewport()->render(&image);
    }
    state.SetLabel(state.range(0) == 0 ? "line" : "page");
}
BENCHMARK(BM_PlainTextEditScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
