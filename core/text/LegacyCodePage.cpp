/*
 * Converts between Unicode and 8-bit text with ICU converters named by two preferences, the legacy
 * and the OEM code page. The preferences live in the current application context, and the getters
 * answer with the defaults when there is none. Each conversion reads the name and opens its own
 * converter, so a changed preference takes effect at the next call. Both decoding functions share
 * LegacyDecodeWith; encoding is done for the legacy code page alone.
 */
#include "core/text/LegacyCodePage.h"

#include "platform/TAppContext.h"

#include <memory>
#include <unicode/ucnv.h>

namespace {

const char* const DefaultCodePage = "windows-1252";

const char* const DefaultOemCodePage = "ibm-437";

struct TLegacyCodePagePreference {
    QByteArray FName = DefaultCodePage;
};

// A type of its own, though it has the same layout as the legacy one, because Global is asked for
// a preference by type.
struct TOemCodePagePreference {
    QByteArray FName = DefaultOemCodePage;
};

struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// The default argument is evaluated at each call, so it follows the preference. The result is null
// when ICU cannot open the name, and callers must test for that.
TConverter OpenConverter(const QByteArray& name = LegacyCodePage())
{
    UErrorCode status = U_ZERO_ERROR;
    TConverter converter(ucnv_open(name.constData(), &status));
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

QString LegacyDecodeWith(const QByteArray& name, const QByteArray& bytes)
{
    const TConverter converter = OpenConverter(name);
    if (!converter)
        return QString::fromLatin1(bytes);
    // A byte gives at most a surrogate pair.
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    // A failed conversion gives an empty string, not a partly filled buffer; a successful one
    // loses the unused end.
    text.truncate(U_SUCCESS(status) ? length : 0);
    return text;
}

}  // namespace

QByteArray LegacyCodePage()
{
    if (!TAppContext::Exists())
        return DefaultCodePage;
    return TAppContext::Current().Global<TLegacyCodePagePreference>().FName;
}

// The name is stored without being tried; one that ICU cannot open shows only later, when
// conversions fall back to Latin-1. Unlike the getter, this does not test for a context first, so
// call it once one exists.
void SetLegacyCodePage(const QByteArray& converterName)
{
    TAppContext::Current().Global<TLegacyCodePagePreference>().FName = converterName;
}

// A code page ICU does not know falls back to Latin-1, which keeps every
// byte below 256 as it is.
QByteArray ToLegacyCodePage(const QString& text)
{
    const TConverter converter = OpenConverter();
    if (!converter)
        return text.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    // Room for the widest sequence of a multi-byte code page too.
    QByteArray bytes((text.size() + 10) * qsizetype(ucnv_getMaxCharSize(converter.get())), Qt::Uninitialized);
    // A failure to set the substitute must not carry over: ucnv_fromUChars would return at once
    // and the result would be empty.
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
                                           reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
                                           &status);
    bytes.truncate(U_SUCCESS(status) ? length : 0);
    return bytes;
}

QString FromLegacyCodePage(const QByteArray& bytes)
{
    return LegacyDecodeWith(LegacyCodePage(), bytes);
}

QByteArray OemCodePage()
{
    if (!TAppContext::Exists())
        return DefaultOemCodePage;
    return TAppContext::Current().Global<TOemCodePagePreference>().FName;
}

void SetOemCodePage(const QByteArray& converterName)
{
    TAppContext::Current().Global<TOemCodePagePreference>().FName = converterName;
}

QString FromOemCodePage(const QByteArray& bytes)
{
    return LegacyDecodeWith(OemCodePage(), bytes);
}
