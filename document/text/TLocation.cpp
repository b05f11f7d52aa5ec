/*
 * The default location cannot be shown and reports false.
 */
#include "document/text/TLocation.h"

bool TLocation::Show() const
{
    return false;
}
