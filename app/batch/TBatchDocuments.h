#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The document work the command line's switches ask for. Documents are
// named by the number Open gave them; the program's implementation works
// on the open documents, tests record the calls.
class TBatchDocuments {
public:
    struct TNamedDocument {
        int32_t Document;
        QString FileName;  // the document's path
    };

    virtual ~TBatchDocuments() = default;

    // A plain file name: opened as the main window opens files.
    virtual void OpenParam(const QString& path) = 0;
    // The document with its windows, or -1 when the file does not exist or
    // cannot be read.
    virtual int32_t OpenDocumentForBatch(const QString& fileName) = 0;
    // Opens the associated documents without windows; every open document
    // of the group, the given one first.
    virtual std::vector<TNamedDocument> OpenAssociated(int32_t document) = 0;
    // kind 'H' HTML, 'T' TEI of the first kind, 'X' of the second kind.
    // False when nothing was written; EFileError with the reason when the
    // target is one no export may replace.
    virtual bool Export(int32_t document, char16_t kind, const QString& target) = 0;
    virtual bool ImportFormat(int32_t document, const QString& modelFile) = 0;
    virtual bool SaveAs(int32_t document, const QString& fileName) = 0;
    // Prints with the print dialog's current settings, without showing it;
    // raises EQrxError with the reason when nothing can be printed.
    virtual bool Print(int32_t document) = 0;
    virtual void CloseWithoutSaving(int32_t document) = 0;
};
