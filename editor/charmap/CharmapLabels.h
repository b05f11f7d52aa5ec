#pragma once

#include "editor/charmap/TCharKeys.h"

#include <QString>
#include <optional>

// The texts of the character map's labels for a character.

// How to type c: the layout's key with its modifiers for characters up to
// U+00FF, else the program keyboard's shortcut, else the desktop input
// method's "Ctrl+Shift+U" form (up to U+00FF) or the "U+" number. Every
// "&" is doubled for the label.
QString KeyLabel(char32_t c, const std::optional<TCharKey>& key, const QString& programShortcut);
// "233 = U+00E9".
QString NumberLabel(char32_t c);
// The name of the first table block that holds c; empty when none does.
QString BlockLabel(char32_t c);
