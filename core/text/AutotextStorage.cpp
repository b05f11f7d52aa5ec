#include "core/text/AutotextStorage.h"

#include "core/text/LegacyCodePage.h"
#include "core/numbers/NumberParsing.h"

#include <QString>
#include <algorithm>
#include <string>

namespace {

constexpr char16_t CodeStart = 0x1E;
constexpr char16_t CodeEnd = 0x1F;
constexpr int32_t CodeDigits = 4;
constexpr uint32_t LowestCodedValue = 32;  // a code below stands for nothing

bool CodePageHoldsAsItself(char16_t ch)
{
    return ToLegacyCodePage(QString(QChar(ch))) == QByteArray(1, char(ch));
}

QByteArray CodeOf(char16_t ch)
{
    return char(CodeStart) + QByteArray::number(ch, 16).toUpper().rightJustified(CodeDigits, '0') + char(CodeEnd);
}

// The value of the four units that follow a code start; 0 when one is no
// hexadecimal digit. reversed holds the units after it in reverse order.
uint32_t CodeValue(const std::u16string& reversed)
{
    uint32_t value = 0;
    for (int32_t k = 1; k <= CodeDigits; ++k) {
        const int32_t digit = HexDigitValue(reversed[reversed.size() - size_t(k)]);
        if (digit < 0)
            return 0;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// UTF-16 units to UTF-8; surrogates that do not pair become U+FFFD.
QByteArray UnitsToUtf8(const std::u16string& units)
{
    QString text = QString::fromStdU16String(units);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            text[i] = QChar(0xFFFD);
    }
    return text.toUtf8();
}

}  // namespace

QByteArray AutotextToIni(const QByteArray& s)
{
    const QString text = QString::fromUtf8(s);
    QByteArray stored;
    stored.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x80 || (code < 0x100 && CodePageHoldsAsItself(code)))
            stored += char(code);
        else
            stored += CodeOf(code);
    }
    return stored;
}

// Works in UTF-16 units rather than bytes so that a code's value can be any
// unit, surrogates included, and the pairs are joined once at the end.
QByteArray AutotextFromIni(const QByteArray& s)
{
    std::u16string reversed;  // the text after the current position, last unit first
    reversed.reserve(size_t(s.size()));
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char16_t b = uint8_t(s[i]);
        if (b != CodeStart) {
            reversed += b;
            continue;
        }
        if (reversed.size() < size_t(CodeDigits) + 1)
            continue;
        const uint32_t value = CodeValue(reversed);
        if (value < LowestCodedValue)
            continue;
        reversed.resize(reversed.size() - size_t(CodeDigits) - 1);
        reversed += char16_t(value);
    }
    std::reverse(reversed.begin(), reversed.end());
    return UnitsToUtf8(reversed);
}
