/*
 * Sets up an 8-bit text file with ANSI conversion and writes ranges as plain text decoded from
 * UTF-8.
 */
#include "witnesses/reconstruction/TVMAnsiTextFile.h"

#include "core/text/TTextFile.h"

TVMAnsiTextFile::TVMAnsiTextFile(TDatei& ADatei, const QString& AFileName)
    : TVMTextFile(ADatei, AFileName, typ8bit)
{
    ExpFile->SetConvertAnsi(true);
}

void TVMAnsiTextFile::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    Write(QString::fromUtf8(PlainText(F, A1, A2, false, true)));
}
