/*
 * Decides writing direction from two sources, a language tag and the characters of a text, which
 * ParagraphIsRightToLeft combines. Tags are matched against fixed lower-case lists, characters by
 * their ICU bidirectional class. The functions keep no state.
 */
#include "core/tables/WritingDirection.h"

#include <QList>
#include <QString>
#include <unicode/uchar.h>

namespace {

// Languages written right to left in their usual script: ISO 639-1, the
// three-letter codes of ISO 639-2 (bibliographic and terminological) and
// 639-3, and the retired codes older files still carry.
constexpr const char16_t* RightToLeftLanguages[] = {
    u"ar",  u"ara", u"arb", u"arc", u"ckb", u"dv",  u"div", u"fa",  u"fas", u"per", u"he",  u"heb",
    u"hbo", u"iw",  u"ks",  u"kas", u"ps",  u"pus", u"pbt", u"sd",  u"snd", u"syc", u"syr", u"ug",
    u"uig", u"ur",  u"urd", u"yi",  u"yid", u"ydd", u"yih", u"ji",  u"jrb", u"jpr", u"lad", u"sam",
    u"ota", u"prs", u"pes", u"smp", u"myz", u"mid", u"nqo", u"bal", u"bgn", u"glk", u"mzn", u"lrc",
};
// Script subtags of ISO 15924 that run right to left.
constexpr const char16_t* RightToLeftScripts[] = {
    u"arab", u"aran", u"hebr", u"syrc", u"syre", u"syrj", u"syrn", u"thaa", u"samr", u"mand",
    u"nkoo", u"adlm", u"rohg", u"yezi", u"armi", u"phnx", u"sogd", u"sogo", u"mani", u"nbat",
};

template <size_t N>
bool ListedRightToLeft(const char16_t* const (&list)[N], QStringView code)
{
    for (const char16_t* entry : list)
        if (code == QStringView(entry))
            return true;
    return false;
}

}  // namespace

bool LanguageTagIsRightToLeft(QStringView tag)
{
    // Must stay a named variable, because the subtags are views into it. Lower case and hyphens
    // make "az_Arab_IR" match as "az-arab-ir".
    const QString lower = tag.trimmed().toString().toLower().replace(u'_', u'-');
    const QList<QStringView> subtags = QStringView(lower).split(u'-');
    // The first four-character subtag after the language decides, listed or not: "ar-Latn" is left
    // to right although "ar" is listed.
    for (qsizetype i = 1; i < subtags.size(); ++i)
        if (subtags[i].size() == 4)
            return ListedRightToLeft(RightToLeftScripts, subtags[i]);
    return ListedRightToLeft(RightToLeftLanguages, subtags.value(0));
}

std::optional<bool> StrongDirection(char32_t c)
{
    const UCharDirection direction = u_charDirection(UChar32(c));
    if (direction == U_LEFT_TO_RIGHT)
        return false;
    if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC)
        return true;
    return std::nullopt;
}

std::optional<bool> FirstStrongIsRightToLeft(QStringView text)
{
    // toUcs4 joins surrogate pairs. The condition tests whether a direction is present, not its
    // value, so a left-to-right letter (false) ends the search too.
    for (const char32_t c : text.toUcs4())
        if (const std::optional<bool> strong = StrongDirection(c))
            return strong;
    return std::nullopt;
}

// A right-to-left language wins even over a left-to-right first letter.
bool ParagraphIsRightToLeft(bool languageIsRightToLeft, std::optional<bool> firstStrong)
{
    return languageIsRightToLeft || firstStrong.value_or(false);
}

char RightToLeftAlign(char align)
{
    switch (align) {
    case 'L': return 'R';
    case 'B': return 'S';
    default: return align;
    }
}
