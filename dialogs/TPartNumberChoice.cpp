/*
 * Asks for a part number, offering the kind's last valid pick.
 */
#include "dialogs/TPartNumberChoice.h"

int32_t TPartNumberChoice::Choose(int32_t count, int32_t kind, const TAsk& ask)
{
    int32_t& last = Last(kind);
    const int32_t offered = last >= 1 && last <= count ? last : 1;
    const int32_t chosen = count >= 2 ? ask(offered, count, kind) : offered;
    // Count 0 ends here too, leaving last unchanged.
    if (chosen < 1 || chosen > count)
        return 0;
    last = chosen;
    return chosen;
}
