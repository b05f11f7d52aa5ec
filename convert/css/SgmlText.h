#pragma once

#include "convert/css/TSgmlPrefs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Characters and marked-up text as SGML/XML character data. Results are
// ASCII, or UTF-8 where they hold raw characters from U+0080 up ("XMLUTF8"
// 0). Named entities are written only when the caller asks for them and
// "HTMLNoNamedEntities" is off; the markup-significant characters are
// always escaped. Nothing here raises.

// A code point from U+0080 up as raw UTF-8 or as a numeric reference after
// "XMLUTF8"; below 128 the character itself. The no-break space and the
// soft hyphen are always references; a code point XML cannot hold (a
// surrogate, U+FFFE, U+FFFF) is U+FFFD.
QByteArray NumericCharRef(char32_t code, const TSgmlPrefs& prefs);

// One character: C0 controls other than TAB, LF and CR give nothing.
QByteArray CharToSgml(char32_t code, bool named, const TSgmlPrefs& prefs);

// Marked-up text (UTF-8 with caret codes): the word separator (byte 29)
// dropped, caret codes resolved to what they show.
QByteArray MarkupToSgml(const QByteArray& markup, bool named, const TSgmlPrefs& prefs);

// Text as the editor holds it: made marked-up text first (the bar not
// escaped), then MarkupToSgml.
QByteArray WideToSgml(const QString& text, bool named, const TSgmlPrefs& prefs);

// 8-bit text: every byte but the word separator taken as the code of one
// character (bytes 130 to 159 thus as Windows-1252 when no entities are
// written).
QByteArray AnsiToSgml(const QByteArray& text, bool named, const TSgmlPrefs& prefs);

// A file path with "/" separators, without named entities.
QByteArray PathToSgml(const QString& path, const TSgmlPrefs& prefs);
