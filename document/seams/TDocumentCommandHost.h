#pragma once

#include "platform/TRect.h"

#include <cstdint>
#include <memory>

class TDatei;
class TDChildBas;

// What the document's menu commands ask of the main window beyond the
// document road (TDateiShell): the free client room and the geometry of
// the part windows, the MDI scroll bars, the window search, the location
// history, the macro recorder and the tool windows the document owns. The
// program without windows uses this headless base: no room, no search
// hits, nothing recorded. Held by the application context.
class TDocumentCommandHost {
public:
    virtual ~TDocumentCommandHost() = default;

    // The main window's free client rectangle, pixels.
    virtual TRect ClientRest() { return TRect{}; }
    // A part window's bounds in the client; by default as its part last stored them.
    virtual TRect WindowBounds(TDChildBas& W);
    // A paragraph width of the document (Breite) in pixels of window W.
    virtual int32_t WidthToPixels(TDChildBas& W, int32_t Breite) { return 0; }
    virtual bool MdiScrollBars() { return true; }
    virtual void SetMdiScrollBars(bool on) {}

    // The window's search (the find data's search of kind SrchType), from
    // the caret or from the start of its part; the result, 0 nothing
    // found. A hit leaves caret and mark on the found text.
    virtual int32_t SearchWindow(TDChildBas& W, int32_t SrchType, bool FromCaret) { return 0; }
    // Searching without asking and without history (macros, replace all).
    virtual bool SearchingSilently() { return false; }
    virtual void HistoryStorePos(TDChildBas& W) {}

    // The macro recorder: a command with its parameter, and a nesting
    // counter that keeps window activations from being recorded.
    virtual void RecordCommand(int32_t Id, int32_t Ctl) {}
    virtual void SuspendActivationRecording() {}
    virtual void ResumeActivationRecording() {}

    // The tool bar shows the document (with its sigla when ForceSigla).
    virtual void UpdateToolbar(TDatei& D, bool ForceSigla) {}
    // The document's stemma and used-formats windows, made on first use.
    virtual void ShowStemma(TDatei& D) {}
    virtual void ShowUsedFormats(TDatei& D) {}
};

// The context's host: the headless one until a window system sets another.
TDocumentCommandHost& DocumentCommandHost();
void SetDocumentCommandHost(std::unique_ptr<TDocumentCommandHost> host);

// Keeps window activations out of the macro recording while it lives.
class TActivationRecordingPause {
public:
    TActivationRecordingPause() { DocumentCommandHost().SuspendActivationRecording(); }
    ~TActivationRecordingPause() { DocumentCommandHost().ResumeActivationRecording(); }
    TActivationRecordingPause(const TActivationRecordingPause&) = delete;
    TActivationRecordingPause& operator=(const TActivationRecordingPause&) = delete;
};
