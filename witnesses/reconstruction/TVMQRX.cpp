/*
 * Appends each non-empty range to one byte string, passing A2 - 1 as its end.
 */
#include "witnesses/reconstruction/TVMQRX.h"

#include "document/text/part/TDCFile.h"

TVMQRX::TVMQRX(TDatei& ADatei, TDCFile& ATxtFile) : TVMRebuilder(ADatei), FTxtFile(ATxtFile) {}

void TVMQRX::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    if (A2 > A1)
        FTxt += F.GetAnsiString(A1, A2 - 1);
}
