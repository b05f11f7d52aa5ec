/*
 * Runs the commands that change a document's format and sigla, through a dialog or from another
 * document file. A cancelled dialog, or a source that can't be opened, ends the command before the
 * document is marked dirty or an undo step is set. After a change the windows are refreshed or the
 * user is told.
 */
#include "document/TDatei.h"

#include "document/TDateiShell.h"
#include "document/TDocumentCommandHost.h"
#include "document/TDocumentDialogs.h"
#include "document/TUndoSigla.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TUndoSteps.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

// The open dialog for a document file whose formats or sigla are taken over.
QString AskDocumentFile(int32_t titleId, int32_t helpContext)
{
    TOpenDialogRequest R;
    R.DefaultExt = QStringLiteral("qrx");
    R.Filter = QStringLiteral("Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr");
    R.Title = LoadStr(titleId);
    R.HelpContext = helpContext;
    return DateiShell().OpenDialog(R);
}

// The container of a document file read-only; none when it is no container.
std::unique_ptr<TQRXMainFile> OpenSource(const QString& file)
{
    // Only EQrxError becomes a null result, on which the import ends without a message; other
    // exceptions pass to the caller.
    try {
        return TQRXMainFile::GetPhysical(file, true);
    } catch (const EQrxError&) {
        return nullptr;
    }
}

}  // namespace

bool TDatei::M_Format(TDChildBas* AWnd)
{
    if (!DocumentDialogs().ExecuteFormatDlg(AWnd, *Format, Beschreibung))
        return false;
    SetUndo(TUndoSteps::DocumentFormat, false);
    IsDirty = true;
    Update();
    OnFormatChange();
    return true;
}

void TDatei::M_Sigla()
{
    if (DocumentDialogs().ExecuteSiglaEditDlg(*Format, true) < 0)
        return;
    DocumentCommandHost().UpdateToolbar(*this, true);
    Update();
}

void TDatei::M_ImportSigla()
{
    const QString file = AskDocumentFile(56, 206);
    if (file.isEmpty())
        return;
    std::unique_ptr<TQRXMainFile> source = OpenSource(file);
    if (!source)
        return;
    // Prepare1 must see the format before ReadSigla changes it and Prepare2 after, or the step
    // would lack one of its two sides.
    auto undo = std::make_unique<TUndoSigla>();
    undo->Prepare1(*Format);
    Format->ReadSigla(*source);
    source.reset();
    undo->Prepare2(*Format);
    // When HasUndos is false the import still stands and marks the document dirty; the prepared
    // step is simply destroyed on return.
    if (HasUndos()) {
        AddUndo(std::move(undo));
        SetUndo(TUndoSteps::SiglaImport, false);
    }
    IsDirty = true;
    ResMessageBox(47, 45, MsgBox::Ok | MsgBox::IconInformation);
}
