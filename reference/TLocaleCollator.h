#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct UCollator;

// The "System locale" sort mechanism: the ICU collator of one language of
// the language table. Its keys compare byte-wise as ICU orders the texts;
// they hold no zero byte.
class TLocaleCollator {
public:
    // None when ICU cannot collate the language.
    static std::unique_ptr<TLocaleCollator> Open(int32_t LanguageID);
    ~TLocaleCollator();
    TLocaleCollator(const TLocaleCollator&) = delete;
    TLocaleCollator& operator=(const TLocaleCollator&) = delete;

    // Empty when ICU gives no key.
    QByteArray SortKey(const QString& Text) const;

    // ICU's locale of a language id ("de_DE", "es_ES@collation=traditional");
    // empty when there is none.
    static QByteArray IcuLocale(int32_t LanguageID);
    // ICU has collation rules of the language's own (not only the root's).
    static bool CanCollate(int32_t LanguageID);

    // The languages of the language table that ICU can collate, with ICU's
    // names for them in the user's language, ordered by name.
    struct TLanguage {
        QString Name;
        int32_t ID;
    };
    static std::vector<TLanguage> Languages();
    // The user's language (the system locale) as a language id; US English
    // when the table has no id for it.
    static int32_t UserDefaultLanguage();

private:
    explicit TLocaleCollator(UCollator* collator) : FCollator(collator) {}
    UCollator* FCollator;  // owned
};
