#pragma once

#include <QString>
#include <QStringList>

// The words the spell check ignores for the rest of the program's run,
// shared by every document; in the order ignored, lookups without regard to
// case. The list keeps at most 511: the next one pushes out the oldest.
QStringList& IgnoredWords();
bool IsIgnoredWord(const QString& Wort);
void IgnoreWord(const QString& Wort);
