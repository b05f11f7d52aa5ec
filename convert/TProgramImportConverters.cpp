#include "convert/TProgramImportConverters.h"

#include "convert/rtf/RtfImport.h"

// A file goes in before byte A of the new document's part.
bool TProgramImportConverters::ImportRTF(const QString& file, TDatei& D, TDCFile& F, int32_t A)
{
    return ::ImportRTF(file, QByteArray(), D, A - 1, true, F, FRtfFailure);
}

// Clipboard data goes in after byte A.
bool TProgramImportConverters::ImportRTF(const QByteArray& text, TDatei& D, int32_t A, int32_t, TDCFile& F)
{
    return ::ImportRTF(QString(), text, D, A, false, F, FRtfFailure);
}
