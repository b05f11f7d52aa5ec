/*
 * Appends main text and readings alike to a string that must outlive this object.
 */
#include "witnesses/reconstruction/TVMString.h"

TVMString::TVMString(TDatei& ADatei, QByteArray& AT) : TVMRebuilder(ADatei), T(AT) {}

void TVMString::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    T += PlainText(F, A1, A2, true);
}
