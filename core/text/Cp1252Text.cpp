/*
 * Translates codes 0x80 to 0x9F through one Windows-1252 table, for single characters and for
 * whole texts of older versions. AnsiCharToWide uses the table in full, while Cp1252ToUnicode
 * leaves out 0x80 and 0x85. UpgradeLegacyText builds on the latter and supplies its own meaning
 * for 0x85.
 */
#include "core/text/Cp1252Text.h"

namespace {

constexpr int32_t LastVersionWithCp1252Controls = 90100;
constexpr int32_t LastVersionWithZwspJoiner = 80600;

// Windows-1252 0x80..0x9F; 0 where the code page assigns nothing.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Cp1252Char(char16_t code)
{
    if (code < 0x80 || code > 0x9F)
        return code;
    const char16_t mapped = Cp1252High[code - 0x80];
    // For example, 0x93 reads entry 19 and gives U+201C; 0x81 finds 0 and stays 0x81.
    return mapped ? mapped : code;
}

}  // namespace

char16_t Cp1252ToUnicode(char16_t code)
{
    // 0x85 has its own meaning in the upgrade; 0x80 is kept as it stands.
    if (code == 0x80 || code == 0x85)
        return code;
    return Cp1252Char(code);
}

char16_t AnsiCharToWide(uint8_t b)
{
    return Cp1252Char(b);
}

QString UpgradeLegacyText(int32_t vers, const QString& s)
{
    if (vers > LastVersionWithCp1252Controls)
        return s;
    QString text = s;
    // Texts up to this version also pass through the loop below, since its limit is the higher
    // one.
    if (vers <= LastVersionWithZwspJoiner)
        text.replace(QChar(0x200B), QChar(0x2060));
    for (QChar& ch : text) {
        const char16_t code = ch.unicode();
        // U+0080 comes out unchanged, because Cp1252ToUnicode keeps it.
        if (code >= 0x80 && code <= 0x9F)
            ch = QChar(code == 0x85 ? char16_t(0x2026) : Cp1252ToUnicode(code));
    }
    return text;
}
