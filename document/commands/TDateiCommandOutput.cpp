#include "document/TDatei.h"
#include "document/commands/DateiExportHTML.h"

#include "core/GeneralProcs.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "resources/NotAvailable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The document's file name with another extension, in its folder.
QString WithExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + u'.' + ext);
}

// The main-text range a print command covers: the window's mark and caret,
// or the whole text when there is no window.
void PrintRange(TTxtFile& text, int32_t& A, int32_t& B)
{
    if (text.Wnd != nullptr) {
        A = text.Wnd->PosAtMark();
        B = text.Wnd->PosAtCaret();
    } else {
        A = 0;
        B = text.PosLast() - 4;
    }
}

// A file the user chose to replace is never emptied or lost on a failed
// export: it is replaced only when the exporter succeeded.
bool WriteRtfExport(TTxtFile& text, const QString& target)
{
    return WriteExportFile(target,
                           [&](QIODevice& out) { return DocumentOutput().ExportRTF(text, 1, text.PosLast() - 4, out); });
}

void SayOutputNotExported(const QString& reason)
{
    TAppContext::Current().UI().MessageBox(LoadStr(22) + QStringLiteral("\n\n") + reason, LoadStr(19),
                                           MsgBox::Ok | MsgBox::IconError);
}

// The save dialog of an export: proposed the document's name with the
// extension; the chosen file, empty on Cancel.
QString AskExportFile(const QString& path, const QString& ext, const QString& filter, int32_t helpContext,
                      int32_t& filterIndex)
{
    TOpenDialogRequest R;
    R.FileName = WithExtension(path, ext);
    R.DefaultExt = ext;
    R.Filter = filter;
    R.HelpContext = helpContext;
    const QString target = DateiShell().SaveFileDialog(R);
    filterIndex = R.FilterIndex;
    return target;
}

}  // namespace

void TDatei::M_Print()
{
    int32_t A = 0, B = 0;
    PrintRange(*Format->TxtFile, A, B);
    DocumentOutput().PrintDocument(*this, A, B);
}

void TDatei::M_MakePDF()
{
    int32_t A = 0, B = 0;
    PrintRange(*Format->TxtFile, A, B);
    DocumentOutput().MakePDF(*this, A, B);
}

void TDatei::M_PrintPreview()
{
    UpdateWordChanges();
    TDChildBas* W = Format->TxtFile->Wnd;
    DocumentOutput().ShowPrintPreview(*this, W != nullptr ? W->PosAtCaret() : 0);
}

// Without an exporter the user is told so before choosing a file, never
// after, as if the file had been written.
void TDatei::M_ExportRTF()
{
    if (!DocumentOutput().CanExportRTF()) {
        SayNotAvailable();
        return;
    }
    int32_t filterIndex = 0;
    const QString target = AskExportFile(PathName(), QStringLiteral("rtf"),
                                         QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), 214, filterIndex);
    if (target.isEmpty())
        return;
    UpdateWordChanges();
    bool ok = false;
    try {
        ok = WriteRtfExport(*Format->TxtFile, target);
    } catch (const ESilentAbort&) {
        return;
    } catch (const EFileError& e) {
        SayOutputNotExported(FileErrorText(e));
        return;
    } catch (const std::exception& e) {
        SayOutputNotExported(QString::fromStdString(e.what()));
        return;
    }
    if (ok)
        OpenExportedFile(target);
}

void TDatei::M_ExportTEI()
{
    if (!DocumentOutput().CanExportTEI()) {
        SayNotAvailable();
        return;
    }
    int32_t filterIndex = 0;
    const QString target =
        AskExportFile(PathName(), QStringLiteral("xml"), QStringLiteral("XML (*.xml)|*.xml"), 209, filterIndex);
    if (!target.isEmpty())
        ExportTEI(target, filterIndex);
}

bool TDatei::ExportTEI(const QString& FN, int32_t DocType)
{
    RefuseTakenTarget(FN);
    UpdateWordChanges();
    if (!DocumentOutput().ExportTEIFile(*this, FN, DocType))
        return false;
    OpenExportedFile(FN);
    return true;
}

void TDatei::M_ExportPlainText()
{
    DocumentDialogs().ExportPlainTextDlg(*this);
}

void M_ExportHTML(TDatei& D)
{
    if (!DocumentOutput().CanExportHTML()) {
        SayNotAvailable();
        return;
    }
    TOpenDialogRequest R;
    R.DefaultExt = QStringLiteral("htm");
    R.Filter = QStringLiteral("Web page  (*.htm)|*.htm");
    R.HelpContext = 208;
    const QString target = DateiShell().SaveFileDialog(R);
    if (!target.isEmpty())
        ExportHTML(D, target);
}

bool ExportHTML(TDatei& D, const QString& FN)
{
    RefuseTakenTarget(FN);
    QString resultPage;
    if (!DocumentOutput().ExportHTML(D, FN, resultPage))
        return false;
    OpenExportedFile(resultPage);
    return true;
}
