#include "layout/TLayoutPreferences.h"

bool TLayoutPreferences::ShowsCommandClass(char letter) const
{
    switch (letter) {
    case 'h': return ShowHtml;
    case 'i': return ShowIndex;
    case 'r': return ShowReference;
    case 's': return ShowSync;
    case 't': return ShowXml;
    default: return !ShowNone;
    }
}
