/*
 * Fixes the base's file type to 16-bit little-endian and decodes a part's plain text from UTF-8
 * for Write.
 */
#include "witnesses/reconstruction/TVMUnicodeTextFile.h"

#include "core/text/TTextFile.h"

TVMUnicodeTextFile::TVMUnicodeTextFile(TDatei& ADatei, const QString& AFileName)
    : TVMTextFile(ADatei, AFileName, typ16bitLE)
{
}

void TVMUnicodeTextFile::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    Write(QString::fromUtf8(PlainText(F, A1, A2, false, true)));
}
