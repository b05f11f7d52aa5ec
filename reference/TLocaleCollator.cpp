/*
 * Maps the program's language ids to ICU locales, opens an ICU collator for one of them and makes
 * its sort keys. Open and Languages both go through CanCollate, which takes the locale from
 * IcuLocale and looks up its language part in a set that is built once and then shared. An opened
 * object owns its collator handle until the destructor closes it, which is why the class cannot be
 * copied.
 */
#include "reference/TLocaleCollator.h"

#include "core/tables/TLanguageArray.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <set>
#include <string>
#include <unicode/locid.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace {

constexpr int32_t LocaleCapacity = 157;  // ULOC_FULLNAME_CAPACITY
constexpr int32_t EnglishUS = 1033;

// The languages ICU has collation data of its own for.
const std::set<std::string>& CollatableLanguages()
{
    // Built on the first call and kept for the program's run. Regional locales collapse to their
    // bare language, so "de" and "de_AT" give one entry. The status is fresh in each round because
    // ICU functions do nothing when handed a status that already holds a failure.
    static const std::set<std::string> languages = [] {
        std::set<std::string> result;
        const int32_t count = ucol_countAvailable();
        for (int32_t i = 0; i < count; ++i) {
            char language[LocaleCapacity] = {};
            UErrorCode status = U_ZERO_ERROR;
            uloc_getLanguage(ucol_getAvailable(i), language, LocaleCapacity - 1, &status);
            if (U_SUCCESS(status) && language[0] != 0)
                result.insert(language);
        }
        return result;
    }();
    return languages;
}

QString UserLocaleName()
{
    return QLocale::system().name();
}

}  // namespace

QByteArray TLocaleCollator::IcuLocale(int32_t LanguageID)
{
    // ICU's own mapping of the id comes first, and the language table's name is the fallback.
    // U_SUCCESS lets warnings pass, so a name that filled the buffer without its terminating zero
    // has to be refused separately.
    if (LanguageID > 0) {
        char locale[LocaleCapacity] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_getLocaleForLCID(uint32_t(LanguageID), locale, LocaleCapacity - 1, &status);
        if (U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING && locale[0] != 0)
            return QByteArray(locale);
    }
    QByteArray iso = TLanguageArray::GetISO639Locale(LanguageID);
    return iso.replace('-', '_');
}

bool TLocaleCollator::CanCollate(int32_t LanguageID)
{
    const QByteArray locale = IcuLocale(LanguageID);
    if (locale.isEmpty())
        return false;
    char language[LocaleCapacity] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.constData(), language, LocaleCapacity - 1, &status);
    return U_SUCCESS(status) && CollatableLanguages().count(language) > 0;
}

std::unique_ptr<TLocaleCollator> TLocaleCollator::Open(int32_t LanguageID)
{
    // This check must come before ucol_open, which does not fail for a language without rules of
    // its own but falls back to the root collation.
    if (!CanCollate(LanguageID))
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(IcuLocale(LanguageID).constData(), &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return std::unique_ptr<TLocaleCollator>(new TLocaleCollator(collator));
}

TLocaleCollator::~TLocaleCollator()
{
    ucol_close(FCollator);
}

QByteArray TLocaleCollator::SortKey(const QString& Text) const
{
    const UChar* text = reinterpret_cast<const UChar*>(Text.utf16());
    const int32_t length = int32_t(Text.size());
    QByteArray key(64, '\0');
    for (;;) {
        // ICU returns the full length, terminating zero included, even when the buffer is too
        // small. A key needing 90 bytes fails the first round with 64, is made again in a buffer
        // of 90 and is returned with 89.
        const int32_t needed =
            ucol_getSortKey(FCollator, text, length, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        if (needed <= 0)
            return {};
        if (needed <= key.size()) {
            key.truncate(needed - 1);  // without its terminating zero
            return key;
        }
        key.resize(needed);
    }
}

std::vector<TLocaleCollator::TLanguage> TLocaleCollator::Languages()
{
    const icu::Locale user(UserLocaleName().toLatin1().constData());
    std::vector<TLanguage> result;
    TLanguageArray& table = LanguageArray();
    for (int32_t row = 0; row < table.Count(); ++row) {
        const int32_t id = table.GetID(row);
        if (id <= 0 || !CanCollate(id))
            continue;
        // Rows that repeat an id give one entry, that of the first row.
        if (std::any_of(result.begin(), result.end(), [&](const TLanguage& l) { return l.ID == id; }))
            continue;
        icu::UnicodeString name;
        icu::Locale(IcuLocale(id).constData()).getDisplayName(user, name);
        result.push_back({QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length()), id});
    }
    QCollator byName(QLocale::system());
    // Compared under the system locale's rules, not by code point; equal names keep their table
    // order.
    std::stable_sort(result.begin(), result.end(),
                     [&](const TLanguage& a, const TLanguage& b) { return byName.compare(a.Name, b.Name) < 0; });
    return result;
}

int32_t TLocaleCollator::UserDefaultLanguage()
{
    QString name = UserLocaleName();
    const int32_t id = TLanguageArray::FromISO639(name.replace(u'_', u'-').toLatin1());
    return id > 0 ? id : EnglishUS;
}
