#pragma once

#include "document/transfer/TImportConverters.h"

// The converters the running program imports with: the RTF reader for
// files and clipboard data, the TEI reader, the HTML import of clipboard
// data and the VRNA project import. Kinds whose readers do not exist yet
// answer as the stand-in does.
class TProgramImportConverters : public TImportConverters {
public:
    bool ImportRTF(const QString& file, TDatei& D, TDCFile& F, int32_t A) override;
    bool ImportRTF(const QByteArray& text, TDatei& D, int32_t A, int32_t Flags, TDCFile& F) override;
    bool ImportTEI(const QString& file, TDatei& D) override;
    bool ImportHTML(const QByteArray& text, TDCFile& F, int32_t N) override;
    bool ImportVRNA(const QString& file, TQRXMainFile& C) override;
    // Through LibreOffice; empty without it (the road says so). A file
    // LibreOffice cannot convert is reported here and ends the import.
    QString WordToRtf(const QString& file) override;
};
