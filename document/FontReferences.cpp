/*
 * Passes texts that may refer to fonts through a pair of formats. The routines here hand the text
 * back unchanged, and those with a bool result return false.
 */
#include "document/FontReferences.h"

#include "core/TDateiFormatBasic.h"

bool FontNameOrID(TDateiFormatBasic& format, QByteArray& pc, bool makeIDs)
{
    return false;
}

QByteArray FontNameOrID(TDateiFormatBasic& format, QByteArrayView s, bool makeIDs)
{
    QByteArray text = s.toByteArray();
    FontNameOrID(format, text, makeIDs);
    return text;
}

bool ChangeFontFormatIDs(TDateiFormatBasic& format, TDateiFormatBasic& fi, QByteArray& pc, qsizetype pos,
                         const TNewFontTemplate& newTemplate)
{
    return false;
}

QByteArray QRXStrImportFontTemplateIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig,
                                       const TNewFontTemplate& newTemplate)
{
    return s;
}

// The inner call runs first, against fOrig with makeIDs false; its result then goes through format
// with makeIDs true.
QByteArray QRXStrUpdateFontIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig)
{
    return FontNameOrID(format, FontNameOrID(fOrig, s, false), true);
}
