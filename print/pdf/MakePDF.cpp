// The program writes the PDF itself, through the page drawing the printer
// uses, and learns of every failure: the file appears only when all pages,
// the outline and the writing have succeeded.
#include "print/pdf/MakePDF.h"

#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/container/SafeFileExchange.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/seams/TPOManagerBasic.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/fonts/TFontStore.h"
#include "platform/storage/TFileOps.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pdf/TMakePDFSettings.h"
#include "print/pdf/TPdfDialogs.h"
#include "print/pdf/TPdfPrintDevice.h"
#include "print/printing/TPageSender.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

constexpr int32_t CouldNotCreateFile = 29;
constexpr int32_t PrintingCaption = 43;
constexpr int32_t SendingText = 42;
constexpr int32_t PdfErrorCaption = 263;

// The save dialog for the PDF file; the choice and its folder go into S.
void ChoosePDFFile(TMakePDFSettings& S, const QString& DocPath)
{
    TOpenDialogRequest R;
    R.FileName = S.ProposedFile(DocPath);
    R.DefaultExt = QStringLiteral("pdf");
    R.Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    R.Title = QStringLiteral("Create PDF File");
    const QString chosen = DateiShell().SaveFileDialog(R);
    if (!chosen.isEmpty())
        S.ChooseFile(chosen);
}

void ShowFailure(const QString& Target, const QString& Reason)
{
    TAppContext::Current().UI().MessageBox(LoadStr(CouldNotCreateFile) + QStringLiteral("\n\n") + Target +
                                               QStringLiteral("\n\n") + Reason,
                                           LoadStr(PdfErrorCaption), MsgBox::Ok | MsgBox::IconError);
}

[[noreturn]] void FailOn(const char* Step, const QString& Path, int Error)
{
    throw EFileError(std::string(Step) + " " + Path.toStdString() + ": " + std::strerror(Error), Error);
}

// A temporary file beside Target takes the bytes and is then put in its
// place by the one save routine; on failure the temporary file goes. A
// Target that is a symbolic link is written through, as documents are:
// the rename would otherwise put a plain file in the link's place.
void WritePdfFile(const QByteArray& Bytes, const QString& LinkOrFile)
{
    const QString Target = WrittenFileOf(LinkOrFile);
    TFileOps& files = TAppContext::Current().Files();
    const QString temp = NewTempFileNameIn(QFileInfo(Target).absolutePath());
    try {
        const int fd = files.Open(temp, O_WRONLY | O_TRUNC);
        if (fd < 0)
            FailOn("cannot open", temp, errno);
        const ssize_t written = PWriteAll(files, fd, Bytes.constData(), size_t(Bytes.size()), 0);
        files.Close(fd);
        if (written < 0)
            FailOn("cannot write", temp, int(-written));
        ExchangeSavedFile(temp, Target, QString());
    } catch (...) {
        files.Unlink(temp);
        throw;
    }
}

QSizeF PageMm(const TDateiFormat& F)
{
    return QSizeF(F.PageFormat.GetWidth() / 10.0, F.PageFormat.GetHeight() / 10.0);
}

// Sends the chosen pages to a PDF device and writes the file; false when
// the user aborted.
bool WriteGroup(TPrintOuts& Outs, const TMakePDFSettings& S, int32_t SelStart, int32_t SelEnd, const QString& Title,
                const QString& Target)
{
    const TDateiFormat* format = Outs.MasterFormat();
    if (format == nullptr)
        throw EQrxError("the document has no format");
    Outs.Zoomfactor = 1.0;
    // A print job may have left the printer's paper on the kept group.
    Outs.TakeFormatPageSize();
    TPdfPrintDevice device(TAppContext::Current().Global<TFontStore>(), PageMm(*format), Title, TPdfHeadings(format));
    device.PrinterBeginDoc();
    Outs.StartPrinting();
    std::unique_ptr<TProgress> progress =
        TAppContext::Current().UI().OpenProgress(LoadStr(SendingText), LoadStr(PrintingCaption), true);
    Outs.WndLengthy = progress.get();
    bool aborted = false;
    try {
        TPageSender sender(Outs, device, *progress, S.Faces());
        sender.Send(S.Range(SelStart, SelEnd));
        aborted = sender.Aborted();
    } catch (...) {
        Outs.WndLengthy = nullptr;
        device.PrinterAbort();
        throw;
    }
    Outs.WndLengthy = nullptr;
    progress.reset();
    if (aborted) {
        device.PrinterAbort();
        return false;
    }
    device.PrinterEnddoc();
    WritePdfFile(device.Finished(), Target);
    return true;
}

}  // namespace

void MakePDF(TDatei& Datei, int32_t SelStart, int32_t SelEnd, bool AAskUpdate)
{
    TMakePDFSettings& S = MakePDFSettings();
    S.FileName.clear();
    const QString docPath = Datei.PathName();
    const auto choose = [&S, &docPath] { ChoosePDFFile(S, docPath); };
    if (AAskUpdate && !TPdfDialogs::Current().ExecuteMakePDFDlg(S, choose)) {
        S.FileName.clear();
        return;
    }
    if (S.FileName.isEmpty()) {
        if (AAskUpdate)
            choose();
        else
            S.FileName = S.ProposedFile(docPath);
    }
    const QString target = S.FileName;
    S.FileName.clear();
    if (target.isEmpty())
        return;
    try {
        if (!Datei.AskForDirtyReferences())
            return;
        auto* outs = dynamic_cast<TPrintOuts*>(TPOManagerBasic::Current().GetPO(&Datei, AAskUpdate ? 1 : 0));
        if (outs == nullptr) {
            ShowFailure(target, QStringLiteral("The pages of the document have not been laid out."));
            return;
        }
        if (WriteGroup(*outs, S, SelStart, SelEnd, QFileInfo(docPath).fileName(), target))
            DateiShell().SetStatusLine(QString());
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        ShowFailure(target, QString::fromLocal8Bit(e.what()));
    }
}
