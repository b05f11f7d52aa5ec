/*
 * Fills the global TLayoutPreferences from the settings on load; saving does nothing.
 */
#include "app/Preferences.h"

#include "core/files/TQRXIniFile.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

void ReadWritePreferences(bool save)
{
    if (!save)
        TAppContext::Current().Global<TLayoutPreferences>().Read(Settings());
}
