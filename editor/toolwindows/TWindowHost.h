#pragma once

#include "core/TQRXMainBasic.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;
class TDatei;
class TDChild;
struct TAbsatz;
struct TSchrift;

// What the document windows ask of the main window: the MDI area and its
// free room, activation of a child, the command target, the status line
// and gauge, the tool bars, menus and ruler, the preferences that steer the
// caret, and the macro recorder. The main window installs one; the tests
// install a small one. The defaults work on the MDI area alone and give the
// preferences' defaults.
class TWindowHost {
public:
    virtual ~TWindowHost() = default;

    virtual QMdiArea* MdiArea() const = 0;
    // Puts a new document window into the MDI area; the sub-window frees
    // itself when closed.
    virtual QMdiSubWindow* AddMDIChild(QWidget* child);
    virtual void ActivateMDIChild(QWidget* child);
    // Fits a child into the MDI client, at r when that is stored.
    virtual void AccomodateChildPosition(QWidget* child, const QRect& r);
    // The room the MDI client leaves to its children, pixels.
    virtual QRect ClientRest() const;
    // The active MDI child when it is a document window.
    virtual TDChild* ActiveDChild() const;

    // The window that receives commands.
    virtual QWidget* CommandTarget() const { return FCommandTarget; }
    virtual void SetCommandTarget(QWidget* window) { FCommandTarget = window; }
    // The keyboard focus goes to the command target, else to the active
    // document window.
    virtual void SetInputFocus();

    virtual void SetStatusLine(const QString& text) {}
    virtual void SetStatusGauge(int32_t percent) {}
    // The page of the active document's caret; empty clears it.
    virtual void SetPageLabel(const QString& text) {}
    virtual void ClearStatusClick() {}
    virtual void UpdateToolbar(TDatei* D, bool forceSigla) {}
    virtual void UpdateToolbarFormat(const QString& paraVorlage, const QString& fontVorlage, const TAbsatz* A,
                                     const TSchrift* S, TDChild* child) {}
    virtual void UpdateMenuItems() {}
    virtual QMenu* ChildPopupMenu() const { return nullptr; }
    // Pops the document windows' menu up at a screen point; false without one.
    virtual bool PopupChildMenu(const QPoint& globalPos);
    // Lines a wheel notch scrolls; -1 pages instead.
    virtual int32_t WheelScrollLines() const;
    virtual bool Overwrite() const { return false; }
    virtual void SetMarkierungErweitern(bool on) {}
    // Extended-selection mode: every caret move keeps or makes the mark.
    virtual bool MarkierungErweitern() const { return false; }
    // Synchronise the document's windows, the combined documents, after caret moves.
    virtual bool SyncWindowsAlways() const { return false; }
    virtual bool SyncDocsAlways() const { return false; }
    virtual void SyncGraphics(TDChild& child) {}
    virtual void SynchronizeDocument(TDatei& D, int32_t wort) {}
    // The find data's Found flag and the find and replace window showing it.
    virtual bool FindFound() const { return false; }
    virtual void SetFindFound(bool on) {}
    virtual void FindWindowUpdate() {}
    // Whether the floating formatting tool window is open.
    virtual bool FormatToolOpen() const { return false; }
    // Background pagination waits while the user drags.
    virtual void NotIdle() {}
    // The macro recorder's view of keys: the shift state, a navigation key.
    virtual void StoreShiftState(uint32_t shiftState) {}
    virtual void RecordKey(int32_t key, uint32_t shiftState) {}

    // Preferences ("Preferences" section), with their defaults.
    virtual int32_t CaretWidth() const { return 2; }            // "Caret", pixels
    virtual bool ShowInactiveCarets() const { return true; }    // "ShowInactiveCarets"
    virtual bool ForegroundActiveDocument() const { return false; }  // "ForegroundActiveDocument"

    // The ruler follows the window at the caret.
    virtual void RulerUpdateChild(TDChild& child) {}
    virtual void RulerDetach(TDChild& child) {}

    // While a document's windows are brought to the front, their
    // activations are neither recorded nor acted on.
    virtual bool BringingToFront() const { return FBringingToFront > 0; }
    void BeginBringToFront() { ++FBringingToFront; }
    void EndBringToFront() { --FBringingToFront; }
    // While a document command that is recorded itself brings windows up,
    // their activations are acted on but not recorded.
    void SuspendActivationRecording() { ++FActivationRecordingPaused; }
    void ResumeActivationRecording() { --FActivationRecordingPaused; }
    bool ActivationRecordingPaused() const { return FActivationRecordingPaused > 0; }
    // The macro recorder: whether it records, and recording a command.
    virtual bool MacroRecording() const { return false; }
    virtual void RecordCommand(int32_t command, int32_t param) {}
    // Typed characters (258 with the shift state), text passed in (1026)
    // and commands with a text (41260) for the recorder; whether one plays.
    virtual void RecordChar(int32_t message, uint32_t code, uint32_t shiftState) {}
    virtual void RecordText(int32_t message, const QString& text) {}
    virtual bool MacroPlaying() const { return false; }
    // The recorder's repeatable command, which "Repeat" performs again:
    // SetAndRecordCommand makes the command it (untyped, or with data of
    // kind typ) and records it; RecordTypedCommand only records with data.
    // Data points at zero-terminated UTF-16 for the text kinds, 8-bit text
    // for rm_Text and rm_Mss, the record otherwise.
    virtual void SetAndRecordCommand(int32_t command, int32_t param) {}
    virtual void SetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data) {}
    virtual void RecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data) {}
    virtual bool CanRepeat() const { return false; }
    virtual void DoRepeat() {}
    // A search of a document window found nothing: a playing macro ends
    // its innermost repetition.
    virtual void MacroSearchFailed() {}
    // The main window, whose RepeatMsgDo records a dialog's result and
    // performs it; none without one.
    virtual TQRXMainBasic* MainBasic() const { return nullptr; }
    // The print preview blocks typing while it is open.
    virtual bool PrintPreviewOpen() const { return false; }
    // The print preview's paragraph-areas button is down.
    virtual bool ParagraphAreasShown() const { return false; }

    // The installed host; none before one is installed. Not owned.
    static TWindowHost* Current();
    static void Install(TWindowHost* host);

private:
    QWidget* FCommandTarget = nullptr;  // not owned; cleared by the window when it goes
    int32_t FBringingToFront = 0;
    int32_t FActivationRecordingPaused = 0;
};
