/*
 * Assembles RTF bytes from control words, escaped text and colour indexes. Word leaves a delimiter
 * due, but the text methods do not look at it, so Delimit has to be called between a word and the
 * text after it. Char, Text and Name share CharText for what cannot stand as plain ASCII, and its
 * results are cached. ColourIndex collects colours as they are used, so ColourTable is complete
 * only after the last index has been asked for.
 */
#include "convert/rtfwriter/TRtfOutput.h"

#include "core/text/LegacyCodePage.h"

#include <array>

namespace rtf_output_detail {

// Signed fields, so that Near can take differences below 0.
struct TRtfRgb {
    int32_t R, G, B;
};

// The standard colours, indexes 1 to 16. Pure red and pure green are one
// step off, so that they never mean the chapter and command markers 17
// and 18.
constexpr std::array<TRtfRgb, 16> StandardColours = {{
    {0, 0, 0}, {0, 0, 255}, {1, 255, 0}, {0, 255, 255}, {255, 0, 1}, {255, 0, 255}, {255, 255, 0},
    {255, 255, 255}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0},
    {128, 128, 128}, {192, 192, 192},
}};
// Follows the 16 standard colours and the markers 17 and 18; it must match the order in which
// ColourTable writes its entries.
constexpr int32_t FirstExtraColour = 19;

// Red sits in the lowest byte of a Windows colour value: 0xFF8040 gives red 64, green 128, blue
// 255.
TRtfRgb RgbOf(uint32_t colorRef)
{
    return {int32_t(colorRef & 0xFF), int32_t(colorRef >> 8 & 0xFF), int32_t(colorRef >> 16 & 0xFF)};
}

bool Near(int32_t a, int32_t b)
{
    return a - b >= -1 && a - b <= 1;
}

QByteArray RgbText(const TRtfRgb& c)
{
    return "\\red" + QByteArray::number(c.R) + "\\green" + QByteArray::number(c.G) + "\\blue" +
           QByteArray::number(c.B) + ';';
}

QByteArray Hex(uint8_t b)
{
    static const char digits[] = "0123456789abcdef";
    return QByteArray("\\'") + digits[b >> 4] + digits[b & 15];
}

}  // namespace rtf_output_detail

QByteArray RtfControlWordText(int32_t index, int32_t number)
{
    QByteArray text = '\\' + RTFControlWord(index).toByteArray();
    if (number != TRtfOutput::NoNumber)
        text += QByteArray::number(number);
    return text + ' ';
}

// Writes no space yet: the backslash of a following control word ends this one just as well.
void TRtfOutput::Word(TRtfWord word, int32_t number)
{
    FBytes += '\\';
    FBytes += RTFControlWord(word);
    if (number != NoNumber)
        FBytes += QByteArray::number(number);
    FDelimiterDue = true;
}

void TRtfOutput::Delimit()
{
    if (FDelimiterDue)
        FBytes += ' ';
    FDelimiterDue = false;
}

void TRtfOutput::Char(char16_t c)
{
    // Plain ASCII skips CharText and its cache; the three characters with a meaning in RTF need
    // their escape.
    if (c < 128 && c != '\\' && c != '{' && c != '}') {
        FBytes += char(c);
        return;
    }
    FBytes += CharText(c);
}

QByteArray TRtfOutput::CharText(char16_t c)
{
    switch (c) {
    case '\\': return QByteArrayLiteral("\\\\");
    case '{': return QByteArrayLiteral("\\{");
    case '}': return QByteArrayLiteral("\\}");
    // 0x91 to 0x97 are the Windows-1252 positions of these characters, accepted beside their
    // Unicode values. The space ends the control word and is not shown as text.
    case 0x91: case 0x2018: return QByteArrayLiteral("\\lquote ");
    case 0x92: case 0x2019: return QByteArrayLiteral("\\rquote ");
    case 0x93: case 0x201C: return QByteArrayLiteral("\\ldblquote ");
    case 0x94: case 0x201D: return QByteArrayLiteral("\\rdblquote ");
    case 0x96: case 0x2013: return QByteArrayLiteral("\\endash ");
    case 0x97: case 0x2014: return QByteArrayLiteral("\\emdash ");
    default: break;
    }
    const auto cached = FAnsiCache.constFind(c);
    if (cached != FAnsiCache.cend())
        return *cached;
    // A byte of the ANSI code page only when it reads back as the same
    // character; everything else as "\u", signed as RTF defines it.
    QByteArray text;
    const QString one = QString(QChar(c));
    const QByteArray ansi = c >= 0xD800 && c <= 0xDFFF ? QByteArray() : ToLegacyCodePage(one);
    if (ansi.size() == 1 && uint8_t(ansi[0]) >= 128 && FromLegacyCodePage(ansi) == one)
        text = rtf_output_detail::Hex(uint8_t(ansi[0]));
    else
        text = "\\u" + QByteArray::number(c > 32767 ? int32_t(c) - 65536 : int32_t(c)) + '?';
    FAnsiCache.insert(c, text);
    return text;
}

void TRtfOutput::Text(const QString& text)
{
    for (const QChar c : text)
        Char(c.unicode());
}

void TRtfOutput::Name(const QString& name, int32_t maxBytes)
{
    QByteArray written;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        QByteArray one = c < 128 && c != '\\' && c != '{' && c != '}' ? QByteArray(1, char(c)) : CharText(c);
        // Both halves of a surrogate pair form one piece, so the limit keeps or drops them
        // together.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size())
            one += CharText(name[++i].unicode());
        // The limit counts written bytes, not characters: an escape such as \'e4 takes 4, so after
        // 30 of 32 bytes it no longer fits and the name ends there.
        if (written.size() + one.size() > maxBytes)
            break;
        written += one;
    }
    FBytes += written;
}

int32_t TRtfOutput::ColourIndex(uint32_t colorRef)
{
    using namespace rtf_output_detail;
    const TRtfRgb c = RgbOf(colorRef);
    for (size_t i = 0; i < StandardColours.size(); ++i) {
        const TRtfRgb& s = StandardColours[i];
        // The tolerance of one step lets pure red, 0x0000FF, match the entry 255, 0, 1 and get
        // index 5 instead of marker 17.
        if (Near(s.R, c.R) && Near(s.G, c.G) && Near(s.B, c.B))
            return int32_t(i) + 1;
    }
    // The top byte is no part of the colour; without the mask, equal colours could get two
    // entries.
    const uint32_t key = colorRef & 0xFFFFFF;
    for (size_t i = 0; i < FExtraColours.size(); ++i)
        if (FExtraColours[i] == key)
            return int32_t(i) + FirstExtraColour;
    // Append only: indexes already in the text depend on these positions. The first extra colour
    // gets 19, the next 20.
    FExtraColours.push_back(key);
    return int32_t(FExtraColours.size()) - 1 + FirstExtraColour;
}

QByteArray TRtfOutput::ColourTable() const
{
    using namespace rtf_output_detail;
    // The lone semicolon is the empty entry 0, RTF's automatic colour, which makes the standard
    // colours start at 1.
    QByteArray table = "{\\colortbl;";
    for (const TRtfRgb& c : StandardColours)
        table += RgbText(c);
    table += "\\red255\\green0\\blue0;\\red0\\green255\\blue0;";
    for (const uint32_t c : FExtraColours)
        table += RgbText(RgbOf(c));
    return table + "}\r\n";
}
