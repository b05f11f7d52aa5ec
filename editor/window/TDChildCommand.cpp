/*
 * Carries one command through a document window, from the check whether it is allowed to the
 * change it makes. A command that passes is recorded first and then goes one of two ways: to the
 * document, or to the window's own dispatch, depending on whether the table's taker bits include
 * this kind of window. The dispatch tries clipboard commands, then the table's record kind, then
 * bookmark ranges and single ids, and passes what is left to the operations object. Dialog results
 * re-enter as a new command under the id that applies them, so one user action can pass through
 * here twice. The operations report whether they changed anything, and that answer decides whether
 * an undo step is closed.
 */
#include "editor/window/TDChildCommand.h"

#include "core/GeneralProcs.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/charmap/TCharmapDlg.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/window/TDChildCommandTable.h"
#include "editor/window/TDChildSeams.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/index/TIndex.h"
#include "resources/StringTable.h"

using namespace TDChildCommands;

namespace {

// A type of its own lets the application context hold this flag through Global, so the answer
// outlives the command object and is shared by all windows.
struct TRepairWarning {
    bool Confirmed = false;
};

// Area names of the find data's text types 1 to 5 follow this string id.
constexpr int32_t AreaNames = 630;

}  // namespace

TDChildCommand::TDChildCommand(TDChild& AW)
    : W(AW), F(AW.File()), D(AW.Document()), FHost(AW.Host()), FOps(TDChildCommandOps::Current())
{
}

// Returns a reference into the application context, so assigning to the result changes the answer
// for later commands too.
bool& TDChildCommand::RepairConfirmed()
{
    return TAppContext::Current().Global<TRepairWarning>().Confirmed;
}

intptr_t TDChildCommand::Perform(int32_t id, const TCommandArg& arg)
{
    // F is tested first because Refused reads F->ReadOnly. Nothing is recorded for a refused
    // command.
    if (F == nullptr || Refused(id))
        return 0;
    W.RecordCommand(id, arg);
    // Both sides are bit sets. Recording has already happened, so commands bound for the document
    // reach the recorder as well.
    if ((TakersOf(id) & WindowKind()) == 0) {
        if (D != nullptr)
            FOps.DocumentCommand(*D, id, arg);
        return 0;
    }
    Take(id, arg);
    return 0;
}

bool TDChildCommand::Refused(int32_t id) const
{
    // The lock stops only modifying commands. LockWindow must therefore not count as one in the
    // table, or a locked part could not be unlocked.
    return W.IsMinimized() || (F->ReadOnly && IsModifyingCommand(id));
}

// Gives the window class as a bit to test against TakersOf. Both notes classes share one bit; None
// gives 0, which overlaps no taker set, so such a window sends its commands to the document.
uint8_t TDChildCommand::WindowKind() const
{
    switch (W.WindowClass()) {
    case TWindowClass::TxtWnd: return TxtWnd;
    case TWindowClass::HdlWnd: return HdlWnd;
    case TWindowClass::AppWnd: return AppWnd;
    case TWindowClass::NotWnd:
    case TWindowClass::NotWndXML: return NotWnd;
    case TWindowClass::AppNotWnd: return AppNotWnd;
    case TWindowClass::None: break;
    }
    return 0;
}

void TDChildCommand::Take(int32_t id, const TCommandArg& arg)
{
    if (TakeClipboardCommand(id, arg))
        return;
    // Ids of these two kinds return here and never reach the switch below, so a case for them
    // there would have no effect.
    switch (RecordKindOf(id)) {
    case TRecordKind::Dialog: RunDialog(id); return;
    case TRecordKind::PartNumber: WithPartNumber(id, arg); return;
    default: break;
    }
    // The four ids are consecutive and map to bookmarks 1 to 4: SetBookmark1 + 2 sets bookmark 3.
    if (id >= SetBookmark1 && id < SetBookmark1 + 4) {
        SetBookmark(id - SetBookmark1 + 1);
        return;
    }
    if (id >= GotoBookmark1 && id < GotoBookmark1 + 4) {
        GotoBookmark(id - GotoBookmark1 + 1);
        return;
    }
    switch (id) {
    case Undo: D->Undo(false); break;
    case Repeat: RepeatOrRedo(); break;
    case Delete: TDChildSeams::Current().DeleteForward(W); break;
    case LockWindow: ToggleLock(); break;
    case ZoomValue: W.SetZoom(ArgInt(arg)); break;
    case ZoomOther:
        // An empty result means no value was chosen, and the zoom stays as it is.
        if (auto percent = FOps.Dialog(W, id))
            W.SetZoom(ArgInt(*percent));
        break;
    case ViewEdit: SetViewMode(0); break;
    case ViewMadeUp: SetViewMode(1); break;
    case ShowMarks: W.SetShowAbsatzMarken(!W.GetShowAbsatzMarken()); break;
    case ExpandSelection: FHost.SetMarkierungErweitern(ArgBool(arg)); break;
    case Synchronize: SynchronizeDocument(); break;
    case 41095:
        // The begin and end calls bracket the document's own call and must stay paired.
        FHost.BeginBringToFront();
        DateiShell().BringToFront(*D);
        FHost.EndBringToFront();
        break;
    case InsertSiglum:
        if (!SiglaRefused())
            Operate(id, arg);
        break;
    case InsertIndex: InsertIndexField(); break;
    case InsertCharmap: OpenCharmap(); break;
    case InsertBibliography:
    case InsertCitation: InsertBiblioField(id); break;
    case SearchDirty:
    case FindAgain:
    case FindMisplacedMss:
    case FindPositiveAppError:
    case FindMissingGlyph: Find(id); break;
    case ReplaceAgain: ReplaceAndFindAgain(); break;
    case RepairReplay: RepairReferences(ArgInt(arg)); break;
    default: Operate(id, arg); break;
    }
}

// Paste, cut and copy are the window's own work and close their own steps.
bool TDChildCommand::TakeClipboardCommand(int32_t id, const TCommandArg& arg)
{
    // An undefined font goes along with the pastes, so that no particular font is asked for.
    TSchrift none;
    none.Undefine();
    TDChildPaste paste(W);
    switch (id) {
    case Cut:
    case Copy: paste.EditCopy(W.GetPosCaret(), W.GetPosMark(), id == Cut); return true;
    case Paste: paste.EditPaste(-1, -1, none); return true;
    case PasteAsDialog: paste.PasteAsDialog(-1, -1, none); return true;
    case PasteAs: paste.PasteAs(-1, -1, none, ArgInt(arg)); return true;
    default: return false;
    }
}

// Steps close only after a change: closing without one would rename the
// step before and drop the redo history.
void TDChildCommand::Operate(int32_t id, const TCommandArg& arg)
{
    // Operation's result is the only sign of a change, so an operation that changes text but
    // returns false would leave its step open.
    if (FOps.Operation(W, id, arg))
        CloseStep(id);
}

void TDChildCommand::CloseStep(int32_t id)
{
    // A step of 0 in the table means the command closes none of its own.
    if (const int32_t step = StepOf(id); step != 0 && D != nullptr)
        D->SetUndo(step, false);
}

// ---- dialogs and their recorded results ----

void TDChildCommand::RunDialog(int32_t id)
{
    // The abbreviation dot has no dialog: its result is the text it inserts.
    std::optional<TCommandArg> result =
        id == 41075 ? std::optional<TCommandArg>(QByteArray("^*")) : FOps.Dialog(W, id);
    if (!result)
        return;
    // A repair by 0 would shift nothing, so it is dropped before it can be recorded.
    if (id == Repair && ArgInt(*result) == 0)
        return;
    // AppliedBy must not lead to another id of kind Dialog that this window takes, since
    // performing the result would then come straight back to this method.
    ApplyResult(AppliedBy(id), *result);
}

// A typed result goes through the main window, which records it, keeps it
// as the repeatable command and performs it on this window; a number is
// recorded here and performed directly.
void TDChildCommand::ApplyResult(int32_t applies, const TCommandArg& result)
{
    // rm_None marks a plain number. A typed result with no main window falls through both branches
    // and is performed without being recorded here.
    const TRepeatMsgTypen typ = ArgKind(result, TakesTemplateName(applies));
    if (typ != rm_None && FHost.MainBasic() != nullptr) {
        FHost.MainBasic()->RepeatMsgDo(CommandMsg, uintptr_t(applies), typ, ArgData(result));
        return;
    }
    if (typ == rm_None)
        RecordItem(FHost, applies, result, false);
    W.WMCommand(applies, result);
}

void TDChildCommand::WithPartNumber(int32_t id, const TCommandArg& arg)
{
    TCommandArg part = arg;
    // A number below 1 counts as missing and opens the dialog. If the user picks 3, the id is
    // recorded with 3, so a replay passes this test and asks nothing.
    if (ArgInt(arg) < 1) {
        std::optional<TCommandArg> chosen = FOps.Dialog(W, id);
        if (!chosen || ArgInt(*chosen) < 1)
            return;
        part = *chosen;
    }
    // Recorded only now, because the general recording in Perform leaves this kind out while its
    // number may still be unknown.
    RecordItem(FHost, id, part, false);
    Operate(id, part);
}

void TDChildCommand::RecordItem(TWindowHost& host, int32_t id, const TCommandArg& arg, bool repeatable)
{
    if (host.MacroPlaying())
        return;
    const TRepeatMsgTypen typ = ArgKind(arg, TakesTemplateName(id));
    if (typ == rm_None) {
        if (repeatable)
            host.SetAndRecordCommand(id, ArgInt(arg));
        else
            host.RecordCommand(id, ArgInt(arg));
    } else if (repeatable) {
        host.SetAndRecordCommand(id, typ, ArgData(arg));
    } else {
        host.RecordTypedCommand(id, typ, ArgData(arg));
    }
}

// ---- edit and view commands ----

void TDChildCommand::RepeatOrRedo()
{
    // Redo takes precedence: the last command is repeated only when there is nothing to redo.
    if (D->CanRedo())
        D->Undo(true);
    else
        FHost.DoRepeat();
}

void TDChildCommand::ToggleLock()
{
    F->ReadOnly = !F->ReadOnly;
    D->IsDirty = true;
    W.Update1(-1);
}

void TDChildCommand::SetViewMode(uint8_t mode)
{
    // The counter is raised for the whole switch of view and lowered at the end. A return added in
    // between would have to lower it too.
    ++F->WindowUpdate;
    W.SetAnsichtModus(mode);
    FHost.UpdateToolbar(D, false);
    FHost.RulerUpdateChild(W);
    // Index 1 exists only with two lines or more. If that line does not start at its paragraph's
    // beginning, the table is re-established from its position.
    if (W.Zeilen().size() > 1) {
        const int32_t first = W.Zeilen()[1].ActPos;
        if (F->AbsatzBeginn(first) != first)
            W.ReestablishTable(first);
    }
    W.SetCaretToActPos(true, false);
    W.Update1(-1);
    --F->WindowUpdate;
}

int32_t TDChildCommand::FirstWord() const
{
    int32_t w1 = 0;
    int32_t w2 = 0;
    // Only the first of the two words is wanted; a bookmark marks a place, not a range.
    F->GetSynchronize(W.GetPosCaret(), W.GetPosMark(), w1, w2);
    return w1;
}

void TDChildCommand::SetBookmark(int32_t n)
{
    D->SetLesezeichen(n, FirstWord());
}

void TDChildCommand::GotoBookmark(int32_t n)
{
    if (!D->Format)
        return;
    // Bookmarks count from 1 and the array from 0, so bookmark 4 is Pos[3].
    const int32_t word = D->Format->Lesezeichen.Pos[size_t(n - 1)];
    // The location is added before the window moves, while it still stands at the place being
    // left.
    FOps.LocationAdd(W);
    FOps.Synchronize(W, word, word, FHost.MarkierungErweitern());
}

void TDChildCommand::SynchronizeDocument()
{
    int32_t w1 = 0;
    int32_t w2 = 0;
    F->GetSynchronize(W.GetPosCaret(), W.GetPosMark(), w1, w2);
    // The cast to TDChildBas comes first because a void pointer keeps only an address, and with
    // several base classes the derived object's address may differ from that of the base.
    D->Synchronize(static_cast<const void*>(static_cast<TDChildBas*>(&W)), w1, false, w2);
}

bool TDChildCommand::SiglaRefused() const
{
    const TWindowClass kind = W.WindowClass();
    const bool notes = kind == TWindowClass::NotWnd || kind == TWindowClass::NotWndXML;
    // A document without a format counts as not accepting sigla in notes.
    return notes && !(D->Format && D->Format->SiglaAcceptInNotes);
}

// ---- fields ----

// An index stands outside every area: inside one the warning beep.
void TDChildCommand::InsertIndexField()
{
    if (!W.TextFlagAtCaret().IsText()) {
        TAppContext::Current().UI().Beep();
        return;
    }
    FOps.InsertFromDialog(TIndex::TypeID, *F, W.GetPosCaret(), W.GetPosMark());
}

// The map opens on the caret's font and the first selected character; for
// an escape "^x" it is given the letter, marked as escaped.
void TDChildCommand::OpenCharmap()
{
    TSchrift schrift;
    TFontVorl fontVorl;
    W.GetCaretFont(schrift, fontVorl);
    char32_t c = 0;
    bool escaped = false;
    // Without a mark c stays 0. The mark may lie on either side of the caret: caret 20 and mark 12
    // start from 12. A selection beginning "^a" passes 'a' with escaped set.
    if (W.GetPosMark() >= 1) {
        const int32_t first = F->Pos2RightChar(std::min(W.GetPosCaret(), W.GetPosMark()));
        c = F->GetWideChar(first);
        escaped = c == '^';
        if (escaped)
            c = F->GetWideChar(first + 1);
    }
    ShowCharmap(schrift, c, escaped);
}

// Lists and citations need a bibliography of the document to draw on.
void TDChildCommand::InsertBiblioField(int32_t id)
{
    if (!D->Format || D->Format->BiblioCount() == 0)
        return;
    const int32_t kind = id == InsertBibliography ? TBiblioList::TypeID : TBiblioReference::TypeID;
    FOps.InsertFromDialog(kind, *F, W.GetPosCaret(), W.GetPosMark());
}

// ---- find, replace and repair ----

void TDChildCommand::Find(int32_t id)
{
    if (FOps.Search(W, id))
        return;
    // The macro is told of the failure before any message, and also when the message is
    // suppressed.
    FHost.MacroSearchFailed();
    ShowNotFound(id);
}

void TDChildCommand::ShowNotFound(int32_t id)
{
    using namespace MsgBox;
    // While a macro plays, FindAgain and FindMissingGlyph fail silently; the other searches still
    // show their message.
    const bool playing = FHost.MacroPlaying();
    switch (id) {
    case FindAgain:
        if (!playing)
            ShowFindNotFound();
        break;
    case SearchDirty: ResMessageBoxWnd(nullptr, 181, 180, Ok | IconInformation); break;
    case FindMisplacedMss:
    case FindPositiveAppError: ResMessageBoxWnd(nullptr, 231, 229, Ok | IconInformation); break;
    case FindMissingGlyph:
        if (!playing)
            ResMessageBoxWnd(nullptr, 385, 23, Ok | IconInformation);
        break;
    default: break;
    }
}

void TDChildCommand::ShowFindNotFound()
{
    using namespace MsgBox;
    const int32_t type = FindReplData().Find->TextType;
    // The type is added to the base id, so text type 3 loads string 633. Type 0 names no area and
    // gets the plain message.
    if (type != 0)
        ResFmtMessageBoxWnd(nullptr, 473, 23, Ok | IconInformation, {LoadStr(AreaNames + type)});
    else
        ResMessageBoxWnd(nullptr, 24, 23, Ok | IconInformation);
}

void TDChildCommand::ReplaceAndFindAgain()
{
    // Both positions are taken before the replacement, which may move them, so that they can be
    // put back when the result is 0.
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    const int32_t result = FOps.ReplaceAgain(W);
    // A negative result only beeps and closes no step. Zero and above close the step; zero also
    // restores the selection and shows the message.
    if (result < 0) {
        TAppContext::Current().UI().Beep();
        return;
    }
    CloseStep(TDChildCommands::ReplaceAgain);
    if (result == 0) {
        W.SetCaretMark(caret, mark);
        ResMessageBoxWnd(nullptr, 215, 25, MsgBox::Ok | MsgBox::IconInformation);
    }
}

// The warning stands before the first shift of a run; Yes holds for the
// rest of it.
void TDChildCommand::RepairReferences(int32_t count)
{
    using namespace MsgBox;
    if (count == 0)
        return;
    // Answering No leaves the flag unset, so the next repair asks again. No is also the default
    // button.
    if (!RepairConfirmed()) {
        if (ResMessageBoxWnd(nullptr, 72, 71, YesNo | IconWarning | DefButton2) != IdYes)
            return;
        RepairConfirmed() = true;
    }
    FOps.ShiftReferences(W, count);
}
