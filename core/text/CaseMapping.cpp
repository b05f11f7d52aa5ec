/*
 * Converts text to lower, upper or title case by handing UTF-16 buffers to ICU, with the Turkish i
 * rules applied first where the root locale does the mapping. The functions for one character test
 * the Turkish cases and then go through MapCodePoint, while LowerCaseLang and UpperCaseLang give
 * MapCase the whole string, so that context counts there. Both routes meet in MapCase, which
 * provides the buffer, calls CallIcu and turns an ICU failure into an exception. No state is kept
 * between calls.
 */
#include "core/text/CaseMapping.h"

#include "platform/Errors.h"

#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/uloc.h>

#include <optional>
#include <string>

namespace {

constexpr int32_t Turkish = 1055;
constexpr char16_t CapitalIWithDot = 0x0130;
constexpr char16_t SmallDotlessI = 0x0131;
constexpr const char* RootLocale = "";

enum class TCase { Lower, Upper, Title };

// The return value is the length the full result needs, even when out is too small for it; MapCase
// relies on this for its second try. The size of out is the capacity given to ICU, so out must be
// sized before the call.
int32_t CallIcu(TCase kind, const char* locale, const QString& s, QString& out, UErrorCode& error)
{
    const auto* src = reinterpret_cast<const char16_t*>(s.constData());
    auto* dest = reinterpret_cast<char16_t*>(out.data());
    const auto srcLength = int32_t(s.size());
    const auto capacity = int32_t(out.size());
    switch (kind) {
    case TCase::Lower:
        return icu::CaseMap::toLower(locale, 0, src, srcLength, dest, capacity, nullptr, error);
    case TCase::Upper:
        return icu::CaseMap::toUpper(locale, 0, src, srcLength, dest, capacity, nullptr, error);
    case TCase::Title:
        // The whole text is one title unit starting at its first character,
        // so one character gets its own title-case mapping and no word-break
        // data is needed.
        return icu::CaseMap::toTitle(locale, U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT,
            nullptr, src, srcLength, dest, capacity, nullptr, error);
    }
    return 0;
}

QString MapCase(const QString& s, TCase kind, const char* locale)
{
    if (s.isEmpty())
        return s;
    // The spare units let ordinary growth fit at the first try: U+00DF in upper case gets a buffer
    // of 9 units and needs 2 for "SS".
    QString out(s.size() + 8, QChar(0));
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = CallIcu(kind, locale, s, out, error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        // ICU functions return at once when the error passed in is already a failure, so without
        // this reset the second call would do nothing.
        error = U_ZERO_ERROR;
        length = CallIcu(kind, locale, s, out, error);
    }
    if (U_FAILURE(error))
        throw EQrxError(std::string("ICU case mapping failed: ") + u_errorName(error));
    out.resize(length);
    return out;
}

bool IsScalarValue(uint32_t cp)
{
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Mapping one code point in the root locale has no context, so this is the
// database's full mapping of that code point.
QString MapCodePoint(uint32_t cp, TCase kind)
{
    if (!IsScalarValue(cp))
        return Ucs4ToStr(cp);
    return MapCase(Ucs4ToStr(cp), kind, RootLocale);
}

// The ICU locale of a Windows language id; the root locale for the system's
// own (negative) ids; none when ICU does not know the id.
std::optional<std::string> IcuLocaleOf(int32_t lang)
{
    if (lang < 0)
        return std::string(RootLocale);
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(uint32_t(lang), name, int32_t(sizeof name), &error);
    if (U_FAILURE(error) || error == U_STRING_NOT_TERMINATED_WARNING || length <= 0)
        return std::nullopt;
    return std::string(name, size_t(length));
}

}  // namespace

void Ucs4ArrayToLower(TUCS4Array& codes)
{
    TUCS4Array result;
    result.reserve(codes.size());
    for (const uint32_t cp : codes) {
        // A surrogate or a value above U+10FFFF is kept as a number, without the trip through
        // UTF-16 that the other elements make.
        if (!IsScalarValue(cp)) {
            result.push_back(cp);
            continue;
        }
        // One element may give several: U+0130 becomes "i" and U+0307. That is why the result is
        // built in a second array instead of over codes.
        const TUCS4Array lower = StrToUcs4Array(MapCodePoint(cp, TCase::Lower));
        result.insert(result.end(), lower.begin(), lower.end());
    }
    codes = std::move(result);
}

QString LowerCaseFull(const QString& s)
{
    TUCS4Array codes = StrToUcs4Array(s);
    Ucs4ArrayToLower(codes);
    return Ucs4ArrayToStr(codes);
}

QString LowerCharLang(uint32_t cp, int32_t lang)
{
    if (lang == Turkish && cp == 'I')
        return QString(QChar(SmallDotlessI));
    // The root mapping would give "i" followed by the combining dot U+0307.
    if (lang == Turkish && cp == CapitalIWithDot)
        return QStringLiteral("i");
    if (cp == 'I')
        return QStringLiteral("i");
    return MapCodePoint(cp, TCase::Lower);
}

QString LowerCaseLang(const QString& s, int32_t lang)
{
    QString text = s;
    // This has to come before MapCase, whose root mapping would turn "I" into a dotted "i".
    if (lang == Turkish) {
        text.replace(u'I', QChar(SmallDotlessI));
        text.replace(QChar(CapitalIWithDot), u'i');
    }
    return MapCase(text, TCase::Lower, RootLocale);
}

QString UpperCharLang(uint32_t cp, int32_t lang)
{
    // U+0131 needs no case of its own, because its root upper-case mapping is already "I".
    if (lang == Turkish && cp == 'i')
        return QString(QChar(CapitalIWithDot));
    return MapCodePoint(cp, TCase::Upper);
}

QString UpperCaseLang(const QString& s, int32_t lang)
{
    if (const std::optional<std::string> locale = IcuLocaleOf(lang))
        return MapCase(s, TCase::Upper, locale->c_str());
    QString text = s;
    if (lang == Turkish) {
        text.replace(u'i', QChar(CapitalIWithDot));
        text.replace(QChar(SmallDotlessI), u'I');
    }
    return MapCase(text, TCase::Upper, RootLocale);
}

QString TitleCharLang(uint32_t cp, int32_t lang)
{
    if (lang == Turkish && cp == 'i')
        return QString(QChar(CapitalIWithDot));
    // Title case can differ from upper case: U+01C6 gives U+01C5 here but U+01C4 in UpperCharLang.
    return MapCodePoint(cp, TCase::Title);
}
