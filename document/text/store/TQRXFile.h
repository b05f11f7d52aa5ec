#pragma once

#include "document/text/store/TFile.h"

// A byte store holding marked-up text (UTF-8 with caret escapes), with the
// two Unicode helpers that text needs. Adds no state to TFile.
class TQRXFile : public TFile {
public:
    static std::unique_ptr<TQRXFile> CreatePhysical(const QString& AName = QString(), bool AReadOnly = false);
    static std::unique_ptr<TQRXFile> CreateVirtual(const char* PC = nullptr, int32_t lPC = -1);

    // Appends S as stored marked-up text; the result is that of Append.
    int32_t AppendWideString(const QString& S);
    // GetWideChar, except that a caret escape at A gives the character it
    // shows (0 for the escapes that show none).
    char32_t GetWideCharExp(int32_t A);

protected:
    using TFile::TFile;
};
