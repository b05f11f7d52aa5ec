/*
 * Turns window notifications into short text lines that a test can compare as a list. A line is a
 * tag followed, where recorded, by the call's numbers, with flags as 1 or 0, so tests depend on
 * the exact spelling. UseRecordingWindows gives the recorder away and returns a reference, through
 * which the test reads FCalls afterwards.
 */
#pragma once

#include "document/seams/TDateiWindows.h"

#include <QStringList>

// Records every call that would reach a window, in order.
class TRecordingDateiWindows : public TDateiWindows {
public:
    // The part is not written down, so equal calls for two parts give equal lines.
    void UsedFormatsChange(TDCFile&, int32_t N, int32_t M, int32_t lPC) override
    {
        FCalls << QStringLiteral("usedFormats %1 %2 %3").arg(N).arg(M).arg(lPC);
    }
    void UsedFormatsCaretMove(TDCFile&, int32_t N, int32_t M) override
    {
        FCalls << QStringLiteral("usedFormatsCaret %1 %2").arg(N).arg(M);
    }
    void UsedFormatsFormatChange(TDatei&) override { FCalls << QStringLiteral("usedFormatsFormat"); }
    void SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp) override;
    void SynchronizeRoadMaps(TDatei&, const void*, int32_t Wort1, int32_t Wort2, bool Exp) override
    {
        FCalls << QStringLiteral("roadMaps %1 %2 %3").arg(Wort1).arg(Wort2).arg(Exp);
    }
    void SyncFacsimiles(TDCFile& F) override;
    void ReOpenWindows(TDatei&) override { FCalls << QStringLiteral("reOpenWindows"); }
    void UpdateToolbar(TDatei&) override { FCalls << QStringLiteral("updateToolbar"); }
    void LayoutFormatChange(TDatei&) override { FCalls << QStringLiteral("layoutFormatChange"); }
    // Counted apart from FCalls, so these calls do not show up between the others.
    void ClearStatusClick() override { ++FStatusClears; }
    void SwallowCaptionActivations(int32_t n) override { FCalls << QStringLiteral("swallow %1").arg(n); }
    void CloseMainWindow() override { FCalls << QStringLiteral("closeMainWindow"); }

    QStringList FCalls;
    int FStatusClears = 0;
};

// Installs a recorder in the current context and returns it.
TRecordingDateiWindows& UseRecordingWindows();
