#pragma once

#include "document/seams/TOpenDialogRequest.h"

#include <QString>
#include <cstdint>
#include <memory>

class TDCFile;
class TDatei;
class TMergeAppModel;
struct TLocation;

// What the document road asks of the main window: status line and gauge,
// bringing documents to the front, the save dialog, the part windows and
// the window-side bookkeeping when a document comes or goes. The program
// without windows uses the headless shell, which shows nothing, opens no
// windows and cancels every dialog. Held by the application context.
class TDateiShell {
public:
    virtual ~TDateiShell() = default;

    // Progress and hints for the window's status line: a batch run shows
    // them nowhere.
    virtual void SetStatusLine(const QString& text) {}
    // An outcome the user is to hear of (what an import left out): a
    // window shows it on its status line, a batch run tells it on stderr.
    virtual void Notice(const QString& text) { SetStatusLine(text); }
    // A click on the status line text now shows L, until the line changes.
    virtual void SetStatusClick(const TLocation& L) {}
    // The status panel of background work.
    virtual void SetBackgroundStatus(const QString& text) {}
    // Percent while above 0; 0 or -1 hides the gauge.
    virtual void SetStatusGauge(int32_t percent) {}
    virtual void BringToFront(TDatei& D) {}
    // The document of the active window (a document, road-map or stemma
    // window); none when another window or no window is active.
    virtual TDatei* ActiveDocument() { return nullptr; }
    virtual void BringApplicationToFront() {}
    // The save dialog: the chosen file, empty on Cancel.
    virtual QString SaveDialog(const QString& proposed, const QString& folder) { return QString(); }
    // The open dialog: the chosen file, empty on Cancel.
    virtual QString OpenDialog(const TOpenDialogRequest& R) { return QString(); }
    // The main window's setting to synchronise all windows of a document
    // when a combined document follows another.
    virtual bool SyncWindowsAlways() const { return true; }
    // The "Use Document Format" dialog: the chosen template, empty on Cancel.
    virtual QString ChooseTemplate() { return QString(); }
    // The "Save As Document Template" dialog: false on Cancel, else Name
    // holds the name typed or chosen.
    virtual bool SaveTemplateDialog(QString& Name) { return false; }
    // The save dialog of the export commands: the chosen file, empty on
    // Cancel; R.FilterIndex comes back as the user left it.
    virtual QString SaveFileDialog(TOpenDialogRequest& R) { return QString(); }
    // Opens the part windows recorded as open; the headless shell has none.
    virtual void OpenWindows(TDatei& D) {}
    virtual void CloseWindows(TDatei& D) {}
    // The part windows show a new file name.
    virtual void SetTitles(TDatei& D) {}
    // A document is going away: floating windows drop it.
    virtual void DateiAbmelden(TDatei& D) {}
    // The document navigator rebuilds its tree.
    virtual void NavigatorUpdate() {}
    // Its rebuilds wait from a begin to the matching end (they nest).
    virtual void NavigatorBeginUpdate() {}
    virtual void NavigatorEndUpdate() {}
    // A part's window became active: the navigator selects the part.
    virtual void NavigatorSelect(TDCFile& part) {}

    // Importing apparatus and notes entries: the "Import Apparatus/Notes
    // Entries" dialog shown for target FD and Source; false on Cancel, else
    // Choice holds the parts and the method chosen.
    virtual bool MergeAppDialog(TDatei& FD, TDatei& Source, TMergeAppModel& Choice) { return false; }
};

// Holds the navigator's rebuilds while several windows open; the one
// rebuild follows at the end, however the work ends.
class TNavigatorUpdates {
public:
    TNavigatorUpdates();
    ~TNavigatorUpdates();
    TNavigatorUpdates(const TNavigatorUpdates&) = delete;
    TNavigatorUpdates& operator=(const TNavigatorUpdates&) = delete;
};

// The context's shell: the headless one until a window system sets another.
TDateiShell& DateiShell();
void SetDateiShell(std::unique_ptr<TDateiShell> shell);
