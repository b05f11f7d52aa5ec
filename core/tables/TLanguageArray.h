#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// The program's one table of languages (LanguageRows) with what belongs to a
// language: names, ISO 639 codes, OpenType language-system tags, quotation
// style, apostrophe, punctuation spacing, whether it is hyphenated, and the
// sort alphabet of the language last set. Ids are Windows language ids where
// Windows has one, negative ids of the program's own otherwise. The sort
// alphabet is the only state; everything else is constant.
class TLanguageArray {
public:
    using TLetter = std::vector<char32_t>;  // code points, compatibility-decomposed

    int32_t Count() const;
    int32_t GetID(int32_t row) const;            // 0 for a row out of range
    int32_t GetIDFromName(QStringView name) const;  // 0 when no row has it
    QString GetName(int32_t id) const;

    static int32_t Remap(int32_t id);
    static int32_t GetFallBack1(int32_t id);
    static int32_t GetFallBack2(int32_t id);

    static QByteArray GetISO639Simple(int32_t id);
    static QByteArray GetISO639Locale(int32_t id);
    static int32_t FromISO639(const QByteArray& name);

    static uint32_t GetTagLangSys(int32_t id);  // first character in the low byte
    static int32_t GetQuote(int32_t id);        // a row of QuoteStyles
    static char16_t GetApostrophe(int32_t id);
    static QString Character(int32_t id, char16_t c);
    static bool GetNotHyphenated(int32_t id);

    void SetAlphabet(int32_t id);
    void SetAlphabet(const QString& letters);
    TLetter GetLetter(int32_t i) const;  // empty when i is out of range
    int32_t GetLetterCount() const { return int32_t(FAlphabet.size()); }
    int32_t GetMaxLetterLength() const { return FMaxLetterLength; }
    int32_t AlphabetID() const { return FAlphabetID; }

private:
    int32_t FAlphabetID = -1;  // -1: none, or one set from a text
    std::vector<TLetter> FAlphabet;
    int32_t FMaxLetterLength = 0;  // code points
};

// The program-wide instance, owned by the application context.
TLanguageArray& LanguageArray();
