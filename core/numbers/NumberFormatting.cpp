/*
 * Turns a number and a style code into text. FormatNumber is the single dispatcher: its switch
 * serves the codes with rules of their own, and the rest fall through to InScriptDigits, which
 * looks the code up in the style table. The marked-up forms only convert what FormatNumber
 * returns, so a style added to the switch reaches them as well.
 */
#include "core/numbers/NumberFormatting.h"

#include "core/tables/DefinitionTables.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberSystems.h"

namespace {

// The letter number ((n - 1) mod count) + 1 of a one-letter cycling style.
// "mod" truncates toward zero as everywhere in the system, so n below 1
// gives 0 or less: no letter. 64-bit so that the smallest Integer cannot
// overflow n - 1.
int32_t CyclingLetter(int32_t n, int32_t count)
{
    // With 26 letters, 27 gives 1 again and 52 gives 26, while 0 gives 0.
    return int32_t((int64_t(n) - 1) % count) + 1;
}

QString InScriptDigits(int32_t n, uint8_t style)
{
    const TNumberingStyle* row = FindNumberingStyle(style);
    // Covers both a code absent from the table and a row that has no zero digit to count from.
    if (row == nullptr || row->Zero == 0)
        return QString::number(n);
    return IntToScriptDigits(n, row->Zero);
}

}  // namespace

QString FormatNumber(int32_t n, uint8_t style)
{
    using namespace NumberStyle;
    switch (style) {
    case Decimal: return QString::number(n);
    case RomanLower: return IntToRoman(n).toLower();
    case RomanUpper: return IntToRoman(n);
    case AlphaLower: return IntToAlpha(n).toLower();
    case AlphaUpper: return IntToAlpha(n);
    // The number is reduced to one cycle first, so 28 writes "b"; the Alpha styles pass n on
    // unreduced.
    case LetterLower: return IntToAlpha(CyclingLetter(n, 26)).toLower();
    case LetterUpper: return IntToAlpha(CyclingLetter(n, 26));
    case GreekAlphaLower: return IntToGreekAlpha(n, true);
    case GreekAlphaUpper: return IntToGreekAlpha(n, false);
    case GreekLetterLower: return IntToGreekAlpha(CyclingLetter(n, 24), true);
    case GreekLetterUpper: return IntToGreekAlpha(CyclingLetter(n, 24), false);
    case HebrewAlpha: return IntToHebrewAlpha(n);
    case HebrewLetter: return IntToHebrewAlpha(CyclingLetter(n, 22));
    case GreekNumeral: return IntToGreekNumeral(n);
    case GreekNumeralUpper: return IntToGreekNumeral(n).toUpper();
    case HebrewNumeral: return IntToHebrewNumeral(n);
    case AbjadAlpha: return IntToAbjadAlpha(n);
    case AbjadLetter: return IntToAbjadAlpha(CyclingLetter(n, 28));
    case HebrewNumeralTetVav: return IntToHebrewNumeralTetVav(n);
    case SyriacNumeral: return IntToSyriacNumeral(n);
    case Superscript: return IntToSuperscript(n);
    case ParenthesizedLetter: return IntToSymbolLetter(n, 0x249C);
    case CircledUpper: return IntToSymbolLetter(n, 0x24B6);
    case CircledLower: return IntToSymbolLetter(n, 0x24D0);
    case RomanUnicode: return IntToRomanUnicode(n);
    case RomanUnicodeLower: return IntToRomanUnicodeLower(n);
    default: return InScriptDigits(n, style);
    }
}

QByteArray FormatNumberMarked(int32_t n, uint8_t style)
{
    return StrToMarkup(FormatNumber(n, style), false);
}

void FormatNumberToPChar(int32_t n, uint8_t style, std::span<char, FormatNumberBufferSize> buffer)
{
    // The span's fixed extent makes the compiler hold callers to the full buffer size, so no
    // length check is needed here.
    StrToMarkupBuf(FormatNumber(n, style), buffer.data(), int32_t(buffer.size()), false);
}
