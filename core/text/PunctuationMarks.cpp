#include "core/text/PunctuationMarks.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/WordChars.h"

#include <QChar>
#include <QList>

namespace {

struct TClauseMark {
    char32_t c;
    int32_t rank;
};

constexpr TClauseMark ClauseMarkTable[] = {
    {U',', 1},      {U';', 2},      {U':', 2},      {U'.', 3},      {U'?', 3},      {U'!', 3},
    {0x00B7, 2},    // middle dot
    {0x037E, 3},    // Greek question mark
    {0x0387, 2},    // Greek ano teleia
    {0x055D, 1},    // Armenian comma
    {0x0589, 3},    // Armenian full stop
    {0x05C3, 3},    // Hebrew sof pasuq
    {0x060C, 1},    // Arabic comma
    {0x061B, 2},    // Arabic semicolon
    {0x061F, 3},    // Arabic question mark
    {0x06D4, 3},    // Arabic full stop
    {0x0700, 3},    // Syriac end of paragraph
    {0x0701, 3},    // Syriac supralinear full stop
    {0x0702, 3},    // Syriac sublinear full stop
    {0x0703, 2},    // Syriac supralinear colon
    {0x0704, 2},    // Syriac sublinear colon
    {0x0964, 3},    // Devanagari danda
    {0x0965, 3},    // Devanagari double danda
    {0x1362, 3},    // Ethiopic full stop
    {0x1363, 1},    // Ethiopic comma
    {0x1364, 2},    // Ethiopic semicolon
    {0x1365, 2},    // Ethiopic colon
    {0x1366, 2},    // Ethiopic preface colon
    {0x1367, 3},    // Ethiopic question mark
    {0x2E31, 2},    // word separator middle dot
    {0x3001, 1},    // ideographic comma
    {0x3002, 3},    // ideographic full stop
    {0xFF0C, 1},    // fullwidth comma
    {0xFF0E, 3},    // fullwidth full stop
    {0xFF1A, 2},    // fullwidth colon
    {0xFF1B, 2},    // fullwidth semicolon
    {0xFF1F, 3},    // fullwidth question mark
    {0xFF01, 3},    // fullwidth exclamation mark
};

struct TMarkPair {
    char32_t open;
    char32_t close;
};

constexpr TMarkPair MarkPairTable[] = {
    {U'(', U')'},       {U'[', U']'},       {U'<', U'>'},       {U'"', U'"'},       {U'\'', U'\''},
    {0x00AB, 0x00BB},   // « »
    {0x00BB, 0x00AB},   // » «
    {0x2039, 0x203A},   // ‹ ›
    {0x203A, 0x2039},   // › ‹
    {0x201E, 0x201C},   // „ “
    {0x201E, 0x201D},   // „ ”
    {0x201A, 0x2018},   // ‚ ‘
    {0x201A, 0x2019},   // ‚ ’
    {0x201C, 0x201D},   // “ ”
    {0x2018, 0x2019},   // ‘ ’
    {0x201D, 0x201D},   // ” ”
    {0x2019, 0x2019},   // ’ ’
    {0x27E8, 0x27E9},   // ⟨ ⟩
    {0x27E6, 0x27E7},   // ⟦ ⟧
    {0x2329, 0x232A},   // 〈 〉
    {0x3008, 0x3009},   // 〈 〉
    {0x300A, 0x300B},   // 《 》
    {0x300C, 0x300D},   // 「 」
    {0x300E, 0x300F},   // 『 』
    {0x2E02, 0x2E03},   // ⸂ ⸃
    {0x2E04, 0x2E05},   // ⸄ ⸅
    {0x2E09, 0x2E0A},   // ⸉ ⸊
    {0x2E0C, 0x2E0D},   // ⸌ ⸍
    {0x2E1C, 0x2E1D},   // ⸜ ⸝
    {0x2E20, 0x2E21},   // ⸠ ⸡
    {0x2E22, 0x2E23},   // ⸢ ⸣
    {0x2E24, 0x2E25},   // ⸤ ⸥
};

}  // namespace

bool MarksPair(char32_t Open, char32_t Close)
{
    for (const TMarkPair& pair : MarkPairTable)
        if (pair.open == Open && pair.close == Close)
            return true;
    return false;
}

int32_t ClauseMarkRank(char32_t c)
{
    for (const TClauseMark& mark : ClauseMarkTable)
        if (mark.c == c)
            return mark.rank;
    return 0;
}

bool ReadingHasOwnMarks(const QString& Own, bool AtEnd, const QString& Exclude, const QString& Include)
{
    const QString own = Own.trimmed();
    const QLatin1StringView code(NoMarkCode);
    if (AtEnd ? own.endsWith(code) : own.startsWith(code))
        return true;
    const QList<uint> chars = MarkupCodesToPlain(own, false).trimmed().toUcs4();
    if (chars.isEmpty())
        return false;
    const char32_t c = AtEnd ? chars.back() : chars.front();
    const QChar::Category pair = AtEnd ? QChar::Punctuation_Close : QChar::Punctuation_Open;
    const QChar::Category quote = AtEnd ? QChar::Punctuation_FinalQuote : QChar::Punctuation_InitialQuote;
    return !QChar::isNumber(c) && QChar::category(c) != pair && QChar::category(c) != quote &&
           !IsReferenceableCharEx(c, Exclude, Include);
}
