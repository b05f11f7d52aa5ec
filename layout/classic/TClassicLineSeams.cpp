// Stand-ins for services not built yet; each has null behaviour.
#include "layout/classic/TClassicLine.h"

// Text fields are not built: no field is graphic, every field is entered.
bool TClassicLine::IsGraphicField(int32_t) const
{
    return false;
}
