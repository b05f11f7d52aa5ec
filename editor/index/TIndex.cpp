/*
 * Keeps the index settings in step between the field's parameter text and a settings dialog, and
 * has that dialog write the index between the field's tags. SetParam takes the settings in from
 * the text, GetParam puts them back after the base class's own parameters. Once a dialog exists it
 * is the source: GetParam and UpdateWithReferences ask it first and fall back on FSettings without
 * one. The menu, double click and paste paths change the settings first and call WriteParam
 * afterwards, and the first two then close an undo step.
 */
#include "editor/index/TIndex.h"

#include "core/SystemHelpers.h"
#include "core/format/FormatFields.h"
#include "dialogs/index/TIndexDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/index/IndexFieldKind.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/intext/TTextObjectHost.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QComboBox>

namespace {

constexpr int32_t IndexUndoChangeToText = 1142;
constexpr int32_t IndexUndoUpdate = 1161;
constexpr int32_t IndexUndoFormat = 1162;
constexpr int32_t IndexAskCaption = 392;
constexpr int32_t IndexAskText = 393;

// Null both for a missing part and for a part whose document is not a TDatei, so callers that use
// the document need one test.
TDatei* IndexDatei(TDCFile* F)
{
    return F != nullptr ? dynamic_cast<TDatei*>(F->Datei()) : nullptr;
}

}  // namespace

TIndex::TIndex(TDCFile* AF, int32_t AA) : TTextField(AF, AA)
{
    Init();
}

TIndex::~TIndex() = default;

const TFieldKind& TIndex::Kind() const
{
    return IndexFieldKind();
}

void TIndex::Assign(const TTextObject& AT)
{
    TTextField::Assign(AT);
}

TIndexDlg& TIndex::Dlg()
{
    if (!FDlg) {
        FDlg = std::make_unique<TIndexDlg>(nullptr, IndexDatei(F), this, false);
        // With no stored settings the dialog keeps the state its constructor gave it.
        if (!FSettings.isEmpty())
            FDlg->LoadFromString(FSettings);
    }
    return *FDlg;
}

void TIndex::SetParam(const QByteArray& P)
{
    // An empty P starts with neither letter and goes to the base class too, so the slice below has
    // at least one character to drop.
    if (!P.startsWith('I') && !P.startsWith('i')) {
        TTextField::SetParam(P);
        return;
    }
    FSettings = ReadFormatField(QByteArrayView(P).sliced(1));
    // A dialog that exists must be reloaded at once: GetParam reads from it and would otherwise
    // write the previous settings back.
    if (FDlg)
        FDlg->LoadFromString(FSettings);
}

QByteArray TIndex::GetParam() const
{
    const QByteArray settings = FDlg ? FDlg->SaveToString(false) : FSettings;
    return TTextField::GetParam() + "|I" + EscapeFormatStr(settings, true);
}

bool TIndex::UpdateWithReferences() const
{
    if (FDlg)
        return FDlg->UpdateWithReferences();
    // "EU+" is the settings string's last entry.
    const qsizetype at = FSettings.lastIndexOf("EU");
    // In a string ending in "EU+" with the E at 10, the flag is read from 12. Searching from the
    // back keeps an earlier "EU" inside some other setting from being taken for the entry. at + 2
    // is at most the length, so the slice is valid even when nothing follows.
    return at >= 0 && IsOnFlagA(QByteArrayView(FSettings).sliced(at + 2));
}

bool TIndex::Dialog(QString* Content)
{
    if (Dlg().exec() != QDialog::Accepted)
        return false;
    FSettings = FDlg->SaveToString(false);
    TDatei* D = IndexDatei(F);
    // The flag is set here but not cleared, so switching the option off in one index does not
    // reset it for the document.
    if (FDlg->UpdateWithReferences() && D != nullptr && D->Format)
        D->Format->UpdateTextRef = true;
    // Content the caller already has is kept; the placeholder goes into an empty string only.
    // Callers that change an existing field pass null.
    if (Content != nullptr && Content->isEmpty())
        *Content = QString::fromUtf8(Placeholder());
    return true;
}

bool TIndex::DblClick()
{
    // The parameter is written before SetUndo so that the change belongs to the step being closed.
    // A cancelled dialog still counts as a handled click.
    if (Dialog(nullptr)) {
        WriteParam();
        if (GetDatei())
            GetDatei()->SetUndo(IndexUndoFormat, false);
    }
    return true;
}

// Returns 1 for its own three commands even when the user cancels or declines, which keeps the
// menu from passing the command on to the window.
int32_t TIndex::Perform(int32_t Msg)
{
    TDateiBasic* D = GetDatei();
    switch (Msg) {
    case ObjectMenuCommands::FormatIndex:
        if (Dialog(nullptr)) {
            WriteParam();
            if (D)
                D->SetUndo(IndexUndoFormat, false);
        }
        return 1;
    case ObjectMenuCommands::UpdateIndex:
        // Update ignores both arguments; null and false only fill the signature.
        Update(nullptr, false);
        if (D)
            D->SetUndo(IndexUndoUpdate, false);
        return 1;
    case ObjectMenuCommands::MakeEditable:
        if (TAppContext::Current().UI().MessageBox(LoadStr(IndexAskText), LoadStr(IndexAskCaption),
                                                   MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
            MakeNormalText();
            // D was fetched before the switch, so closing the step does not ask the field for its
            // document after MakeNormalText.
            if (D)
                D->SetUndo(IndexUndoChangeToText, false);
        }
        return 1;
    default: return TTextField::Perform(Msg);
    }
}

bool TIndex::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FormatIndex, ObjectMenuCommands::UpdateIndex,
                               ObjectMenuCommands::MakeEditable};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// The templates the pasted settings name by their ids in the old document
// come over by name and are chosen by their ids here.
void TIndex::OnPaste(TDateiBasic& DOld)
{
    TTextField::OnPaste(DOld);
    auto* old = dynamic_cast<TDatei*>(&DOld);
    TDatei* D = IndexDatei(F);
    // Within one document the template ids still hold, so adoption is skipped when old and D are
    // the same.
    if (old != nullptr && D != nullptr && old != D && old->Format && D->Format) {
        const int32_t entries = TIndexDlg::StoredTemplateId(FSettings, "EPE");
        const int32_t newLetter = TIndexDlg::StoredTemplateId(FSettings, "EPL");
        // -1 stands for no template, both for a setting that names none and for one not adopted.
        // If the settings name 5 and the adopted template has id 12 here, 12 is selected below.
        const int32_t entriesHere = entries >= 0 ? D->Format->AdoptParaVorlage(*old->Format, entries) : -1;
        const int32_t newLetterHere = newLetter >= 0 ? D->Format->AdoptParaVorlage(*old->Format, newLetter) : -1;
        // The new ids are set in the dialog, not in FSettings, because GetParam takes the settings
        // from the dialog once there is one.
        TIndexDlg& dlg = Dlg();
        if (entriesHere >= 0)
            dlg.SelectTemplate(dlg.CBFVEntries, entriesHere);
        if (newLetterHere >= 0)
            dlg.SelectTemplate(dlg.CBFVNewLetter, newLetterHere);
    }
    WriteParam();
}

void TIndex::Update(::TLocation*, bool)
{
    if (F == nullptr || A < 0)
        return;
    if (TTextObjectHost::Current().BackgroundActivity())
        return;
    // The first backslash ends the parameters, which holds only while the settings are escaped.
    // For "{E7|Ix\old\E}" at 0, a is 6 and b is 10, so WriteIndex gets 7 and 10, the bounds of
    // "old".
    const int32_t a = F->Search(A, "\\");
    const int32_t b = a < 0 ? -1 : F->Search(a, Kind().ClosingTag().constData());
    if (b < 0)
        return;
    try {
        Dlg().WriteIndex(*F, a + 1, b);
    } catch (const EQrxError&) {
        BeepWarning();
        return;
    }
    if (GetDatei())
        GetDatei()->UpdateWordChanges();
}
