// Formats and sigla taken over from a template or another document file.
#include "document/TDatei.h"

#include "document/seams/TDateiShell.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/undo/TUndoSigla.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"


namespace {

// Ids in the string table; StrImportFormat serves both as the caption of the question and as the
// title of the file dialog. The two Help values are help contexts.
constexpr int32_t StrImportFormat = 36;
constexpr int32_t StrFormatsLost = 37;
constexpr int32_t StrImportSiglaCaption = 45;
constexpr int32_t StrSiglaImported = 47;
constexpr int32_t StrImportSiglaTitle = 56;
constexpr int32_t HelpImportFormat = 205;
constexpr int32_t HelpImportSigla = 206;

QString ChooseDocument(int32_t titleId, int32_t helpContext)
{
    TOpenDialogRequest request;
    request.DefaultExt = QStringLiteral("qrx");
    request.Filter = QStringLiteral("Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr");
    request.Title = LoadStr(titleId);
    request.HelpContext = helpContext;
    return DateiShell().OpenDialog(request);
}

}  // namespace

// Nothing changes until the user says yes and a source opens; a null source ends the import with
// the format untouched.
void TDatei::M_ImportFormat(TDChildBasic*, bool FromTemplate)
{
    if (ResMessageBox(StrFormatsLost, StrImportFormat, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    const QString file =
        FromTemplate ? DateiShell().ChooseTemplate() : ChooseDocument(StrImportFormat, HelpImportFormat);
    std::unique_ptr<TQRXMainFile> source = TDateiFormat::OpenImportSource(file);
    if (!source)
        return;
    auto undo = std::make_unique<TUndoDocumentFormat>();
    // The record compares the format before and after, so Prepare1 must run before ImportFrom and
    // Prepare2 after it.
    undo->Prepare1(*Format, -1, -1);
    Format->ImportFrom(*source);
    // The source is let go once read, before the refresh.
    source.reset();
    undo->Prepare2(*Format, false);
    OnFormatChange();
    // Without undo the record is dropped here and the imported format stays.
    if (HasUndos()) {
        AddUndo(std::move(undo));
        SetUndo(TUndoSteps::DocumentFormat, false);
    }
    IsDirty = true;
    Update();
}

void TDatei::M_ImportSigla()
{
    std::unique_ptr<TQRXMainFile> source = TDateiFormat::OpenImportSource(ChooseDocument(StrImportSiglaTitle, HelpImportSigla));
    if (!source)
        return;
    // The old list must be recorded before it is cleared, or undo would have nothing to bring
    // back. This comes after the source check, so a file that does not open costs no sigla.
    auto undo = std::make_unique<TUndoSigla>();
    undo->Prepare1(*Format);
    // Reading appends, as it does into a new document's empty list; an
    // import replaces the list rather than doubling it.
    Format->Sigla.clear();
    Format->ReadSigla(*source);
    source.reset();
    undo->Prepare2(*Format);
    if (HasUndos()) {
        AddUndo(std::move(undo));
        SetUndo(TUndoSteps::SiglaImport, false);
    }
    IsDirty = true;
    ResMessageBox(StrSiglaImported, StrImportSiglaCaption, MsgBox::Ok | MsgBox::IconInformation);
}
