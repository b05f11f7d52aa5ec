/*
 * Turns a footnote record into bar-led entries, each a key letter and a value, and reads such
 * entries back. On writing, ChText takes the mark characters out of the fixed array and
 * StrToMarkup escapes them, so that a bar in the text cannot end the entry; on reading,
 * MarkupToStr undoes the bar and hexadecimal escapes and SetCh refills the array. FromString
 * changes only fields whose keys occur, so call Undefine first when absent entries should leave
 * the reset values. It also accepts keys that ToString does not write.
 */
#include "core/TFootnote.h"

#include "core/FormatEntries.h"
#include "core/UniqueIds.h"
#include "core/UnicodeText.h"

#include <algorithm>
#include <cstring>

using namespace FormatEntries;

namespace {

constexpr qsizetype MaxChBytes = 37;  // a 38-byte buffer with its terminator
constexpr char16_t HexLead = 30;
constexpr char16_t HexEnd = 31;
// The apostrophe is not in the list: a typed "^'" is therefore written as ^"' and cannot be taken
// for an escaped bar on reading.
constexpr char CaretCodeLetters[] = "\"!#*+-./@[]_";

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

uint32_t HexValue(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    // Bit 0x20 folds upper case onto lower: 'B' is 0x42, becomes 0x62 and gives 11. The character
    // must have passed IsHexDigit.
    return (c | 0x20u) - u'a' + 10;
}

bool IsCaretCodeLetter(char16_t c)
{
    // strchr would also find the terminating zero, so 0 is ruled out first; the limit of 128 keeps
    // the cast from turning U+0121 into '!'.
    return c != 0 && c < 128 && std::strchr(CaretCodeLetters, char(c)) != nullptr;
}

// "^" or byte 30, four hexadecimal digits and ";" or byte 31 at i.
bool IsHexEscapeAt(const QString& s, qsizetype i)
{
    const char16_t lead = s[i].unicode();
    if ((lead != u'^' && lead != HexLead) || i + 5 >= s.size())
        return false;
    for (qsizetype k = i + 1; k < i + 5; ++k) {
        if (!IsHexDigit(s[k].unicode()))
            return false;
    }
    return s[i + 5] == u';' || s[i + 5].unicode() == HexEnd;
}

// Typed text to marked-up UTF-8 with "|" escaped, stopping when the next
// element would not fit in maxBytes.
QByteArray StrToMarkup(const QString& s, qsizetype maxBytes)
{
    QByteArray out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype start = i;
        uint32_t c = NormalizeSpecialChar(s[i].unicode());
        if (IsHexEscapeAt(s, i)) {
            uint32_t value = 0;
            for (qsizetype k = i + 1; k < i + 5; ++k)
                value = value * 16 + HexValue(s[k].unicode());
            c = NormalizeSpecialChar(value);
            i += 5;
        }
        QByteArray element;
        if (c == u'\n' && !(start > 0 && s[start - 1] == u'\r'))
            element = "\r\n";
        else if (c == u'\\')
            element = "^/";
        else if (c == u'{')
            element = "^[";
        else if (c == u'}')
            element = "^]";
        else if (c == u'^' && i + 1 < n && IsCaretCodeLetter(s[i + 1].unicode()))
            element = QByteArray("^") + char(s[++i].unicode());
        else if (c == u'^')
            element = "^\"";
        else if (c == u'|')
            element = "^'";
        else if (c < 128)
            element = QByteArray(1, char(c));
        else if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
            element = QString(s.mid(i++, 2)).toUtf8();
        else
            element = QString(QChar(QChar::isSurrogate(c) ? char16_t(0xFFFD) : char16_t(c))).toUtf8();
        // A non-ASCII character reserves four bytes whatever its length: with 37 allowed, it is
        // taken when 33 bytes are written but ends the text at 34, even if it needs only two.
        const qsizetype room = element.size() > 1 && uint8_t(element[0]) >= 0x80 ? 4 : element.size();
        if (out.size() + room > maxBytes)
            break;
        out += element;
    }
    return out;
}

// One kind of hexadecimal escape: lead, two or more digits, terminator;
// the value is cut to 16 bits.
void DecodeHexEscapeKind(QString& text, char16_t lead, char16_t terminator)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() != lead)
            continue;
        qsizetype end = i + 1;
        uint32_t value = 0;
        while (end < text.size() && IsHexDigit(text[end].unicode()))
            value = value * 16 + HexValue(text[end++].unicode());
        // At least two digits are needed: "^41;" becomes "A" while "^4;" stays. In a long run only
        // the last four digits count, so "^12345;" gives U+2345.
        if (end - i - 1 >= 2 && end < text.size() && text[end].unicode() == terminator)
            text.replace(i, end - i + 1, QChar(char16_t(value & 0xFFFF)));
    }
}

// Marked-up UTF-8 with "|" escaped to UTF-16; caret codes other than the
// escaped bar stay.
QString MarkupToStr(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Bars come first: a caret decoded from "^005E;" and followed by an apostrophe must stay text,
    // and a later replacement would turn the two into a bar.
    text.replace(QStringLiteral("^'"), QStringLiteral("|"));
    DecodeHexEscapeKind(text, u'^', u';');
    DecodeHexEscapeKind(text, HexLead, HexEnd);
    return text;
}

}  // namespace

void TFootnote::Undefine()
{
    std::fill(std::begin(Ch), std::end(Ch), u'\0');
    ActNr = 0;
    IsRef = 0;
    Ref = 0;
    Nr = 0;
    NrTyp = 1;
}

QString TFootnote::ChText() const
{
    const auto end = std::find(std::begin(Ch), std::end(Ch), u'\0');
    return QString(reinterpret_cast<const QChar*>(Ch), end - std::begin(Ch));
}

void TFootnote::SetCh(const QString& text)
{
    std::fill(std::begin(Ch), std::end(Ch), u'\0');
    const qsizetype length = std::min<qsizetype>(text.size(), ChLength);
    for (qsizetype i = 0; i < length; ++i)
        Ch[i] = text[i].unicode();
}

void TFootnote::ToString(QByteArray& pc) const
{
    pc += "|I" + QByteArray::number(ActNr);
    pc += "|Z" + QByteArray::number(NrTyp);
    // A text that is empty or begins with a space or control character gets no C entry.
    if (Ch[0] > u' ')
        pc += "|C" + StrToMarkup(ChText(), MaxChBytes);
}

void TFootnote::FromString(QByteArrayView pc)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const char key = UpperKey(walker.Key());
        const QByteArrayView value = UpToBar(walker.At().sliced(1));
        const std::optional<int32_t> number = ReadInt(value);
        switch (key) {
        case 'A':
        case 'N':
            Typ = key;
            if (number)
                Nr = int8_t(*number);
            break;
        // The value ends at its first raw bar: bars of the text itself are
        // escaped, so one typed as a mark character survives the round trip.
        case 'C': SetCh(MarkupToStr(value)); break;
        case 'D': Ref = PLettersToId(value); break;
        case 'I':
            if (number)
                ActNr = *number;
            break;
        case 'R':
            // A bare R, or one followed by something other than a digit, counts as 1, while "R0"
            // gives 0.
            IsRef = !value.isEmpty() && value[0] >= '0' && value[0] <= '9' ? uint8_t(*number) : 1;
            break;
        case 'Z':
            if (number)
                NrTyp = int8_t(*number);
            break;
        default: break;
        }
    }
}
