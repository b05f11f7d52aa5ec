#pragma once

#include "document/seams/TDocumentCommandHost.h"

// The document commands' view of the main window through the editor's
// window host: the free client room, the part windows' bounds and widths,
// the MDI scroll bars, the windows' searches, the macro recorder, the tool
// bar, the stemma and the used-formats window.
class TEditorCommandHost : public TDocumentCommandHost {
public:
    TRect ClientRest() override;
    // Where the window stands now: the part keeps only its last size.
    TRect WindowBounds(TDChildBas& W) override;
    int32_t WidthToPixels(TDChildBas& W, int32_t Breite) override;
    bool MdiScrollBars() override;
    void SetMdiScrollBars(bool on) override;
    // Only "find again" searches a window; the other kinds (dirty
    // references, witnesses, missing glyphs) come with their window classes.
    int32_t SearchWindow(TDChildBas& W, int32_t SrchType, bool FromCaret) override;
    void HistoryStorePos(TDChildBas& W) override;
    void RecordCommand(int32_t Id, int32_t Ctl) override;
    void SuspendActivationRecording() override;
    void ResumeActivationRecording() override;
    void UpdateToolbar(TDatei& D, bool ForceSigla) override;
    void ShowStemma(TDatei& D) override;
    void ShowUsedFormats(TDatei& D) override;
};
