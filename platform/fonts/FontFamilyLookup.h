#pragma once

#include <QString>

// Installed fonts by their exact family name. Unlike a match, which always
// finds some font, the lookup finds nothing for a family not installed.
// True when a face of the family exists; fullName then holds the full name
// of the first face listed (empty when it has none).
bool FindFontFamilyExact(const QString& family, QString& fullName);
