#pragma once

#include "app/batch/TCommandLine.h"
#include "app/mainwindow/ShowCommands.h"
#include "app/timers/TTimerWindow.h"
#include "core/TQRXMainBasic.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QToolBar;
class QToolButton;
class QAction;
class TDatei;
class TDCFile;
class TFormatBoxes;
class TMenuUpdater;
struct TAbsatz;
struct TSchrift;
class TFileCommands;
class TKeyboardMenus;
class TMainTimers;
class TLineal;
class TStatusClickEvent;
class TStatusInfoLabel;

// How the program was started, as the main window's first show needs it.
struct TStartParams {
    QStringList Params;                  // file names made absolute, or switches
    bool RunningInstanceAtStart = false;  // another instance ran: no AutoSave recovery
};

// The program's one main window: the frame of the document windows, the
// tool bar and status bar, and the command hub that forwards every menu,
// tool-bar and keyboard command to the window that carries it out. Lower
// layers reach it through TQRXMainBasic.
class TMainForm : public QMainWindow, public TQRXMainBasic, private TTimerWindow {
public:
    explicit TMainForm(TStartParams start = {});
    ~TMainForm() override;

    // ---- TQRXMainBasic ----
    void SetStatusLine(const QString& text) override;
    QObject* KeyboardPopupMenu() override;
    bool TryPassMenuClick(int32_t cmMsg) override;
    void CharMapDialog(QObject* sender, char32_t wc, bool extChar, bool wildCards) override;
    void KeyboardGetResult(char32_t lastChar, char32_t thisChar, QString& result, bool& backSpace) override;
    void MenuKeyboardDo(QObject* sender) override;
    void RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData) override;

    // The ruler over the document windows.
    TLineal* Lineal() const { return FLineal; }

    // ---- routing ----
    void PassMenuClick(QObject* sender);
    void PassFormatClick(QObject* sender);
    void PassFormatDblClick(QObject* sender);
    bool MayFormat();
    intptr_t PassMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    intptr_t PassAllMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    intptr_t PassAllCommand(int32_t command, intptr_t lParam);
    void PassString(const QString& s);
    void SetSearchUntil();

    // ---- messages to the user, with the floating windows out of the way ----
    int32_t ResMessageBox(int32_t textId, int32_t captionId, uint32_t flags);
    int32_t ResArgMessageBox(int32_t textId, int32_t captionId, uint32_t flags, const QStringList& args);
    int32_t ResArgTransMessageBox(int32_t textId, int32_t captionId, uint32_t flags, const QStringList& args,
                                  uint32_t timeOutMs);
    void ShowTopWindows(bool value);

    // ---- menu and tool-bar state ----
    // Brings every managed item and action in line with the active child;
    // sender is the menu about to show (its disabled items are hidden when
    // it is a pop-up menu), or none.
    void UpdateMenuItems(QObject* sender = nullptr);
    // The tool bar's template boxes show D's templates (none: empty).
    void UpdateToolbar(TDatei* D, bool forceSigla);
    // The format at the caret of Ch (or of the find window: none); a
    // template name not given disables its box.
    void UpdateToolbarFormat(const std::optional<QString>& paraVorlage, const std::optional<QString>& fontVorlage,
                             const TAbsatz* A, const TSchrift* S, QWidget* Ch);
    // Refills the font box: the recent fonts, the separator, every family.
    void FillFontNames();
    void SelectRecentFont(const QString& name);
    // The show-commands items and the layout's switches follow FShowCommands;
    // the document windows are redrawn.
    void ApplyShowCommands();
    const TShowCommands& ShowCommands() const { return FShowCommands; }
    TFormatBoxes& FormatBoxes() const { return *FFormatBoxes; }

    // ---- redraw lock, nestable ----
    void LockRedraw();
    void UnlockRedraw();

    // ---- status bar ----
    QString StatusLine() const;
    void SetStatusClickEvent(std::unique_ptr<TStatusClickEvent> event);
    void SetStatusGauge(int32_t percent);
    void SetPageLabel(const QString& text);
    bool StatusGaugeUsed() const;
    void SetBackgroundStatus(const QString& text);
    bool Overwrite() const { return FOverwrite; }
    void SetOverwrite(bool value);
    bool MarkierungErweitern() const { return FMarkierungErweitern; }
    void SetMarkierungErweitern(bool value);
    bool SyncWindowsAlways() const { return FSyncWindowsAlways; }
    void SetSyncWindowsAlways(bool value) { FSyncWindowsAlways = value; }
    bool SyncDocsAlways() const { return FSyncDocsAlways; }
    void SetSyncDocsAlways(bool value) { FSyncDocsAlways = value; }
    bool IsOnACPower() const { return FACConnected; }
    // Full size: the window covers the screen without frame and status bar;
    // leaving it brings back the state from before.
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool on);
    // The recording mark shows while a macro is recorded; the general timer blinks it.
    void SetRecordMarkVisible(bool visible);
    QWidget* RecordMark() const;

    // ---- child windows ----
    QRect ClientRest() const;
    void KeepWithin(QWidget* f);
    void AccomodateChildPosition(QWidget* f, const QRect& r);
    void ActivateMDIChild(QWidget* child);
    // The widget of the active (or, while the program is in the background,
    // the current) MDI child; none without children.
    QWidget* ActiveMDIChild() const;
    // The active MDI child when it is a document window.
    QWidget* ActiveDChild() const;
    QMdiSubWindow* AddMDIChild(QWidget* child);
    QMdiArea* MdiArea() const { return FMdiArea; }
    bool ScrollBarsOn() const;
    void SetScrollBarsOn(bool on);
    void SetInputFocus();

    // ---- floating tool windows ----
    void CloseTopWindows();
    void DateiAbmelden(TDatei& D);
    void HideDesigner();
    void ShowDesigner();
    void ShowToolWindows(bool show);

    // ---- clipboard indicator ----
    // The paste-reference picture shows while the clipboard holds a reference.
    void AdjustToClipboard();
    void ReferenceCreated();
    QWidget* PasteReferencePicture() const;

    // ---- graphics viewers ----
    // The open viewer child whose last target part is fl, none when there is none.
    QWidget* HasGraphicsViewer(TDCFile* fl) const;
    // That viewer, or a new one from MakeGraphicsViewer (none without it).
    QWidget* GetGraphicsViewer(TDCFile* fl);

    // Opens a file by its kind: a picture in the graphics viewer, a macro
    // file is played once the user agrees (it comes from outside the
    // program's menus), anything else as a document with its windows.
    // Failures give none.
    TDatei* OpenFile(const QString& fileName);

    // Closes every open document, the closing forced when Force (a changed
    // one still asks, with Yes and No only). Stops at the first document
    // that stays open and raises, naming it; the others stay open too.
    void CloseFiles(bool Force);
    // The last automation client let go in an automation start: every
    // document closes and the message loop ends. When a document stays
    // open the user is told and the program keeps running.
    void ComServerLastRelease();

    // A file handed over by a second start: wParam 0 opens it, 1 prints it
    // without the dialog and closes it. The window comes to the front
    // whatever happened.
    bool ReceiveHandOff(int32_t wParam, const QString& text);

    // Fonts were installed or removed: the cached metrics are stale and
    // every open document lays itself out again.
    void FontsChanged();
    // The font database signalled: FontsChanged when the installed families
    // changed, once no pages are being made.
    void FontDatabaseChanged();

    // The find/replace window while it exists; the sigla window is
    // TSiglaDlg::Current().
    QPointer<QWidget> FindReplaceWnd;
    // The floating tool windows that hide while a print preview shows.
    std::vector<QPointer<QWidget>> ToolWindows;

    // Seams for what later parts of the program bring; each has a default
    // that keeps the program going without them.
    std::function<TCommandLineOutcome(const QStringList& params)> ProcessCommandLine;
    // The program's exit status as the command line left it.
    int32_t CommandLineExitCode() const { return FCommandLineExitCode; }
    std::function<void()> RestoreAutoSave;
    std::function<bool(const QString& file)> OpenGraphicsFile;  // false: no viewer
    std::function<QWidget*(TDCFile* fl)> MakeGraphicsViewer;   // a new viewer child
    std::function<bool(const QString& file)> LoadMacroFile;     // false: no recorder

    // The controls the command routing reads (for the tests and the menus).
    QToolButton* FormatButton(int32_t id) const;
    QLabel* InfoPanel() const;
    QWidget* GaugePanel() const { return FPanelGauge; }
    int32_t LockRedrawCount() const { return FLockRedrawCount; }
    TFileCommands& FileCommands() { return *FFileCommands; }
    TMainTimers& Timers() { return *FTimers; }
    // The program's keyboard with its menus and status-bar panel.
    TKeyboardMenus& KeyboardMenus() const { return *FKeyboardMenus; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void MakeToolBar();
    void MakeFormatBoxes();
    void ConnectMenuUpdates();
    void ShowViewButtons();
    void MakeStatusBar();
    void ReadWindowSettings();
    void FormShow();
    void Maximize();
    bool WaitsForAnswer() const;
    bool FormCloseQuery();
    void FormClose();
    void WriteWindowSettings();
    QWidget* RoutingTarget() const;  // command target when visible, else the active child
    QWidget* MessageTarget() const;  // command target when any, else the active child
    void StatusInfoClicked();
    void ResetInfoPanelLook();
    void HookMenuHover();

    // ---- TTimerWindow ----
    void SetLockLamps(bool capsLock, bool numLock) override;
    bool RecordMarkVisible() const override;
    void SetRecordMarkSolid(bool solid) override;
    bool ModalFormShown() const override;
    void SetOnACPower(bool onMains) override;

    TStartParams FStart;
    int32_t FCommandLineExitCode = 0;
    QMdiArea* FMdiArea = nullptr;
    QToolBar* FSpeedPanel = nullptr;
    QToolButton* FJustifiedButton = nullptr;
    QAction* FToolbarItem = nullptr;  // View menu: tool bar shown
    QAction* FRulerItem = nullptr;    // View menu: ruler shown
    TLineal* FLineal = nullptr;       // over the MDI area while FRulerItem is checked
    TStatusInfoLabel* FSLInfo = nullptr;
    QWidget* FPanelGauge = nullptr;
    QProgressBar* FSLGauge = nullptr;
    QLabel* FLCaps = nullptr;
    QLabel* FLNum = nullptr;
    QLabel* FLOverwrite = nullptr;
    QLabel* FLExpand = nullptr;
    QLabel* FSLBackground = nullptr;
    QLabel* FSLPage = nullptr;  // the page of the caret
    QLabel* FSRecord = nullptr;  // the recording mark
    TStatusInfoLabel* FIPasteReference = nullptr;
    QPointer<QWidget> FRedrawShield;  // swallows the mouse while drawing is off

    bool TbDblClick = false;
    Qt::WindowStates PreWindowState = Qt::WindowNoState;
    bool FOverwrite = false;
    bool FMarkierungErweitern = false;
    bool FSyncWindowsAlways = true;
    bool FSyncDocsAlways = true;
    bool FFullSize = false;
    std::unique_ptr<TStatusClickEvent> FStatusClickEvent;  // owned
    bool FACConnected = true;
    int32_t FLockRedrawCount = 0;
    uint32_t FStatusGeneration = 0;  // counts changes of the status line and its action
    bool FShown = false;
    TShowCommands FShowCommands;
    std::unique_ptr<TFileCommands> FFileCommands;
    QStringList FInstalledFamilies;  // as FontsChanged last saw them
    std::unique_ptr<TMainTimers> FTimers;        // from creation to destruction
    std::unique_ptr<TFormatBoxes> FFormatBoxes;  // the boxes are the tool bar's widgets
    std::unique_ptr<TMenuUpdater> FMenuUpdater;
    std::unique_ptr<TKeyboardMenus> FKeyboardMenus;  // from the status bar's making to destruction
};

// The main window while one exists.
TMainForm* MainForm();
// The command id a menu item, action or button carries; 0 when none.
int32_t CommandIdOf(QObject* sender);
