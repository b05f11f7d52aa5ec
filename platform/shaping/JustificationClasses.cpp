/*
 * Picks the justification class of the character that starts a cluster, from ICU's character
 * properties. Spaces and non-spacing marks are settled by general category; in an Arabic-script
 * item everything else goes to ArabicClass, which asks whether the stroke runs on into the next
 * letter and then looks at the joining groups of both. No state is kept between calls.
 */
#include "platform/shaping/JustificationClasses.h"

#include <unicode/uchar.h>

namespace {

char32_t CodePointAt(QStringView text, int32_t k)
{
    const char16_t c = text[k].unicode();
    if (QChar::isHighSurrogate(c) && k + 1 < text.size() && text[k + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[k + 1].unicode());
    return c;
}

int32_t JoiningType(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE);
}

int32_t JoiningGroup(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_GROUP);
}

bool JoinsAfter(int32_t type)  // connects on the side of the next letter
{
    return type == U_JT_DUAL_JOINING || type == U_JT_JOIN_CAUSING || type == U_JT_LEFT_JOINING;
}

bool JoinsBefore(int32_t type)
{
    return type == U_JT_DUAL_JOINING || type == U_JT_JOIN_CAUSING || type == U_JT_RIGHT_JOINING;
}

// The next (step +1) or previous (-1) character that is not transparent to
// joining; 0 at the item's edge.
char32_t JoiningNeighbour(QStringView text, int32_t k, int32_t step)
{
    for (int32_t i = k + step; i >= 0 && i < text.size(); i += step) {
        // Going backwards, the low half of a pair is met first; it is passed over so that the high
        // half reads the whole character. Going forwards, this also passes the low half of the
        // character at k.
        if (text[i].isLowSurrogate())
            continue;
        const char32_t c = CodePointAt(text, i);
        if (JoiningType(c) != U_JT_TRANSPARENT)
            return c;
    }
    return 0;
}

bool IsGroup(int32_t group, std::initializer_list<int32_t> groups)
{
    for (const int32_t g : groups)
        if (g == group)
            return true;
    return false;
}

uint8_t ArabicClass(QStringView text, int32_t k, char32_t c)
{
    const char32_t next = JoiningNeighbour(text, k, +1);
    // Both letters must allow the join. Alef is right-joining, so it fails JoinsAfter and stays
    // Character whatever follows it.
    if (!JoinsAfter(JoiningType(c)) || next == 0 || !JoinsBefore(JoiningType(next)))
        return JustifyClass::Character;
    if (c == 0x0640)
        return JustifyClass::Kashida;
    const int32_t group = JoiningGroup(c);
    const int32_t nextGroup = JoiningGroup(next);
    // The letter's own group is tested before the next letter's: seen before reh is Seen (14), not
    // Ra (11), and beh before alef is Ba (12), not Alef (9).
    if (IsGroup(group, {U_JG_SEEN, U_JG_SAD})) {
        const char32_t previous = JoiningNeighbour(text, k, -1);
        const bool joinedBefore = previous != 0 && JoinsAfter(JoiningType(previous));
        return joinedBefore ? JustifyClass::SeenMedial : JustifyClass::Seen;
    }
    const bool nextRehOrYeh = IsGroup(nextGroup, {U_JG_REH, U_JG_YEH, U_JG_FARSI_YEH, U_JG_YEH_BARREE});
    if (group == U_JG_BEH)
        return nextRehOrYeh ? JustifyClass::BaRa : JustifyClass::Ba;
    if (nextGroup == U_JG_ALEF)
        return JustifyClass::Alef;
    if (IsGroup(nextGroup, {U_JG_HEH, U_JG_TEH_MARBUTA, U_JG_HEH_GOAL, U_JG_TEH_MARBUTA_GOAL}))
        return JustifyClass::Ha;
    if (nextGroup == U_JG_REH)
        return JustifyClass::Ra;
    return JustifyClass::ArabicNormal;
}

}  // namespace

uint8_t ClusterJustifyClass(QStringView itemText, int32_t k, bool arabic)
{
    const char32_t c = CodePointAt(itemText, k);
    // Zs takes in the no-break space but not the tab, a control character, which ends up as
    // Character.
    if (u_charType(UChar32(c)) == U_SPACE_SEPARATOR)
        return arabic ? JustifyClass::ArabicBlank : JustifyClass::Blank;
    if (u_charType(UChar32(c)) == U_NON_SPACING_MARK)
        return JustifyClass::None;
    return arabic ? ArabicClass(itemText, k, c) : JustifyClass::Character;
}
