#include "editor/markup/ReplaceAll.h"

#include "core/search/FindReplData.h"
#include "core/search/RegEx.h"
#include "core/search/TFindReplData.h"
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
#include "platform/TClock.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t ReplaceAllStep = 1173;
constexpr int32_t Searching = 40, Progress = 41;
constexpr int32_t Replaced = 26, ReplacedInterrupted = 27, ReplaceCaption = 25, ReachedTheEnd = 281;
constexpr int32_t ReplacedTooComplex = 1187;
constexpr int32_t EscapeEvery = 12;
constexpr uint32_t ProgressEveryMs = 100;  // repaints and an Abort click get through this often
constexpr int32_t ExcerptChars = 30;

struct TRun {
    int32_t Count = 0;
    int32_t First = 0;  // the smaller of the starting caret and the first find
    bool Interrupted = false;
    bool TooComplex = false;  // a regular expression stopped at a match limit where the caret stands
};

// The progress window with Abort; it shows once the work has taken a
// moment. Between its looks only the Abort flag is read, as handing the
// events over at every replacement cost more than the replacement.
class TRunProgress {
public:
    TRunProgress(TDChild& W, int32_t from)
        : FW(W), FFrom(from), FClock(TAppContext::Current().Clock()),
          FProgress(TAppContext::Current().UI().OpenProgress(FormatText(LoadStr(Replaced), {0}),
                                                             LoadStr(ReplaceCaption), true)),
          FLastLook(FClock.GetTickCount())
    {
    }

    // False when the user pressed Abort or Esc.
    bool GoOn(const TRun& run, int32_t pass, int32_t at)
    {
        if (uint32_t(FClock.GetTickCount() - FLastLook) >= ProgressEveryMs) {
            FLastLook = FClock.GetTickCount();
            FProgress->SetText(FormatText(LoadStr(Replaced), {run.Count}));
            FProgress->SetProzent(double(at - FFrom) / std::max(1, FW.PosLast() - FFrom));
            FProgress->Check();
            FW.Host().SetStatusLine(FormatText(LoadStr(Progress), {run.Count}));
        }
        if (FProgress->Aborted())
            return false;
        return pass % EscapeEvery != 0 || !CurrentEscapeCheck().PeekEscape(1);
    }

private:
    TDChild& FW;
    int32_t FFrom;
    TClock& FClock;
    std::unique_ptr<TProgress> FProgress;
    uint32_t FLastLook;  // ms
};

// Replacing selects the replacement: its end is where the search goes on.
// Shifting the find's end by the change of length missed it where the
// replacing rewrote the tags of a span around it, and the search went on
// inside the next word.
int32_t ReplacementEnd(TDChild& W, int32_t shiftedEnd)
{
    if (W.GetPosMark() < 0 || W.GetPosMark() == W.GetPosCaret())
        return shiftedEnd;
    return std::max(W.GetPosCaret(), W.GetPosMark());
}

// Each search goes on after the replacement just made, and after an empty
// find it passes over an empty match at the same place. Stepping one byte
// on instead found the same place again where a tag or a paragraph end
// stood between, and replaced there twice.
void RunFinds(TDChild& W, TRun& run, bool emptyAtCaret)
{
    TWindowTextOps& ops = TWindowTextOps::Current();
    TRunProgress progress(W, W.GetPosCaret());
    for (int32_t pass = 1;; ++pass) {
        int32_t result = 0;
        try {
            result = ops.FindFormat(W, emptyAtCaret);
        } catch (const ERegExTooComplex&) {
            run.TooComplex = true;
            return;
        }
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
        emptyAtCaret = end > start;
        const int32_t lastBefore = W.PosLast();
        if (ops.ReplaceFound(W)) {
            ++run.Count;
            end = ReplacementEnd(W, end + W.PosLast() - lastBefore);
        }
        W.SetCaretMark(end, -1);
        if (!progress.GoOn(run, pass, end)) {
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

// A few characters from at on, as the user sees them.
QString ExcerptFrom(TDCFile& F, int32_t at)
{
    int32_t end = at;
    for (int32_t k = 0; k < ExcerptChars && end < F.PosLast() - 5; ++k)
        end = F.Right(end);
    return F.GetPlainWideString(at, end - 1, 0).simplified();
}

void Report(TDChild& W, const TRun& run)
{
    using namespace MsgBox;
    if (run.TooComplex)
        ResFmtMessageBoxWnd(nullptr, ReplacedTooComplex, ReplaceCaption, Ok | IconWarning,
                            {run.Count, ExcerptFrom(W.Part(), W.GetPosCaret())});
    else if (run.Count > 0 || run.Interrupted)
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
    // The find already selected goes first; after an empty one the search
    // passes over an empty match right after its replacement.
    const bool emptyFind = FindReplData().Found && (W.GetPosMark() < 0 || W.GetPosMark() == W.GetPosCaret());
    run.Count = TWindowTextOps::Current().ReplaceFound(W) ? 1 : 0;
    run.First = W.GetPosCaret();
    const int32_t from = run.First;
    if (FindReplData().Found && W.GetPosMark() >= 0)
        W.SetCaretMark(std::max(W.GetPosCaret(), W.GetPosMark()), -1);
    ui.SetScreenCursor(TScreenCursor::Busy);
    ++F.WindowUpdate;
    host.SetStatusLine(LoadStr(Searching));
    RunFinds(W, run, !(run.Count > 0 && emptyFind));
    if (run.Count > 0 && W.Document() != nullptr)
        W.Document()->SetUndo(ReplaceAllStep, false);
    --F.WindowUpdate;
    ui.SetScreenCursor(TScreenCursor::Default);
    host.SetStatusLine(QString());
    // Stopped, the caret stays where the replacing stopped.
    const bool stopped = run.Interrupted || run.TooComplex;
    W.SetCaretMark(stopped ? W.GetPosCaret() : run.First, -1);
    FindReplData().Found = false;
    W.Update1(-1);
    if (!host.MacroPlaying()) {
        W.PaintPending();
        if (!run.TooComplex && ContinueFromTheStart(W, from, run)) {
            W.SetCaretMark(W.PosFirst(), -1);
            return ReplaceAll(W);
        }
        Report(W, run);
    }
    return false;
}
