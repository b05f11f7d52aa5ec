/*
 * Reports success for every language ID, whatever the base class returns.
 */
#include "editor/spelling/TSCDefault.h"

#include "resources/StringTable.h"

QString TSCDefault::Caption() const
{
    return LoadStr(641);
}

bool TSCDefault::SetupLanguage(int32_t ID)
{
    TSpellChecker::SetupLanguage(ID);
    return true;
}
