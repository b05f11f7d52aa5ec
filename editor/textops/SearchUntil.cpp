#include "editor/textops/SearchUntil.h"

#include "editor/window/TDChild.h"

#include <algorithm>

int32_t& SearchUntil()
{
    static int32_t until = -1;
    return until;
}

// Searches from the caret then stop at the selection's end; without a
// selection the limit stays as the main window left it.
void TDChild::SetSearchUntil()
{
    if (GetPosMark() >= 0)
        SearchUntil() = std::max(GetPosCaret(), GetPosMark());
}
