/*
 * Creates parts over a physical or a virtual store and adds Unicode access to their marked-up
 * bytes.
 */
#include "document/text/TQRXFile.h"

#include "document/text/TextCodec.h"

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
    return Append(TextCodec::StrToMarkup(S));
}

char32_t TQRXFile::GetWideCharExp(int32_t A)
{
    // The letter behind the caret decides the result: at "^/" it is a backslash, not a caret.
    if (GetChar(A) == '^')
        return TextCodec::CaretCodeChar(GetWideChar(A + 1));
    return GetWideChar(A);
}
