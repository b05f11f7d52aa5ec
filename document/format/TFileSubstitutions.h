#pragma once

#include <QString>
#include <QStringList>

// Where missing referenced documents have gone, for the program's run:
// pairs (old path, new path) one after the other, and the paths whose
// search the user declined, so that nobody asks about them again. Never
// stored. Held by the application context.
class TFileSubstitutions {
public:
    QStringList FileSubstList;      // old, new, old, new ...
    QStringList FileSubstDeclined;

    static TFileSubstitutions& Current();
};
