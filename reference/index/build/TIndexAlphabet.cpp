/*
 * Decides, entry by entry, when an index in key order needs a new letter heading and what text it
 * carries. NewHeading turns the entry into a key and hands it to AlphabetHeading or PlainHeading,
 * which compare it with FCurrent, the heading last given. That state carries over between calls
 * and the alphabet search only runs forward from it, so entries must come in sorted order and each
 * index needs its own object.
 */
#include "reference/index/build/TIndexAlphabet.h"

#include "core/tables/TLanguageArray.h"
#include "core/text/CaseMapping.h"

#include <QList>
#include <unicode/uchar.h>

namespace {

QString IndexLetterText(const std::vector<char32_t>& Letter)
{
    return QString::fromUcs4(Letter.data(), qsizetype(Letter.size()));
}

}  // namespace

TIndexAlphabet::TIndexAlphabet(int32_t Language, const TLanguageArray& Letters)
    : FLanguage(Language), FLetters(Letters)
{
}

bool TIndexAlphabet::CountsAsLetter(char32_t c)
{
    if (u_isUWhiteSpace(UChar32(c)))
        return false;
    const int8_t type = u_charType(UChar32(c));
    if (type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK
        || type == U_MODIFIER_LETTER)
        return false;
    return !u_hasBinaryProperty(UChar32(c), UCHAR_DIACRITIC);
}

std::vector<char32_t> TIndexAlphabet::Key(const QString& Entry) const
{
    // Decomposing parts base letters from their marks: "Ärger" becomes a, U+0308, r, g, e, r, so
    // the letter "a" matches on the first code point.
    const QList<uint> ucs = LowerCaseLang(Entry, FLanguage).normalized(QString::NormalizationForm_KD).toUcs4();
    return std::vector<char32_t>(ucs.begin(), ucs.end());
}

// The letter's code points follow one another in the key; code points that
// are no letters are passed over where they do not match, and a key that
// ends first still matches.
bool TIndexAlphabet::Matches(int32_t Letter, const std::vector<char32_t>& Key) const
{
    const TLanguageArray::TLetter letter = FLetters.GetLetter(Letter);
    if (letter.empty())
        return false;
    size_t k = 0;
    for (size_t j = 0; j < letter.size();) {
        if (k >= Key.size())
            return true;
        if (Key[k] == letter[j]) {
            ++k;
            ++j;
        } else if (!CountsAsLetter(Key[k])) {
            ++k;
        } else {
            return false;
        }
    }
    return true;
}

// From the current letter on, while none matched or the one matched is
// shorter than the longest letter; the last match of that stretch.
int32_t TIndexAlphabet::Search(const std::vector<char32_t>& Key) const
{
    const int32_t longest = FLetters.GetMaxLetterLength();
    int32_t found = -1;
    // A match does not end the search while a longer letter may follow. With "s" at 20, "sch" at
    // 21 and 3 as the greatest length, the key "schule" first finds 20, then 21, and stops there.
    for (int32_t i = std::max(FCurrent, 0); i < FLetters.GetLetterCount(); ++i) {
        if (found >= 0 && int32_t(FLetters.GetLetter(found).size()) >= longest)
            break;
        if (Matches(i, Key))
            found = i;
    }
    return found;
}

bool TIndexAlphabet::AlphabetHeading(const std::vector<char32_t>& Key, QString& Heading)
{
    if (FEnded || FCurrent == FLetters.GetLetterCount() - 1)
        return false;
    // Only a current letter of full length can be kept without a search; after a shorter one, such
    // as "s", a later entry may need "sch".
    const bool keep = FCurrent >= 0 && Matches(FCurrent, Key)
        && int32_t(FLetters.GetLetter(FCurrent).size()) >= FLetters.GetMaxLetterLength();
    if (keep)
        return false;
    const int32_t found = Search(Key);
    if (found < 0) {
        FEnded = true;
        Heading.clear();
        return true;
    }
    if (found == FCurrent)
        return false;
    FCurrent = found;
    Heading = IndexLetterText(FLetters.GetLetter(found));
    return true;
}

bool TIndexAlphabet::PlainHeading(const std::vector<char32_t>& Key, QString& Heading)
{
    if (Key.empty())
        return false;
    // Used when no code point of the key counts as a letter.
    char32_t first = Key.back();
    for (const char32_t c : Key)
        if (CountsAsLetter(c)) {
            first = c;
            break;
        }
    if (int32_t(first) == FCurrent)
        return false;
    FCurrent = int32_t(first);
    Heading = QString::fromUcs4(&first, 1);
    return true;
}

bool TIndexAlphabet::NewHeading(const QString& Entry, QString& Heading)
{
    if (Entry.isEmpty())
        return false;
    const std::vector<char32_t> key = Key(Entry);
    if (FLetters.GetMaxLetterLength() >= 1)
        return AlphabetHeading(key, Heading);
    return PlainHeading(key, Heading);
}
