#pragma once

#include "document/seams/TDateiWindows.h"

// What a document's changes ask of the windows around it, in the windowed
// program: part windows made anew and kept in step with the document's
// synchronisation, the tool bar, the status line's click action, the
// used-formats window, the road maps and facsimile viewers, and closing the
// main window.
class TWindowedDateiWindows : public TDateiWindows {
public:
    void UsedFormatsChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC) override;
    void UsedFormatsCaretMove(TDCFile& F, int32_t N, int32_t M) override;
    void UsedFormatsFormatChange(TDatei& D) override;
    void SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp) override;
    // Every open road map of the document but the author follows.
    void SynchronizeRoadMaps(TDatei& D, const void* Author, int32_t Wort1, int32_t Wort2, bool Exp) override;
    // The part's window shows its caret's picture in the part's open viewer.
    void SyncFacsimiles(TDCFile& F) override;
    void ReOpenWindows(TDatei& D) override;
    void UpdateToolbar(TDatei& D) override;
    void ClearStatusClick() override;
    void CloseMainWindow() override;
};
