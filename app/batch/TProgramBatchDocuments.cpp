#include "app/batch/TProgramBatchDocuments.h"

#include "app/mainwindow/TMainForm.h"
#include "app/startup/MissingFileReport.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/commands/DateiExportHTML.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentOutput.h"
#include "platform/Errors.h"
#include "print/printing/TPrintDialogShell.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace program_batch_detail {

// The exports open their result when the preference says so; a batch run
// leaves the desktop alone and puts the preference back afterwards.
class TNoExportedFileOpening {
public:
    TNoExportedFileOpening() : FKept(Preferences().OpenExportedFile) { Preferences().OpenExportedFile = false; }
    ~TNoExportedFileOpening() { Preferences().OpenExportedFile = FKept; }
    TNoExportedFileOpening(const TNoExportedFileOpening&) = delete;
    TNoExportedFileOpening& operator=(const TNoExportedFileOpening&) = delete;

private:
    bool FKept;
};

}  // namespace program_batch_detail

void TProgramBatchDocuments::OpenParam(const QString& path)
{
    if (QFileInfo(path).isFile())
        FForm.OpenFile(path);
    else if (!QFileInfo::exists(path))
        ReportMissingFileLater(&FForm, path);
}

// Any failure gives no document; the reason is told on stderr.
int32_t TProgramBatchDocuments::OpenDocumentForBatch(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return -1;
    try {
        TDatei* D = Dateien().Import(fileName, true);
        return D == nullptr ? -1 : Number(D);
    } catch (const ESilentAbort&) {
        return -1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lectiora: %s: %s\n", qPrintable(fileName), e.what());
        return -1;
    }
}

std::vector<TBatchDocuments::TNamedDocument> TProgramBatchDocuments::OpenAssociated(int32_t document)
{
    TDatei& D = Document(document);
    D.M_OpenCombFiles(false, nullptr);
    std::vector<TDatei*> group;
    D.GetOpenCombFiles(group, true, true);
    std::vector<TNamedDocument> named;
    for (TDatei* each : group)
        named.push_back({Number(each), each->PathName()});
    return named;
}

bool TProgramBatchDocuments::Export(int32_t document, char16_t kind, const QString& target)
{
    program_batch_detail::TNoExportedFileOpening noOpening;
    TDatei& D = Document(document);
    switch (kind) {
    case u'H': return ExportHTML(D, target);
    case u'T': return D.ExportTEI(target, 1);
    case u'X': return D.ExportTEI(target, 0);
    default: return false;
    }
}

// The windows show the imported format at once, and closing the document
// asks as for any change.
bool TProgramBatchDocuments::ImportFormat(int32_t document, const QString& modelFile)
{
    TDatei& D = Document(document);
    if (!D.Format->ImportFromFile(modelFile))
        return false;
    D.OnFormatChange();
    D.IsDirty = true;
    D.Update();
    return true;
}

bool TProgramBatchDocuments::SaveAs(int32_t document, const QString& fileName)
{
    return Document(document).SaveAs(fileName, true);
}

// Without a printer the print only warns; for a batch run nothing printed
// is a failure, with the reason.
bool TProgramBatchDocuments::Print(int32_t document)
{
    if (!TPrintDialogShell::Current().HasPrinter())
        throw EQrxError(LoadStr(103).toStdString());
    DocumentOutput().PrintDocumentWithoutDialog(Document(document), 0, 0);
    return true;  // a failure has been reported as an error, which fails the run
}

void TProgramBatchDocuments::CloseWithoutSaving(int32_t document)
{
    TDatei* D = FDocuments.at(size_t(document));
    const std::vector<TDatei*> loaded = Dateien().GetAll();
    if (std::find(loaded.begin(), loaded.end(), D) != loaded.end())
        D->CloseWithoutSaving();
}

TDatei& TProgramBatchDocuments::Document(int32_t document) const
{
    return *FDocuments.at(size_t(document));
}

int32_t TProgramBatchDocuments::Number(TDatei* D)
{
    const auto found = std::find(FDocuments.begin(), FDocuments.end(), D);
    if (found != FDocuments.end())
        return int32_t(found - FDocuments.begin());
    FDocuments.push_back(D);
    return int32_t(FDocuments.size() - 1);
}
