/*
 * Changes the case of letters in marked-up text while brackets, their parameters and caret codes
 * stay as they are. One table covers upper case, lower case, a mode that changes nothing, and
 * markup cut short.
 */
#include "core/markup/MarkupCase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Windows language number. Turkish pairs "i" with dotted U+0130 and "I" with dotless U+0131, so
// "istanbul" gets another first capital than in English.
constexpr int32_t Turkish = 1055;
constexpr int32_t EnglishUS = 1033;

}  // namespace

TEST(MarkupCase, ChangesTextNotBrackets)
{
    // In "sharp s grows" the literal is split before "e", which would otherwise be read as one
    // more hex digit of "\x9F".
    struct {
        const char* name;
        QByteArray in;
        char mode;
        int32_t lang;
        QByteArray want;
    } cases[] = {
        {"span parameters untouched", "{Fv+b\\word\\F}", 'u', EnglishUS, "{Fv+b\\WORD\\F}"},
        {"closing letter untouched", "{Ix\\Note\\I}", 'l', EnglishUS, "{Ix\\note\\I}"},
        {"caret codes untouched", "a^_b^/c", 'u', EnglishUS, "A^_B^/C"},
        {"Turkish dotted capital", "istanbul", 'u', Turkish, "\xC4\xB0STANBUL"},
        {"Turkish dotless small", "IRMAK", 'l', Turkish, "\xC4\xB1rmak"},
        {"English i", "istanbul", 'u', EnglishUS, "ISTANBUL"},
        {"sharp s grows", "stra\xC3\x9F" "e", 'u', EnglishUS, "STRASSE"},
        {"Greek capital", "\xCE\x91\xCE\x92", 'l', EnglishUS, "\xCE\xB1\xCE\xB2"},
        {"astral Deseret", "\xF0\x90\x90\x80", 'l', EnglishUS, "\xF0\x90\x90\xA8"},
        {"other mode", "AbC", 'x', EnglishUS, "AbC"},
        {"caret at the end", "ab^", 'u', EnglishUS, "AB^"},
        {"unclosed opening", "a{Fb", 'u', EnglishUS, "A{Fb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangeCaseMarkup(c.in, c.mode, c.lang), c.want);
    }
}
