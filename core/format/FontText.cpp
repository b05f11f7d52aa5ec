/*
 * Turns the character-format text of any format version into a TSchrift by first undoing what that
 * version did to it: escapes from 80505 on, dotted font names up to 80400, neither in between.
 */
#include "core/format/FontText.h"

#include "core/format/FormatFields.h"
#include "core/format/TSchrift.h"

namespace {

constexpr uint32_t DottedFontVersion = 80400;   // up to it font names stored blanks as dots
constexpr uint32_t EscapedFontVersion = 80505;  // from it font texts are escaped fields

}  // namespace

QByteArray FontDelDots(uint32_t version, QByteArray text)
{
    if (version > DottedFontVersion)
        return text;
    qsizetype at = 0;
    if (text.startsWith('!')) {
        at = text.indexOf("|f");
        if (at < 0)
            return text;
        // Steps from the bar to the key, so both forms go on at the "f": "!x|fA.B|s1.5" becomes
        // "!x|fA B|s1.5".
        ++at;
    }
    if (at >= text.size() || text[at] != 'f')
        return text;
    for (qsizetype i = at; i < text.size() && text[i] != '|'; ++i)
        if (text[i] == '.')
            text[i] = ' ';
    return text;
}

void Str2Schrift(uint32_t version, QByteArrayView text, TDateiFormatBasic* format, TSchrift& s)
{
    if (version >= EscapedFontVersion)
        s.FromString(ReadFormatField(text), format, nullptr, false);
    else
        s.FromString(FontDelDots(version, text.toByteArray()), format, nullptr, false);
}
