/*
 * Reports every library as not loaded, whatever its name.
 */
#include "platform/TKeyboardLibrary.h"

bool KeyboardLibrary::Load(const QString& name)
{
    return false;
}
