/*
 * Turns a text into a byte key, part by part between colons. Each part passes through the sort
 * list, the regular expressions and number expansion, in that order, before the chosen mechanism
 * makes the key, so later steps see the text as earlier ones left it. The setters must have run
 * before the first key, and all keys to be compared need the same settings.
 */
#include "reference/TSortKeyMaker.h"

#include "core/numbers/NumericSortKeys.h"
#include "core/search/RegEx.h"
#include "core/search/RegExNormalisation.h"
#include "reference/TCollate.h"
#include "reference/TLocaleCollator.h"

TSortKeyMaker::TSortKeyMaker() = default;
TSortKeyMaker::~TSortKeyMaker() = default;

void TSortKeyMaker::SetLocale(std::unique_ptr<TLocaleCollator> Locale)
{
    FLocale = std::move(Locale);
}

void TSortKeyMaker::SetCollate(std::unique_ptr<TCollate> Collate)
{
    FCollate = std::move(Collate);
}

void TSortKeyMaker::SetRegEx(std::unique_ptr<TRegExNormalisation> RegEx)
{
    FRegEx = std::move(RegEx);
}

QByteArray TSortKeyMaker::SortKey(const QString& Text, bool Binary)
{
    QByteArray result;
    qsizetype start = 0;
    // "a:b" gives the key of "a", a blank, the key of "b", a blank. A colon at the very end adds
    // no part, two in a row add an empty one, and an empty text gives an empty key.
    while (start < Text.size()) {
        qsizetype colon = Text.indexOf(u':', start);
        if (colon < 0)
            colon = Text.size();
        result += PartKey(Text.mid(start, colon - start), Binary);
        result += ' ';
        start = colon + 1;
    }
    return result;
}

QByteArray TSortKeyMaker::PartKey(QString T, bool Binary)
{
    T = FSortList.Apply(T);
    if (FRegEx) {
        try {
            T = FRegEx->Normalise(T, QString(), QString());
        } catch (const ERegExTooComplex&) {
            // A runaway pattern of the user's list leaves this text as it was.
        }
    }
    if (FExpandNumbers >= 2)
        NumbersToSortKeys(T, FExpandNumbers);
    QByteArray key;
    if (FMechanism == TSortMechanism::Locale && FLocale)
        key = FLocale->SortKey(T);
    else if (FMechanism == TSortMechanism::Unicode && FCollate)
        key = FCollate->GetSortString(T);
    // Reached for the ordinary mechanism, for a mechanism whose working object was not set, and
    // for a text that got no key from it. Such a key is neither spelled nor brought to the fixed
    // size, even with Binary.
    if (key.isEmpty())
        return OrdinaryKey(T);
    if (!Binary)
        return Spelled(key);
    key.resize(FKeySize + 2, '\0');
    return key;
}

QByteArray TSortKeyMaker::OrdinaryKey(const QString& T)
{
    // UTF-8, whose bytes order as the code points: the 8-bit code page once
    // used here turned every Greek, Hebrew or Cyrillic letter into "?".
    QByteArray key = T.toUtf8();
    key += ' ';
    for (const QChar c : T)
        key += c.category() == QChar::Letter_Uppercase ? '2' : '1';
    return key;
}

QByteArray TSortKeyMaker::Spelled(const QByteArray& Key)
{
    QByteArray result;
    result.reserve(Key.size() * 2);
    for (const char c : Key) {
        const uint8_t b = uint8_t(c);
        if (b == 0)
            break;
        // The byte 0x2B becomes "CL". The high half comes first, so the letters compare as the
        // bytes did, and all of them lie above the blank that ends a part.
        result += char('A' + (b >> 4));
        result += char('A' + (b & 15));
    }
    return result;
}
