/*
 * Answers questions about single Unicode code points through ICU, and edits code point arrays and
 * strings on top of those answers. The range check keeps values above U+10FFFF away from ICU: they
 * count as unassigned, are no white space and have no decomposition. Array decomposition and base
 * characters share one NFKD lookup, while word splitting rests on the category and white space
 * tests. No state is kept between calls.
 */
#include "core/text/UnicodeText.h"

#include "platform/Errors.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

bool IsInUnicode(uint32_t cp)
{
    return cp <= 0x10FFFF;
}

// The full compatibility decomposition of cp; false when it has none.
bool Decomposition(uint32_t cp, icu::UnicodeString& result)
{
    if (!IsInUnicode(cp))
        return false;
    UErrorCode error = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be deleted.
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(error);
    if (U_FAILURE(error))
        throw EQrxError("ICU compatibility decomposition is unavailable");
    return nfkd->getDecomposition(UChar32(cp), result);
}

}  // namespace

TUnicodeCategory GeneralCategory(uint32_t cp)
{
    using enum TUnicodeCategory;
    if (!IsInUnicode(cp))
        return Cn;
    switch (u_charType(UChar32(cp))) {
    case U_UPPERCASE_LETTER: return Lu;
    case U_LOWERCASE_LETTER: return Ll;
    case U_TITLECASE_LETTER: return Lt;
    case U_MODIFIER_LETTER: return Lm;
    case U_OTHER_LETTER: return Lo;
    case U_NON_SPACING_MARK: return Mn;
    case U_COMBINING_SPACING_MARK: return Mc;
    case U_ENCLOSING_MARK: return Me;
    case U_DECIMAL_DIGIT_NUMBER: return Nd;
    case U_LETTER_NUMBER: return Nl;
    case U_OTHER_NUMBER: return No;
    case U_CONNECTOR_PUNCTUATION: return Pc;
    case U_DASH_PUNCTUATION: return Pd;
    case U_START_PUNCTUATION: return Ps;
    case U_END_PUNCTUATION: return Pe;
    case U_INITIAL_PUNCTUATION: return Pi;
    case U_FINAL_PUNCTUATION: return Pf;
    case U_OTHER_PUNCTUATION: return Po;
    case U_MATH_SYMBOL: return Sm;
    case U_CURRENCY_SYMBOL: return Sc;
    case U_MODIFIER_SYMBOL: return Sk;
    case U_OTHER_SYMBOL: return So;
    case U_SPACE_SEPARATOR: return Zs;
    case U_LINE_SEPARATOR: return Zl;
    case U_PARAGRAPH_SEPARATOR: return Zp;
    case U_CONTROL_CHAR: return Cc;
    case U_FORMAT_CHAR: return Cf;
    case U_SURROGATE: return Cs;
    case U_PRIVATE_USE_CHAR: return Co;
    // Takes in U_UNASSIGNED as well.
    default: return Cn;
    }
}

bool IsUnicodeWhiteSpace(uint32_t cp)
{
    if (!IsInUnicode(cp))
        return false;
    if (GeneralCategory(cp) == TUnicodeCategory::Zs)
        return true;
    // Tab is no Zs character but passes as a segment separator. CR and LF are paragraph separators
    // in bidi terms and give false here.
    const UCharDirection direction = u_charDirection(UChar32(cp));
    return direction == U_SEGMENT_SEPARATOR || direction == U_WHITE_SPACE_NEUTRAL;
}

uint32_t NormalizeSpecialChar(uint32_t cp)
{
    switch (cp) {
    case 0x2000: return 0x2002;
    case 0x2001: return 0x2003;
    case 0x2011: return '-';
    case 0x2028: return '\r';
    case 0x2029: return '\n';
    case 0x202F: return 0x2005;
    default: return cp;
    }
}

void Ucs4ArrayDecompose(TUCS4Array& codes)
{
    // Built apart from codes because one entry can become several: U+FB01 turns into 'f' and 'i'.
    TUCS4Array result;
    result.reserve(codes.size());
    icu::UnicodeString decomposition;
    for (const uint32_t cp : codes) {
        if (!Decomposition(cp, decomposition)) {
            result.push_back(cp);
            continue;
        }
        // Steps by whole code points, so a surrogate pair in the UTF-16 result gives one entry.
        for (int32_t i = 0; i < decomposition.length(); i = decomposition.moveIndex32(i, 1))
            result.push_back(uint32_t(decomposition.char32At(i)));
    }
    codes = std::move(result);
}

void Ucs4ArrayDelete(TUCS4Array& codes, int32_t index, int32_t count)
{
    const auto size = int64_t(codes.size());
    const int64_t first = std::clamp<int64_t>(index, 0, size);
    // The 64-bit sum cannot overflow, and first as lower bound keeps the range valid. Index -2
    // with count 5 removes entries 0 to 2; a negative count removes nothing.
    const int64_t last = std::clamp<int64_t>(int64_t(index) + std::max(count, 0), first, size);
    codes.erase(codes.begin() + first, codes.begin() + last);
}

int32_t PosUcs4(std::span<const uint32_t> codes, const QString& s)
{
    if (codes.empty())
        return 0;
    // One-based and counted in UTF-16 units of s; indexOf's -1 becomes 0 for not found.
    return int32_t(s.indexOf(Ucs4ArrayToStr(codes))) + 1;
}

uint32_t BaseChar(uint32_t cp)
{
    icu::UnicodeString decomposition;
    if (!Decomposition(cp, decomposition) || decomposition.isEmpty())
        return cp;
    // For U+00E9 this is 'e', the accent being the second code point.
    return uint32_t(decomposition.char32At(0));
}

// Sees single UTF-16 units: a surrogate half has category Cs and so never separates words.
bool IsWordSeparator(char16_t ch)
{
    if (ch < 33)
        return true;
    const TUnicodeCategory category = GeneralCategory(ch);
    return category == TUnicodeCategory::Cc || category == TUnicodeCategory::Cf
        || IsUnicodeWhiteSpace(ch);
}

QString SplitOffWord(QString& s, bool remove)
{
    qsizetype end = 0;
    // Leading separators stay in the word: " ab cd" returns " ab" and, with remove, leaves "cd".
    while (end < s.size() && IsWordSeparator(s[end].unicode()))
        ++end;
    while (end < s.size() && !IsWordSeparator(s[end].unicode()))
        ++end;
    QString word = s.left(end);
    // Drops just one separator after the word; the minimum covers a word that ends the string.
    if (remove)
        s.remove(0, std::min(end + 1, s.size()));
    return word;
}
