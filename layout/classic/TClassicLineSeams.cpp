// Stand-ins for services not built yet; each has null behaviour.
#include "layout/classic/TClassicLine.h"

// Embedded objects and graphic fields are not built: an object takes no
// width.
int32_t TClassicLine::ObjectWidth(int32_t) const
{
    return 0;
}

// Text fields are not built: no field is graphic, every field is entered.
bool TClassicLine::IsGraphicField(int32_t) const
{
    return false;
}
