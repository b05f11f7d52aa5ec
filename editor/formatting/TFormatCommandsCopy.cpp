/*
 * Applies margins, copies and pastes formats, and edits the settings of a part. Copying fills the
 * store shared by the document windows, and pasting reads it back and looks up the template by
 * name in the target document. Margin commands work on the selection or on the one margin at the
 * caret. The settings dialog changes the part directly, so its old state is saved beforehand for
 * undo and for passing the changes on.
 */
#include "editor/formatting/TFormatCommands.h"

#include "core/format/TFontVorl.h"
#include "core/format/TMargin.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/part/TDCFile.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "editor/formatting/TCopiedFormats.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/window/TDChild.h"

// ---- margins ----

bool TFormatCommands::ApplyMarginFormat(const TMargin& Mrg)
{
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    if (m >= 0) {
        // The -1 stands in the template's place: only the margin values are given.
        F.ChangeMargins(n, m, &Mrg, -1);
        return true;
    }
    const int32_t margin = F.GetRelevantMargin(W.GetPosCaret());
    // No margin applies at the caret, so nothing changes and no undo step closes.
    if (margin < 0)
        return false;
    F.ChangeMargin(margin, &Mrg, -1);
    return true;
}

bool TFormatCommands::ApplyMarginTemplate(int32_t ID)
{
    TMargin none;
    // An undefined margin carries no values, so the call hands over the template alone.
    none.Undefine();
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    if (m >= 0) {
        F.ChangeMargins(n, m, &none, ID);
        return true;
    }
    // A caret outside the main text is refused; a selection is not tested for this.
    if (!W.TextFlagAtCaret().IsBereichText())
        return false;
    const int32_t margin = F.Pos2PosMargin(W.GetPosCaret());
    if (margin < 0)
        return false;
    F.ChangeMargin(margin, &none, ID);
    return true;
}

// ---- copied formats ----

void TFormatCommands::CopyFontFormat()
{
    const int32_t caret = W.GetPosCaret();
    const int32_t span = W.TextFlagAtCaret().IsBereichText() ? F.Pos2BereichSchrift(caret) : F.Pos2LastSchrift(caret);
    TSchrift schrift = TSchrift::UndefinedInstance();
    TFontVorl vorlage;
    // If no font span is found, the undefined format is stored and still counts as copied.
    if (span >= 0)
        F.GetSchrift(span, schrift, &vorlage);
    TCopiedFormats& copied = TCopiedFormats::Current();
    copied.Schrift = schrift;
    // The name is kept rather than the id, because another document may number its templates
    // differently. Without a template the name is empty.
    copied.FontVorlage = vorlage.ID > 0 ? vorlage.Name.left(TCopiedFormats::NameMax) : QString();
    copied.HasSchrift = true;
}

bool TFormatCommands::PasteFontFormat()
{
    const TCopiedFormats& copied = TCopiedFormats::Current();
    if (!copied.HasSchrift)
        return false;
    int32_t vorlage = -1;
    if (!copied.FontVorlage.isEmpty() && D != nullptr && D->Format)
        vorlage = std::max(D->Format->FontVorlageToID(copied.FontVorlage), -1);
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    F.ChangeSchrift(caret, mark < 0 ? caret : mark, copied.Schrift, vorlage, true);
    W.SetAbsatzChanged(true);
    return true;
}

void TFormatCommands::CopyParagraphFormat()
{
    TAbsatz absatz;
    TParaVorl vorlage;
    F.Pos2AbsatzFormat(W.GetPosCaret(), absatz, &vorlage);
    TCopiedFormats& copied = TCopiedFormats::Current();
    copied.Absatz = absatz;
    copied.ParaVorlage = vorlage.ID > 0 ? vorlage.Name.left(TCopiedFormats::NameMax) : QString();
    copied.HasAbsatz = true;
}

bool TFormatCommands::PasteParagraphFormat()
{
    const TCopiedFormats& copied = TCopiedFormats::Current();
    if (!copied.HasAbsatz)
        return false;
    int32_t vorlage = -1;
    if (!copied.ParaVorlage.isEmpty() && D != nullptr && D->Format)
        vorlage = std::max(D->Format->ParaVorlageToID(copied.ParaVorlage), -1);
    const int32_t caret = W.GetPosCaret();
    const int32_t mark = W.GetPosMark();
    ChangeAbsatz(caret, mark < 0 ? caret : mark, copied.Absatz, vorlage, true);
    return true;
}

// ---- part settings ----

namespace {

// A copy of the same kind, so that an apparatus or notes part passes on
// its own settings and not only those every part has.
std::unique_ptr<TDCFile> SettingsCopy(TDCFile& Part)
{
    // The concrete type decides which copy is made, and the apparatus or notes number goes with
    // it; AssignFrom then fills in the settings.
    std::unique_ptr<TDCFile> copy;
    if (dynamic_cast<TAppFile*>(&Part) != nullptr)
        copy = TAppFile::CreateVirtual(Part.Datei(), static_cast<TAppFile&>(Part).Nr);
    else if (dynamic_cast<TNotFile*>(&Part) != nullptr)
        copy = TNotFile::CreateVirtual(Part.Datei(), static_cast<TNotFile&>(Part).Nr);
    else
        copy = TDCFile::CreateVirtual(Part.Datei());
    copy->AssignFrom(Part);
    return copy;
}

}  // namespace

// The parts that share this part's standard template (or one based on it)
// take over what the dialog changed; the whole change is one step.
bool TFormatCommands::EditPartSettings()
{
    if (D == nullptr || !D->Format)
        return false;
    // Both the copy and the first undo state must be taken before the dialog, which changes F
    // itself. On cancel they are simply dropped.
    std::unique_ptr<TDCFile> before = SettingsCopy(F);
    auto undo = std::make_unique<TUndoDocumentFormat>();
    undo->Prepare1(*D->Format, -1, -1);
    if (!TFormatDialogs::Current().PartSettingsDialog(&W, F))
        return false;
    W.Update1(-1);
    D->IsDirty = true;
    // Read after the dialog, so a standard template chosen there decides which parts follow.
    const int32_t standard = F.StandardTemplateID();
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i) {
        TDCFile* part = D->GetDCFile(i);
        if (part == nullptr || part == &F)
            continue;
        const int32_t other = part->StandardTemplateID();
        if (other == standard || D->Format->ParaVorlIsBasedOn(other, standard))
            part->TransferSettingsChanges(*before, F, false);
    }
    // The second state is taken after the loop so that the undo step also covers the other parts.
    undo->Prepare2(*D->Format, false);
    D->AddUndo(std::move(undo));
    D->OnFormatChange();
    return true;
}
