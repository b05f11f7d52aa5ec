/*
 * Writes the recorder's two calls that need the part's index, and installs the recorder for a
 * test.
 */
#include "RecordingDateiWindows.h"

#include "document/text/part/TDCFile.h"

void TRecordingDateiWindows::SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp)
{
    // Part 2, words 5 to 8 and Exp set give "part 2 5 8 1".
    FCalls << QStringLiteral("part %1 %2 %3 %4").arg(F.DCFileIndex()).arg(Wort1).arg(Wort2).arg(Exp);
}

void TRecordingDateiWindows::SyncFacsimiles(TDCFile& F)
{
    FCalls << QStringLiteral("facsimiles %1").arg(F.DCFileIndex());
}

TRecordingDateiWindows& UseRecordingWindows()
{
    auto windows = std::make_unique<TRecordingDateiWindows>();
    TRecordingDateiWindows& ref = *windows;
    SetDateiWindows(std::move(windows));
    return ref;
}
