#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QString>

// The character and paragraph formats last copied, with the names of their
// templates; shared by all document windows for the program run.
struct TCopiedFormats {
    static constexpr qsizetype NameMax = 32;

    TSchrift Schrift = TSchrift::UndefinedInstance();
    QString FontVorlage;
    bool HasSchrift = false;
    TAbsatz Absatz;
    QString ParaVorlage;
    bool HasAbsatz = false;

    static TCopiedFormats& Current();
};
