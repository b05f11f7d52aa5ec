#include "editor/markup/ReplaceAll.h"

#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/FormatText.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/textops/SearchUntil.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t ReplaceAllStep = 1173;
constexpr int32_t Searching = 40, Progress = 41;
constexpr int32_t Replaced = 26, ReplacedInterrupted = 27, ReplaceCaption = 25, ReachedTheEnd = 281;
constexpr int32_t EscapeEvery = 12;

struct TRun {
    int32_t Count = 0;
    int32_t First = 0;  // the smaller of the starting caret and the first find
    bool Interrupted = false;
};

// After an empty find the search goes on one character further, else it
// would find the same empty place again and again.
void RunFinds(TDChild& W, TRun& run)
{
    TWindowTextOps& ops = TWindowTextOps::Current();
    TDCFile& F = W.Part();
    for (int32_t pass = 1;; ++pass) {
        const int32_t result = ops.FindFormat(W);
        if (result <= 0) {
            run.Interrupted = result < 0;
            return;
        }
        int32_t start = W.GetPosCaret(), end = W.GetPosMark();
        if (end < 0)
            end = start;
        if (end < start)
            std::swap(start, end);
        run.First = std::min(run.First, start);
        const bool empty = start == end;
        const int32_t lastBefore = W.PosLast();
        if (ops.ReplaceFound(W))
            ++run.Count;
        end += W.PosLast() - lastBefore;
        if (empty) {
            const int32_t next = F.Right(end);
            if (next <= end || next > W.PosLast())
                return;
            end = next;
        }
        W.SetCaretMark(end, -1);
        W.Host().SetStatusLine(FormatText(LoadStr(Progress), {run.Count}));
        if (pass % EscapeEvery == 0 && CurrentEscapeCheck().PeekEscape(1)) {
            run.Interrupted = true;
            return;
        }
    }
}

// Replace All replaces from the caret on. Where that found nothing and the
// caret stood after the text's start, the user may go on from the start, as
// a find at the end of the text offers; a search up to a limit ends there.
bool ContinueFromTheStart(TDChild& W, int32_t from, const TRun& run)
{
    if (run.Count > 0 || run.Interrupted || SearchUntil() >= 0)
        return false;
    if (W.Part().Pos2LeftPos(from) <= W.PosFirst())
        return false;
    return ResMessageBox(ReachedTheEnd, ReplaceCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void Report(const TRun& run)
{
    using namespace MsgBox;
    if (run.Count > 0 || run.Interrupted)
        ResFmtMessageBoxWnd(nullptr, run.Interrupted ? ReplacedInterrupted : Replaced, ReplaceCaption,
                            Ok | IconInformation, {run.Count});
    else
        TDChildCommand::ShowFindNotFound();
}

}  // namespace

bool ReplaceAll(TDChild& W)
{
    TDCFile& F = W.Part();
    TWindowHost& host = W.Host();
    TUserInteraction& ui = TAppContext::Current().UI();
    TRun run;
    run.Count = TWindowTextOps::Current().ReplaceFound(W) ? 1 : 0;
    run.First = W.GetPosCaret();
    const int32_t from = run.First;
    if (FindReplData().Found && W.GetPosMark() >= 0)
        W.SetCaretMark(std::max(W.GetPosCaret(), W.GetPosMark()), -1);
    ui.SetScreenCursor(TScreenCursor::Busy);
    ++F.WindowUpdate;
    host.SetStatusLine(LoadStr(Searching));
    RunFinds(W, run);
    if (run.Count > 0 && W.Document() != nullptr)
        W.Document()->SetUndo(ReplaceAllStep, false);
    --F.WindowUpdate;
    ui.SetScreenCursor(TScreenCursor::Default);
    host.SetStatusLine(QString());
    W.SetCaretMark(run.Interrupted ? W.GetPosCaret() : run.First, -1);
    W.Update1(-1);
    if (!host.MacroPlaying()) {
        W.PaintPending();
        if (ContinueFromTheStart(W, from, run)) {
            W.SetCaretMark(W.PosFirst(), -1);
            return ReplaceAll(W);
        }
        Report(run);
    }
    return false;
}
