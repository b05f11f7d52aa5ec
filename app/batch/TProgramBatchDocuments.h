#pragma once

#include "app/batch/TBatchDocuments.h"

class TDatei;
class TMainForm;

// The command line's document work on the program's open documents: the
// main window opens plain file names, TDateien opens the documents of the
// switches, the document's own routines export, save and print them. An
// exported file is never opened by a batch run.
class TProgramBatchDocuments : public TBatchDocuments {
public:
    explicit TProgramBatchDocuments(TMainForm& form) : FForm(form) {}

    void OpenParam(const QString& path) override;
    int32_t OpenDocumentForBatch(const QString& fileName) override;
    std::vector<TNamedDocument> OpenAssociated(int32_t document) override;
    bool Export(int32_t document, char16_t kind, const QString& target) override;
    bool ImportFormat(int32_t document, const QString& modelFile) override;
    bool SaveAs(int32_t document, const QString& fileName) override;
    bool Print(int32_t document) override;
    void CloseWithoutSaving(int32_t document) override;

private:
    TDatei& Document(int32_t document) const;
    int32_t Number(TDatei* D);

    TMainForm& FForm;
    std::vector<TDatei*> FDocuments;  // not owned; by number
};
