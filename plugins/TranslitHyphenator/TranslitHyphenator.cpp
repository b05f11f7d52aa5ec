#include "plugins/HyphenatePlugin.h"
#include "plugins/ScriptBreaks.h"

// In an Indic script the line breaker's own cluster boundaries stay; in
// Latin transliteration a break comes directly after a vowel (not inside
// ai or au, not before visarga or anusvara) and after visarga or anusvara,
// whatever consonants follow: rā-mā-ya-ṇa, ka-ndra.

namespace {

bool IsIndicChar(char16_t c)
{
    return c >= 0x0900 && c <= 0x0D7F;
}

// Lower case only; the three private-use units are vowels of the fonts the
// users' transliterations rely on.
bool IsTranslitVowel(char16_t c)
{
    switch (c) {
    case u'a': case u'e': case u'i': case u'o': case u'u':
    case u'\u0101': case u'\u012B': case u'\u016B':
    case u'\uE807': case u'\uE835': case u'\uE8C7':
        return true;
    default:
        return false;
    }
}

bool IsVisargaOrAnusvara(char16_t c)
{
    return c == u'\u1E25' || c == u'\u1E43';
}

bool BreaksAfterVowel(char16_t vowel, char16_t next)
{
    const bool diphthong = vowel == u'a' && (next == u'i' || next == u'u');
    return !diphthong && !IsVisargaOrAnusvara(next);
}

// Never sets a break after the first unit or before the last one, so the
// first unit is never examined and a word-initial vowel gives no break.
void BreakAfterSyllables(const char16_t* S, uint32_t lS, uint8_t* PH)
{
    for (uint32_t i = 1; i + 3 <= lS; ++i) {
        const char16_t c = S[i];
        const char16_t d = S[i + 1];
        if ((IsTranslitVowel(c) && BreaksAfterVowel(c, d)) || IsVisargaOrAnusvara(c))
            PH[i + 1] = 1;
    }
}

}  // namespace

HYPHENATE_EXPORT void Hyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH)
{
    if (lS == 0)
        return;
    PH[0] = 0;
    PH[lS - 1] = 0;
    KeepBreaksInsideScript(S, lS, PH, IsIndicChar);
    BreakAfterSyllables(S, lS, PH);
}
