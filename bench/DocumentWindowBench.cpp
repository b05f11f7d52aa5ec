// Paint time of a document window 1000 x 1080 pixels: a full paint at zoom
// 100 and 400 with the document's rendering at the classic level (0) and
// at level 2, a repaint of one line, and a selection growing by one
// character; beside them a QPlainTextEdit showing the same plain text in
// the same font at the same size. Scrolling a 1 MB main text: a line, a
// page down, a page up and a thumb jump to the middle, with the lines laid
// out for each; beside them the QPlainTextEdit scrolling a line and a page.
#include "document/TDatei.h"
#include "document/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TTxtFile.h"
#include "editor/TDChild.h"
#include "layout/PrintLine.h"
#include "editor/TEditorPartEnvironment.h"
#include "editor/TEditorShell.h"
#include "editor/TWindowHost.h"
#include "platform/TAppContext.h"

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

class TBenchHost : public TWindowHost {
public:
    TBenchHost()
    {
        FArea.resize(1200, 1300);
        FArea.show();  // the windows make their screen images when shown
    }
    QMdiArea* MdiArea() const override { return const_cast<QMdiArea*>(&FArea); }

private:
    QMdiArea FArea;
};

// One program-wide set-up: the context, the application, the host and
// a document with its window.
struct TBench {
    TBench()
    {
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", Temp.path().toUtf8());
        static int argc = 1;
        static char name[] = "DocumentWindowBench";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
        Host = std::make_unique<TBenchHost>();
        TWindowHost::Install(Host.get());
        TPartEnvironment::Install(std::make_unique<TEditorPartEnvironment>());
        SetDateiShell(std::make_unique<TEditorShell>());
        D = TDatei::M_New(false);
        D->Format->TxtFile->Insert(0, 1, Text().constData());
        D->IsDirty = false;
        D->ShowWindows(nullptr);
        W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        QWidget* frame = W->SubWindow();
        frame->resize(Client + (frame->size() - W->Client()->size()));
        QApplication::processEvents();
        W->PaintPending();
    }

    QTemporaryDir Temp;
    std::unique_ptr<QApplication> App;
    std::unique_ptr<TAppContext> Context;
    std::unique_ptr<TBenchHost> Host;
    TDatei* D = nullptr;
    TDChild* W = nullptr;
};

TBench& Bench()
{
    static TBench* bench = new TBench;  // left to the process end: Qt goes last
    return *bench;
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

int64_t& LaidOut()
{
    static int64_t lines = 0;
    return lines;
}

void CountingPrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                       TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset, TCaretZeile* CaretZeile,
                       uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result, TLaidOutLine* Laid)
{
    ++LaidOut();
    PrintLine(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, XOffset, CaretZeile, Flags, HeaderRefs, Result, Laid);
}

// The 1 MB document's window, made once beside the small one.
TDChild& BigWindow()
{
    static TDChild* window = [] {
        Bench();
        TDatei* D = TDatei::M_New(false);
        D->Format->TxtFile->Insert(0, 1, BigText().constData());
        D->IsDirty = false;
        D->ShowWindows(nullptr);
        auto* w = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        QWidget* frame = w->SubWindow();
        frame->resize(Client + (frame->size() - w->Client()->size()));
        QApplication::processEvents();
        w->LineRenderer = &CountingPrintLine;
        w->PaintPending();
        return w;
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
