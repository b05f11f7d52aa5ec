/*
 * Classifies and folds characters with ICU's data; folding works in place and leaves the string's
 * length unchanged.
 */
#include "layout/hyphenation/HyphenationText.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

bool IsLetterOrDigit(char32_t c)
{
    constexpr uint32_t Wanted =
        U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK | U_GC_ND_MASK;
    // The character's category becomes a single bit, so one AND tests all six classes.
    return (U_GET_GC_MASK(UChar32(c)) & Wanted) != 0;
}

void FoldToLowerCase(std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            const UChar32 lower = u_tolower(U16_GET_SUPPLEMENTARY(unit, text[i + 1]));
            if (U_IS_SUPPLEMENTARY(lower)) {
                text[i] = U16_LEAD(lower);
                text[i + 1] = U16_TRAIL(lower);
            }
            // Steps over the trail unit too, whether or not the pair was replaced.
            ++i;
        } else if (!U16_IS_SURROGATE(unit)) {
            // Unpaired surrogates reach neither branch and stay as they are.
            const UChar32 lower = u_tolower(unit);
            if (!U_IS_SUPPLEMENTARY(lower))
                text[i] = char16_t(lower);
        }
    }
}
