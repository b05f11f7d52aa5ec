#pragma once

#include "core/TDChildBasic.h"
#include "document/text/part/TPartEnvironment.h"
#include "platform/TRect.h"

#include <cstdint>

class TDCFile;

// The document window of one part as the part sees it: caret and mark, the
// routed insertion, and the few form operations the part calls. The window
// and its part point at each other; the window clears the part's link
// (TDCFile::Wnd) when it goes. What every layer knows of a document window
// is its base, TDChildBasic.
class TDChildBas : public TDChildBasic {
public:
    // The messages that count as user activity.
    enum class TMessageKind : uint8_t { Key, Command, Scroll, MouseButton, Other };

    explicit TDChildBas(TDCFile* AFile) : FFile(AFile) {}
    TDChildBas(const TDChildBas&) = delete;
    TDChildBas& operator=(const TDChildBas&) = delete;

    TDCFile* File() const { return FFile; }
    int32_t PosAtCaret() const { return PosCaret; }
    void SetPosAtCaret(int32_t A) { PosCaret = A; }
    int32_t PosAtMark() const { return PosMark; }
    void SetPosAtMark(int32_t A) { PosMark = A; }
    bool AbsatzChanged() const { return FAbsatzChanged; }
    void SetAbsatzChanged(bool changed) { FAbsatzChanged = changed; }

    // Replaces the bytes between N and M by PC through the window, which
    // calls the part's Insert and keeps caret, selection and lines in step.
    virtual void Insert(int32_t N, int32_t M, const char* PC) = 0;

    // Called before the window handles a message: user input postpones
    // background work.
    void WndProc(TMessageKind kind);

    virtual TWindowClass WindowClass() const = 0;
    virtual void Show() = 0;
    virtual bool IsMinimized() const = 0;
    virtual void Restore() = 0;
    virtual void UpdateAll() = 0;   // repaints everything
    virtual void Invalidate() = 0;  // the metrics changed
    virtual void PlaceAt(const TRect& r) = 0;
    // Moves the caret to A with the mark at M (-1: no selection); gives
    // the caret position used.
    virtual int32_t GotoPos(int32_t A, int32_t M) = 0;
    // Closes and frees the window; it clears the part's link on the way.
    virtual void Free() = 0;

protected:
    TDCFile* FFile;             // not owned; the part outlives its window
    int32_t PosCaret = 0;
    int32_t PosMark = -1;       // -1: no selection
    bool FAbsatzChanged = false;
};
