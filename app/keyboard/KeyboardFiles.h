#pragma once

#include "core/keyboard/TKeyboardFile.h"

#include <QString>

// The program's keyboard definitions: "Keyboard.ini" as shipped in
// share/lectiora beside the program's folder, and the user's "Keyboar_.ini"
// in the user's config folder, else beside the shipped file.
QString ShippedKeyboardPath();
QString UserKeyboardPath();  // the first that exists; else the config folder's
TKeyboardFile ProgramKeyboardFile();
