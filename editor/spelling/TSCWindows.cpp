/*
 * Takes FWorks from whether the platform layer reports a system spell checker.
 */
#include "editor/spelling/TSCWindows.h"

#include "platform/SpellingServices.h"

TSCWindows::TSCWindows()
{
    FWorks = SpellingServices::SystemSpellCheckerAvailable();
}
