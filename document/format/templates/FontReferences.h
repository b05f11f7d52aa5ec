#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

class TDateiFormatBasic;
struct TSchrift;

// Font references inside marked-up text: the fonts and font templates that
// "{F" spans and "{P" paragraph formats name, translated between font names
// and a format's font numbers, and between the font tables and templates of
// two formats. An area is left alone when its new parameters would hold
// "\", "{" or "}", which would end or open an area in the middle of them.

// Defines a font template in the receiving format as NeueFontVorlage does
// (name, requested ID, parent ID, value); answers its ID, 0 when refused.
using TNewFontTemplate =
    std::function<int32_t(const QString& name, int32_t id, int32_t basedOn, const TSchrift& s)>;

// A font template could not be given a local template in the receiving
// format (its store is full); the insertion is to be abandoned.
class EFontTemplateRefused : public EQrxError {
public:
    EFontTemplateRefused() : EQrxError("font template could not be defined") {}
};

// Converts the references of every "{F" and "{P" in pc to the format's font
// numbers (makeIDs) or to font names; true when anything changed.
bool FontNameOrID(TDateiFormatBasic& format, QByteArray& pc, bool makeIDs);
QByteArray FontNameOrID(TDateiFormatBasic& format, QByteArrayView s, bool makeIDs);

// pos is the index behind the letter of an "{F" in pc. The font template
// that the span names by ID in fi is given the ID of format's template of
// the same name, defined through newTemplate when format has none. False
// when the span names no template or one that fi does not have; throws
// EFontTemplateRefused when the local template cannot be defined.
bool ChangeFontFormatIDs(TDateiFormatBasic& format, TDateiFormatBasic& fi, QByteArray& pc, qsizetype pos,
                         const TNewFontTemplate& newTemplate);

// A copy of s with the template of every "{F" translated from fOrig.
QByteArray QRXStrImportFontTemplateIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig,
                                       const TNewFontTemplate& newTemplate);
// s with its font numbers translated from fOrig's font table to format's.
QByteArray QRXStrUpdateFontIDs(TDateiFormatBasic& format, const QByteArray& s, TDateiFormatBasic& fOrig);
