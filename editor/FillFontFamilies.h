#pragma once

#include <QStringList>

// Adds every scalable font family of the system that list does not hold
// yet, after what it holds (nothing is removed); vertical variants ("@"
// names) are left out. The additions come in one batch.
void FillFontFamilies(QStringList& list);
