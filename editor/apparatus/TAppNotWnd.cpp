/*
 * Runs the commands an entry window handles itself. Takes tells whether an id belongs here;
 * Command reads caret and mark into N and M and passes them to the handler. Handlers that close
 * their own undo step, or need none, make Command answer false; the others hand back whether the
 * text changed. Flag ids are not listed one by one in Command but fall through to
 * ManipulateReference, so Takes, Command and its flag table must be kept in agreement. The
 * remaining methods are shared helpers for the long loops and caret moves in the other methods of
 * the class.
 */
#include "editor/apparatus/TAppNotWnd.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t SectionFormatCmd = 122;
constexpr int32_t FormatSectionsCmd = 41034;
constexpr int32_t FormatReferenceCmd = 41036;
constexpr int32_t ApplyReferenceOptions = 41270;
constexpr int32_t DeleteReferenceCmd = 41032;
// The ids from here to LastFlagCmd are consecutive and taken as a closed range, so each one needs
// a row in the table ManipulateReference looks up.
constexpr int32_t FirstFlagCmd = 41081;
constexpr int32_t LastFlagCmd = 41087;
constexpr int32_t RedirectCmd = 41089;
constexpr int32_t RepairFootnotesCmd = 41331;
constexpr int32_t FootnoteToEntryCmd = 41332;
constexpr int32_t TransformReferenceStep = 1157;

}  // namespace

TAppNotWnd::TAppNotWnd(TDCFile& AFile, TWindowHost& host) : TDChild(AFile, host) {}

TAppNotFile& TAppNotWnd::AppNot() const
{
    // The cast is unchecked: the window must have been constructed with a part that really is a
    // TAppNotFile.
    return static_cast<TAppNotFile&>(Part());
}

bool TAppNotWnd::Takes(int32_t id) const
{
    switch (id) {
    case SectionFormatCmd:
    case FormatSectionsCmd:
    case FormatReferenceCmd:
    case ApplyReferenceOptions:
    case DeleteReferenceCmd:
    case RedirectCmd:
    case RepairFootnotesCmd:
    case FootnoteToEntryCmd:
    case 41273:
    case 41274:
    case 41276:
    case 41277: return true;
    default: return id >= FirstFlagCmd && id <= LastFlagCmd;
    }
}

bool TAppNotWnd::Command(int32_t id, const TCommandArg& arg)
{
    int32_t N = 0, M = 0;
    CaretMarkToNM(N, M);
    switch (id) {
    case SectionFormatCmd: return SetDefaultSection(arg);
    case FormatSectionsCmd: return FormatDefaultSection();
    // The -1 makes EditReference ask its dialog, while the next case supplies packed options and
    // so runs without one.
    case FormatReferenceCmd: EditReference(N, M, -1); return false;
    case ApplyReferenceOptions: EditReference(N, M, ArgInt(arg)); return false;
    case DeleteReferenceCmd: EditDelReference(N, M); return false;
    case RedirectCmd: return RedirectReference();
    case RepairFootnotesCmd: AppNot().RepairFootnotes(); return false;
    case FootnoteToEntryCmd: return ConvertFootnote();
    // An id without a row in the flag table changes nothing there and gives false, so no empty
    // undo step is closed.
    default: return ManipulateReference(id, N, M);
    }
}

bool TAppNotWnd::MacroPlaying() const
{
    return Host().MacroPlaying();
}

bool TAppNotWnd::AbortFormatting()
{
    // The question appears only once Esc was seen, so loops can call this on each round; an answer
    // other than Yes lets them go on.
    return PeekEscape(1) &&
           ResMessageBox(661, 660, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void TAppNotWnd::MoveCaretTo(int32_t A)
{
    SetCaretActPos(A);
    CaretMoved(true);
}

void TAppNotWnd::Activate()
{
    if (TDatei* D = Document())
        D->UpdateWordChanges();
    TDChild::DoActivate();
}

// A recorded format sets the fields it defines; nothing to undo or repaint.
bool TAppNotWnd::SetDefaultSection(const TCommandArg& arg)
{
    // An argument of another kind gives a null pointer here and leaves the section as it was.
    if (const TAbschnitt* format = std::get_if<TAbschnitt>(&arg))
        Part().Abschnitt.Modify(*format);
    return false;
}

// The edit carries over to every part whose standard template is this
// part's or derives from it: a field such a part still has as it was takes
// the new value, one it set itself stays.
bool TAppNotWnd::FormatDefaultSection()
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return false;
    // The state before the dialog is kept because TransferChanges needs both versions to tell
    // which fields were edited.
    const TAbschnitt old = Part().Abschnitt;
    TAbschnitt edited = old;
    if (!TMainTextDialogs::Current().SectionDialog(edited, true))
        return false;
    TDateiFormat& format = *D->Format;
    const int32_t own = Part().StandardTemplateID();
    for (int32_t i = 0; i < format.DCFileCount(); ++i) {
        TDCFile* part = format.DCFile(i);
        if (part == nullptr || part == &Part())
            continue;
        const int32_t id = part->StandardTemplateID();
        if (id == own || format.ParaVorlIsBasedOn(id, own))
            part->Abschnitt.TransferChanges(old, edited);
    }
    Part().Abschnitt = edited;
    const TCommandArg recorded = edited;
    // Recorded under 122 with the finished format, not under 41034, so that playback goes through
    // SetDefaultSection and opens no dialog.
    if (!Host().MacroPlaying())
        Host().RecordTypedCommand(SectionFormatCmd, ArgKind(recorded, false), ArgData(recorded));
    D->IsDirty = true;
    Update1(-1);
    return false;
}

bool TAppNotWnd::ConvertFootnote()
{
    const int32_t entry = AppNot().GetRelevantReference(GetPosCaret());
    if (entry < 0) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    if (AppNot().FootnoteToEntry(entry, true)) {
        if (TDatei* D = Document()) {
            // The step is closed here under its own number, which is why the method answers false
            // even after a successful conversion.
            D->SetUndo(TransformReferenceStep, false);
            Host().UpdateToolbar(D, false);
        }
        UpdateAbsatz();
    } else if (!MacroPlaying()) {
        // During playback a failed conversion stays silent, so the macro is not held up by a
        // message.
        ResMessageBox(423, 422, MsgBox::IconWarning);
    }
    return false;
}
