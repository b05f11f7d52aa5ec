/*
 * Creates the physical and virtual stores and converts between Unicode and the stored markup,
 * leaving storage itself to TFile.
 */
#include "document/text/store/TQRXFile.h"

#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"

std::unique_ptr<TQRXFile> TQRXFile::CreatePhysical(const QString& AName, bool AReadOnly)
{
    return std::unique_ptr<TQRXFile>(new TQRXFile(TPhysicalStore{}, AName, AReadOnly));
}

std::unique_ptr<TQRXFile> TQRXFile::CreateVirtual(const char* PC, int32_t lPC)
{
    return std::unique_ptr<TQRXFile>(new TQRXFile(TVirtualStore{}, PC, lPC));
}

int32_t TQRXFile::AppendWideString(const QString& S)
{
    return Append(StrToMarkup(S, false));
}

char32_t TQRXFile::GetWideCharExp(int32_t A)
{
    if (GetChar(A) != '^')
        return GetWideChar(A);
    // A code letter is ASCII; any other character after "^" shows itself.
    const char32_t letter = GetWideChar(A + 1);
    // The test comes before the narrowing to uint8_t, which would cut a larger character down to
    // an unrelated code.
    return letter < 0x80 ? CaretCodeChar(uint8_t(letter)) : letter;
}
