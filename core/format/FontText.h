#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class TDateiFormatBasic;
struct TSchrift;

// Character-format texts as older format versions wrote them.

// Up to version 80400 font names stored their blanks as dots: the dots of
// the font entry ("f", or the "|f" after a leading "!") become blanks.
// Texts of later versions come back unchanged.
QByteArray FontDelDots(uint32_t version, QByteArray text);

// Reads a character-format text into s: from version 80505 on the text is
// one escaped field (up to the first "|" or "\"), before it the plain text
// form, with dotted names up to 80400. format (may be nullptr) turns
// document font numbers into fonts. Fields without an entry stay.
void Str2Schrift(uint32_t version, QByteArrayView text, TDateiFormatBasic* format, TSchrift& s);
