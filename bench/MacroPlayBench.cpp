// Playing macros on a document window with a 1 MB main text: a macro of
// 10,000 keystrokes (5,000 letters typed, then 5,000 backspaces, so every
// pass leaves the text as it found it), and a find-and-replace loop that
// replaces every "lorem" of the part. Counters: messages per second, and
// the share of the time spent in the window's handlers (the rest is the
// player: building the values, the pass checks, the repaint and caret
// placement after each message). The peers send the same keystrokes
// straight to the window's handlers, without the player: alone, and with
// the repaint and caret placement the player does after each message.
// One iteration each: a pass takes seconds, most of it repainting.
#include "editor/window/TCommandTarget.h"
#include "WindowBenchSupport.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/MacroRecording.h"
#include "editor/window/TDChild.h"
#include "editor/TEditorPartEnvironment.h"
#include "editor/TEditorShell.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

using namespace MacroIds;

namespace {

constexpr int Keystrokes = 10000;
constexpr int Paragraphs = 10000;  // about 1 MB
constexpr int Found = Paragraphs / 10;  // paragraphs with a "lorem"

QByteArray Text()
{
    QByteArray text;
    for (int i = 1; i <= Paragraphs; ++i)
        text += "Paragraph " + QByteArray::number(i) + (i % 10 == 0 ? " lorem" : " ipsum") +
                " dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\r\n";
    return text;
}

using TClock = std::chrono::steady_clock;

// The active child the player sends to: it hands each message to the
// document window's handlers, as the window's own command interface will,
// and times them.
class THandlerWindow : public QWidget, public TCommandTarget {
public:
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override
    {
        return PerformMessage(MsgCommand, uintptr_t(id), lParam);
    }
    intptr_t PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override
    {
        const TClock::time_point start = TClock::now();
        Handle(msg, wParam, lParam);
        HandlerTime += TClock::now() - start;
        return 0;
    }

    TDChild* W = nullptr;
    TClock::duration HandlerTime{};

private:
    void Handle(uint32_t msg, uintptr_t wParam, intptr_t lParam)
    {
        const uint16_t shift = lParam != 0 && msg != MsgCommand ? *reinterpret_cast<const uint16_t*>(lParam) : 0;
        switch (msg) {
        case MsgKeyDown:
            W->KeyDown(int32_t(wParam), shift);
            break;
        case MsgChar:
            W->WMChar(uint32_t(wParam), shift);
            break;
        case MsgInsertString:
            W->InputWideString(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)));
            break;
        case MsgCommand:
            if (wParam == CmdFind)
                Find();
            break;
        default:
            break;
        }
    }
    // Find again: the next "lorem" after the caret becomes the selection;
    // none left stops the running repetition, as the window does.
    void Find()
    {
        TDCFile& F = *W->Document()->Format->TxtFile;
        int32_t B1 = -1, B2 = -1;
        if (F.FindString(nullptr, W->GetPosCaret(), -1, QStringLiteral("lorem"), 0, B1, B2) > 0) {
            W->SetCaretActPos(B2);
            W->SetMarkPos(B1);
        } else {
            MacroSearchFailed();
        }
    }
};

struct TBench {
    TBench()
    {
        TBenchApp& app = BenchApp();
        D = TDatei::M_New(false);
        D->Format->TxtFile->Insert(0, 1, Text().constData());
        D->IsDirty = false;
        D->ShowWindows(nullptr);
        W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        app.Host->Active = W;
        Handler = new THandlerWindow;
        Handler->W = W;
        QMdiSubWindow* sub = app.Host->MdiArea()->addSubWindow(Handler);
        sub->show();
        app.Host->MdiArea()->setActiveSubWindow(sub);
        // A document window of ordinary size: what a repaint costs
        // depends on it.
        QWidget* frame = W->SubWindow();
        frame->resize(QSize(800, 600) + (frame->size() - W->Client()->size()));
        QApplication::processEvents();
        W->PaintPending();
    }

    TDatei* D = nullptr;
    TDChild* W = nullptr;
    THandlerWindow* Handler = nullptr;  // owned by its sub-window
};

TBench& Bench()
{
    static TBench* bench = new TBench;  // left to the process end: Qt goes last
    return *bench;
}

// The keystrokes: letters, then as many backspaces.
std::vector<std::pair<uint32_t, uint32_t>> Keys()
{
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    for (int i = 0; i < Keystrokes / 2; ++i)
        keys.emplace_back(MsgChar, uint32_t('a' + i % 26));
    for (int i = 0; i < Keystrokes / 2; ++i)
        keys.emplace_back(MsgChar, uint32_t(VkBack));
    return keys;
}

void PlaceCaretMidText(TBench& b)
{
    b.W->SetMarkPos(-1);
    b.W->SetCaretActPos(int32_t(b.D->Format->TxtFile->PosLast() / 2));
}

void Report(benchmark::State& state, int64_t messages, TClock::duration handler, TClock::duration total)
{
    state.counters["msgs/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
    state.counters["handlers %"] = total.count() > 0 ? 100.0 * double(handler.count()) / double(total.count()) : 0;
}

void BM_PlayTypingMacro(benchmark::State& state)
{
    TBench& b = Bench();
    TRepeatMsg macro;
    const uint16_t none = 0;
    for (const auto& [msg, key] : Keys())
        macro.AddMsg(std::make_unique<TMacroMsg>(msg, key, 0, rm_ShiftState, &none));
    int64_t messages = 0;
    TClock::duration total{};
    b.Handler->HandlerTime = {};
    for (auto _ : state) {
        state.PauseTiming();
        PlaceCaretMidText(b);
        state.ResumeTiming();
        const TClock::time_point start = TClock::now();
        macro.Play(1);
        total += TClock::now() - start;
        messages += Keystrokes;
    }
    Report(state, messages, b.Handler->HandlerTime, total);
}
BENCHMARK(BM_PlayTypingMacro)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the same keystrokes straight to the window's handler.
void BM_DirectTyping(benchmark::State& state)
{
    TBench& b = Bench();
    const auto keys = Keys();
    int64_t messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlaceCaretMidText(b);
        state.ResumeTiming();
        for (const auto& [msg, key] : keys)
            b.W->WMChar(key, 0);
        messages += Keystrokes;
    }
    state.counters["msgs/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectTyping)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer with what the player adds after each message: the pending
// repaint and the caret placed again. Their difference to the player is
// the player's own work.
void BM_DirectTypingWithRepaint(benchmark::State& state)
{
    TBench& b = Bench();
    const auto keys = Keys();
    int64_t messages = 0;
    TClock::duration paint{};
    TClock::duration total{};
    for (auto _ : state) {
        state.PauseTiming();
        PlaceCaretMidText(b);
        state.ResumeTiming();
        const TClock::time_point start = TClock::now();
        for (const auto& [msg, key] : keys) {
            b.W->WMChar(key, 0);
            const TClock::time_point painting = TClock::now();
            b.W->PaintPending();
            b.W->SetCaretToActPos(true, false);
            paint += TClock::now() - painting;
        }
        total += TClock::now() - start;
        messages += Keystrokes;
    }
    state.counters["msgs/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
    state.counters["repaint %"] = total.count() > 0 ? 100.0 * double(paint.count()) / double(total.count()) : 0;
}
BENCHMARK(BM_DirectTypingWithRepaint)->Unit(benchmark::kMillisecond)->Iterations(1);

// START LOOP, find "lorem", insert "LOREM" over it, END LOOP: the search
// ignores case, so every pass finds and replaces all of them again.
void BM_PlayFindReplaceLoop(benchmark::State& state)
{
    TBench& b = Bench();
    TRepeatMsg macro;
    const QString replacement = QStringLiteral("LOREM");
    macro.AddMsg(std::make_unique<TMacroMsg>(MsgStartLoop, 0, 0));
    macro.AddMsg(std::make_unique<TMacroMsg>(MsgCommand, CmdFind, 0));
    macro.AddMsg(std::make_unique<TMacroMsg>(MsgInsertString, 0, 0, rm_WideText, TRepeatMsg::StrToData(replacement)));
    macro.AddMsg(std::make_unique<TMacroMsg>(MsgEndLoop, 0, 0));
    int64_t messages = 0;
    TClock::duration total{};
    b.Handler->HandlerTime = {};
    for (auto _ : state) {
        state.PauseTiming();
        b.W->SetMarkPos(-1);
        b.W->SetCaretActPos(1);
        state.ResumeTiming();
        const TClock::time_point start = TClock::now();
        macro.Play(1);
        total += TClock::now() - start;
        messages += 2 * Found + 1;
    }
    Report(state, messages, b.Handler->HandlerTime, total);
}
BENCHMARK(BM_PlayFindReplaceLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
