/*
 * Turns single characters, caret-coded text, 8-bit text and paths into character data for SGML,
 * XML and HTML. The text routines feed their characters to CharToSgml, which drops control
 * characters, escapes markup characters and then takes either the named or the unnamed route. What
 * has no name or special spelling ends in NumericCharRef, where XMLUTF8 decides between raw UTF-8
 * and a reference. No state is kept between calls.
 */
#include "convert/css/SgmlText.h"

#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"

#include <QList>

namespace {

constexpr char32_t NoBreakSpace = 160;
constexpr char32_t SoftHyphen = 173;

// The HTML 4 names of U+00A0 .. U+00FF, in code order.
constexpr const char* Latin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Windows-1252 meanings of 130 .. 159; 0 where a code keeps its value.
constexpr char16_t Cp1252High[30] = {
    0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,  // 130-139
    0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,  // 140-149
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 150-159
};

struct TNamedChar {
    char32_t code;
    const char* name;
};
constexpr TNamedChar NamedPunctuation[] = {
    {0x2013, "ndash"}, {0x2014, "mdash"},  {0x2018, "lsquo"},  {0x2019, "rsquo"}, {0x201C, "ldquo"},
    {0x201D, "rdquo"}, {0x2020, "dagger"}, {0x2021, "Dagger"}, {0x20AC, "euro"},
};

QByteArray Utf8Of(char32_t code)
{
    // fromUcs4 makes a surrogate pair of a code above U+FFFF, so toUtf8 yields one four-byte
    // sequence.
    return QString::fromUcs4(&code, 1).toUtf8();
}

QByteArray Reference(char32_t code, bool hexadecimal)
{
    // toUpper acts on the digits alone: the "x" must stay lower case, as XML accepts no "&#X".
    // U+00AD gives "&#xAD;" or "&#173;".
    return hexadecimal ? "&#x" + QByteArray::number(uint32_t(code), 16).toUpper() + ';'
                       : "&#" + QByteArray::number(uint32_t(code)) + ';';
}

bool IsDroppedControl(char32_t code)
{
    // 9, 10 and 13 are left out of the ranges, so tabs and line ends survive.
    return code <= 8 || code == 11 || code == 12 || (code >= 14 && code <= 31);
}

// Code points XML cannot hold, not even as a reference: the surrogates,
// U+FFFE and U+FFFF, and what lies beyond Unicode.
bool IsNoXmlChar(char32_t code)
{
    return (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
}

QByteArray MarkupEscape(char32_t code)
{
    // The quotation mark is escaped too, so the result can stand inside a quoted attribute value.
    // An empty result means that the character needs no escape.
    switch (code) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return {};
    }
}

QByteArray WithoutEntities(char32_t code, const TSgmlPrefs& prefs)
{
    if (code < 128)
        return QByteArray(1, char(code));
    // The lower bound keeps the index from going negative. Code 150 becomes U+2013; 141 has a 0 in
    // the table and keeps its value.
    if (code >= 130 && code <= 159 && Cp1252High[code - 130] != 0)
        code = Cp1252High[code - 130];
    else if (code == 183 && !prefs.KeepMiddleDot)
        code = 0x2219;
    return NumericCharRef(code, prefs);
}

QByteArray WithEntities(char32_t code, const TSgmlPrefs& prefs)
{
    // The table starts at U+00A0, so 228 reads index 68, "auml". Code 184 is excepted and falls
    // through to NumericCharRef.
    if (code >= 160 && code <= 255 && code != 184)
        return QByteArray("&") + Latin1Entities[code - 160] + ';';
    if (code < 128)
        return QByteArray(1, char(code));
    // Only this route flattens these spaces to a blank; WithoutEntities passes the same codes on
    // to NumericCharRef.
    if (code >= 0x2002 && code <= 0x200B)
        return " ";
    for (const TNamedChar& c : NamedPunctuation)
        if (c.code == code)
            return QByteArray("&") + c.name + ';';
    return NumericCharRef(code, prefs);
}

// What a caret code stands for; next is the character after the code
// letter (0 at the end). Every letter is consumed with its caret.
QByteArray CaretCode(char32_t letter, char32_t next, bool named, const TSgmlPrefs& prefs)
{
    // Letters without a case give nothing, so an unknown caret code vanishes from the output
    // together with its letter.
    switch (letter) {
    case '-': return CharToSgml(SoftHyphen, named, prefs);
    case '.':
    case '_': return CharToSgml(NoBreakSpace, named, prefs);
    case '+': return "-";
    case '/': return "\\";
    case '[': return "{";
    case ']': return "}";
    case EscapedCaretLetter: return "^";
    case '*':
        // "^*." is one full stop, written by the '.' that follows.
        if (next == '.')
            return {};
        return ".";
    default: return {};
    }
}

}  // namespace

QByteArray NumericCharRef(char32_t code, const TSgmlPrefs& prefs)
{
    // The replacement comes before the choice of encoding, so that U+FFFD itself is written raw or
    // as a reference, as XMLUTF8 asks.
    if (IsNoXmlChar(code))
        code = 0xFFFD;
    if (code < 128)
        return QByteArray(1, char(code));
    // These two are hard to tell from a blank or a hyphen in raw text. With XMLUTF8 0 or 1 they
    // are decimal, "&#160;", with 2 hexadecimal, "&#xA0;".
    if (code == NoBreakSpace || code == SoftHyphen)
        return Reference(code, prefs.XMLUTF8 == 2);
    switch (prefs.XMLUTF8) {
    case 0: return Utf8Of(code);
    case 1: return Reference(code, false);
    default: return Reference(code, true);
    }
}

QByteArray CharToSgml(char32_t code, bool named, const TSgmlPrefs& prefs)
{
    // The order matters: both routes below write codes under 128 unchanged, so controls and markup
    // characters must be dealt with before them.
    if (IsDroppedControl(code))
        return {};
    if (const QByteArray escaped = MarkupEscape(code); !escaped.isEmpty())
        return escaped;
    if (!named || prefs.HTMLNoNamedEntities)
        return WithoutEntities(code, prefs);
    return WithEntities(code, prefs);
}

QByteArray MarkupToSgml(const QByteArray& markup, bool named, const TSgmlPrefs& prefs)
{
    // Working on code points keeps a character beyond U+FFFF in one piece, so it gives one
    // reference and not two surrogates.
    const QList<uint> codes = QString::fromUtf8(markup).toUcs4();
    QByteArray out;
    out.reserve(markup.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (c == char32_t(GroupSeparator))
            continue;
        if (c != '^') {
            out += CharToSgml(c, named, prefs);
            continue;
        }
        if (i + 1 >= codes.size())
            break;  // a caret without its letter shows nothing
        // The letter is consumed here, while next is only looked at. For "^*." CaretCode returns
        // nothing and the following round writes the stop; "^*a" gives ".a".
        const char32_t letter = codes[++i];
        const char32_t next = i + 1 < codes.size() ? codes[i + 1] : 0;
        out += CaretCode(letter, next, named, prefs);
    }
    return out;
}

QByteArray WideToSgml(const QString& text, bool named, const TSgmlPrefs& prefs)
{
    return MarkupToSgml(StrToMarkup(text, false), named, prefs);
}

QByteArray AnsiToSgml(const QByteArray& text, bool named, const TSgmlPrefs& prefs)
{
    QByteArray out;
    out.reserve(text.size());
    // Going through uint8_t matters where char is signed: byte 0xE4 would otherwise widen to a
    // huge code instead of 228.
    for (const char b : text)
        if (b != GroupSeparator)
            out += CharToSgml(char32_t(uint8_t(b)), named, prefs);
    return out;
}

QByteArray PathToSgml(const QString& path, const TSgmlPrefs& prefs)
{
    QString forward = path;
    forward.replace(u'\\', u'/');
    return WideToSgml(forward, false, prefs);
}
