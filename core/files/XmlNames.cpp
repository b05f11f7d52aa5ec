#include "core/files/XmlNames.h"

#include "core/text/UnicodeText.h"
#include "platform/TAppContext.h"

#include <QList>

namespace {

struct TXmlOutputState {
    int32_t FPreference = 0;
};

bool IsLetter(uint32_t cp)
{
    switch (GeneralCategory(cp)) {
    case TUnicodeCategory::Lu: case TUnicodeCategory::Ll: case TUnicodeCategory::Lt:
    case TUnicodeCategory::Lm: case TUnicodeCategory::Lo:
        return true;
    default:
        return false;
    }
}

struct TRange {
    uint32_t first, last;
};

// The characters XML allows to begin a name with, and those it allows later
// on as well. A few letters lie outside them (U+00AA, U+00B5, U+00BA): a
// letter is kept only where XML allows it, so that the result is a name.
constexpr TRange XmlNameStart[] = {
    {':', ':'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x2FF},
    {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr TRange XmlNameMore[] = {
    {'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
};

template <size_t N>
bool InRanges(const TRange (&ranges)[N], uint32_t cp)
{
    for (const TRange& r : ranges) {
        if (cp >= r.first && cp <= r.last)
            return true;
    }
    return false;
}

bool IsNameStart(uint32_t cp)
{
    return (IsLetter(cp) || cp == ':' || cp == '_') && InRanges(XmlNameStart, cp);
}

bool IsNameChar(uint32_t cp)
{
    const bool allowed = IsLetter(cp) || GeneralCategory(cp) == TUnicodeCategory::Nd || cp == '-' || cp == '.' ||
                         cp == ':' || cp == '_' || cp == 0xB7;
    return allowed && (InRanges(XmlNameStart, cp) || InRanges(XmlNameMore, cp));
}

}  // namespace

int32_t& XmlOutputPreference()
{
    return TAppContext::Current().Global<TXmlOutputState>().FPreference;
}

// A code page's bytes 127 and up cannot stand in a name; a character the
// code page lacks would come out as "?", which cannot either. Both become
// "_", one per character, so the name is plain ASCII.
QByteArray MakeXMLName(const QString& s)
{
    QList<uint> codes = s.toUcs4();  // a lone surrogate as U+FFFD
    const bool asciiOnly = XmlOutputPreference() != 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        uint& cp = codes[i];
        if (!(i == 0 ? IsNameStart(cp) : IsNameChar(cp)) || (asciiOnly && cp >= 127))
            cp = '_';
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size()).toUtf8();
}
