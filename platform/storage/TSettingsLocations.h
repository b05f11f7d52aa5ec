#pragma once

#include <QString>

// Where the two settings stores live, after the XDG base-directory rules:
// the user's under $XDG_CONFIG_HOME (else ~/.config), the machine's under
// the first folder of $XDG_CONFIG_DIRS that holds one (else /etc/xdg).
// Relative paths in these variables are ignored, as the rules ask.
QString UserConfigFolder();     // ".../Lectiora"
QString UserSettingsPath();     // ".../Lectiora/settings.sqlite"
QString MachineSettingsPath();  // ".../Lectiora/settings.sqlite"
