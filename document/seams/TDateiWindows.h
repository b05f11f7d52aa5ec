#pragma once

#include <cstdint>
#include <memory>

class TDatei;
class TDCFile;

// What a document's changes ask of the windows around it beyond its own
// part windows: the used-formats window, the road-map and facsimile
// windows, the page-layout manager, the tool bar and the main window. The
// program without windows uses this headless base, which does nothing.
// Held by the application context.
class TDateiWindows {
public:
    virtual ~TDateiWindows() = default;

    // The used-formats window, when it is open.
    virtual void UsedFormatsChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC) {}
    virtual void UsedFormatsCaretMove(TDCFile& F, int32_t N, int32_t M) {}
    virtual void UsedFormatsFormatChange(TDatei& D) {}

    // A part window scrolls to and marks the main-text words Wort1..Wort2.
    virtual void SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp) {}
    // Road-map windows showing D, except Author (the window that asked;
    // compared only), follow the word range.
    virtual void SynchronizeRoadMaps(TDatei& D, const void* Author, int32_t Wort1, int32_t Wort2, bool Exp) {}
    // Facsimile windows linked to the part follow its window's caret.
    virtual void SyncFacsimiles(TDCFile& F) {}

    // The part windows are made anew where their class changed.
    virtual void ReOpenWindows(TDatei& D) {}
    virtual void UpdateToolbar(TDatei& D) {}
    // The page-layout manager drops D's layout.
    virtual void LayoutFormatChange(TDatei& D) {}
    // The status line forgets its click action.
    virtual void ClearStatusClick() {}
    // The next n activations of a document window through its caption are swallowed.
    virtual void SwallowCaptionActivations(int32_t n) {}
    // Closes the main window and with it the program.
    virtual void CloseMainWindow() {}
};

// The context's windows: the headless ones until a window system sets others.
TDateiWindows& DateiWindows();
void SetDateiWindows(std::unique_ptr<TDateiWindows> windows);
