#pragma once

#include "reference/index/TIndexOutput.h"

#include <QByteArray>
#include <QString>

// An index written into a part's text in place of the range PosA..PosB-1
// (the content of an index field). The text gathers in a temporary file
// and goes into the part in one replacement when Finish runs; each
// paragraph ends with its template ("{P\P" + id + "\P}") and CR LF. An
// index with no text leaves "{Fv+\Empty Index\F}". A writer freed without
// Finish (a failed build) leaves the part as it was. The temporary file is
// deleted in every path, also when the replacement fails.
class TIndexOutputDCFile : public TIndexOutput {
public:
    // Raises EFileError when the temporary file cannot be made.
    TIndexOutputDCFile(TIndexBuildFields& AIndDlg, TDCFile& ADCFile, int32_t APosA, int32_t APosB);
    // Without Finish the part keeps its text; the temporary file goes.
    ~TIndexOutputDCFile() override;

    void Write(const QString& S) override;
    void EndParagraph() override;
    void WriteFromFile(TDCFile& F, int32_t A1, int32_t A2) override;
    // Puts the index into the part; raises EFileError when the temporary
    // file fails. Runs once.
    void Finish();

    static QByteArray EmptyIndex() { return QByteArrayLiteral("{Fv+\\Empty Index\\F}"); }
    // The paragraph template id of the paragraph that ends now.
    int32_t ParagraphTemplate() const;

private:
    void Append(const QByteArray& Bytes);
    void Flush();
    QByteArray ReadBack();
    void Release();

    TDCFile& FFile;       // not owned
    QString FTempName;    // owned; deleted by Release
    int FFd = -1;
    int64_t FWritten = 0;  // bytes in the temporary file
    QByteArray FPending;   // not yet in the file
    int32_t PosA = 0;
    int32_t PosB = 0;
    bool ParagraphEmpty = true;
    bool FFinished = false;
};
