/*
 * Builds and runs the program's main window: menus, tool bar, ruler, status line and the workspace
 * for child windows. Construction lays everything out and reads the stored settings; the first
 * show opens the tool windows and the documents named at the start, and an accepted close writes
 * the settings back. Format and command buttons carry their command in a "commandId" property that
 * the click handlers pass on. Child windows sit in MDI sub-windows and are kept inside the
 * workspace. Hints, messages and a clickable action share one status label, and a generation
 * counter tells whether the text was replaced meanwhile.
 */
#include "app/mainwindow/TMainForm.h"
#include "app/startup/MissingFileReport.h"
#include "app/keyboard/TKeyboardMenus.h"

#include "app/mainwindow/ChildGeometry.h"
#include "app/mainwindow/FileActions.h"
#include "app/mainwindow/TFileCommands.h"
#include "app/mainwindow/FindActions.h"
#include "app/mainwindow/FormattingToolActions.h"
#include "app/mainwindow/OutputActions.h"
#include "app/mainwindow/MacroActions.h"
#include "app/macromenu/TMacroMenu.h"
#include "app/olecont/TOLEContPool.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/ReferenceActions.h"
#include "app/menuhandlers/EditMenuHandlers.h"
#include "app/menuhandlers/FileMenuHandlers.h"
#include "app/menuhandlers/ToolsMenuHandlers.h"
#include "app/startup/Preferences.h"
#include "app/startup/StoredParams.h"
#include "editor/window/TDChildCommandTable.h"
#include "editor/facsimile/TGraphicsViewerWindow.h"
#include "app/timers/TMainTimers.h"
#include "app/viewhandlers/FullSize.h"
#include "app/viewhandlers/ViewActions.h"
#include "app/viewhandlers/KeyboardActions.h"
#include "app/help/HelpActions.h"
#include "app/mainwindow/TStatusClickEvent.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/menustate/TMenuUpdater.h"
#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/navigation/TDocNavigation.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/formattool/TFrmExtFormat.h"
#include "editor/FillFontFamilies.h"
#include "editor/ruler/TLineal.h"
#include "editor/collation/TManualCollation.h"
#include "editor/sigla/TSiglaDlg.h"
#include "editor/toolwindows/ChildPlacement.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TFontCache.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/draw/TDrawObjects.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

// The status line: a label that runs the attached action when clicked.
class TStatusInfoLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    // The event is not asked for its button, so a right click runs the action too. The base class
    // is called after the action returns, so the action must not delete this label.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (OnClick)
            OnClick();
        QLabel::mousePressEvent(event);
    }
};

namespace {

// Set by the constructor and cleared by the destructor; MainForm() is null outside that span.
TMainForm* TheMainForm = nullptr;

const QString SWindow = QStringLiteral("Window");
const QString SPreferences = QStringLiteral("Preferences");
const QString SCustomColors = QStringLiteral("CustomColors");
// The default colours are i * 0x111111, a grey ramp from 0 for i = 0 to 0xFFFFFF for i = 15. A
// seventeenth entry would no longer fit into 24 bits.
constexpr int32_t CustomColorCount = 16;
constexpr int32_t CmEditMode = 41000, CmMadeUpMode = 41001;
// Serves as tool tip, as status text and as a key: AdjustToClipboard compares the status line with
// it to decide whether the text is its own to remove.
const QString PasteReferenceHint = QStringLiteral("A reference has been created for pasting");
const QString ReferenceMime = QStringLiteral("application/x-qrx-reference");

// One tool bar button. The name becomes the object name, the id becomes the "commandId" property;
// text and hint are read as UTF-8, which the symbols in the tables need.
struct TButtonSpec {
    const char* name;
    int32_t id;
    const char* text;
    const char* hint;
};

// The format buttons with their command ids; the three plain alignments
// form one exclusive group.
const TButtonSpec FormatButtons[] = {
    {"TBFontBold", 103, "B", "Bold (Shift+Ctrl+B)"},
    {"TBFontItalic", 104, "I", "Italic (Shift+Ctrl+I)"},
    {"TBAlignLeft", 112, "L", "Left aligned"},
    {"TBAlignRight", 113, "R", "Right aligned"},
    {"TBAlignCenter", 114, "C", "Centered"},
    {"TBAlignBlock", 115, "J", "Justified"},
    {"TBFontCapital", 105, "AB", "Capitals (Shift+Ctrl+C)"},
    {"TBFontSmallCaps", 106, "Ab", "Small capitals (Shift+Ctrl+K)"},
    {"TBFontSuperscript", 124, "x\u00B2", "Superscript (Shift+Ctrl+S)"},
    {"TBFontSubscript", 125, "x\u2082", "Subscript (Shift+Ctrl+U)"},
    {"TBFontUnderline", 107, "U", "Underline (Shift+Ctrl+D)"},
    {"TBFontStrikeout", 108, "S", "Strikeout (Shift+Ctrl+T)"},
    {"TBFontHidden", 109, "H", "Hidden (Shift+Ctrl+X)"},
    {"TBFontRTL", 110, "\u2190", "Writing direction (Shift+Ctrl+L)"},
    {"TBParagraphdirection", 128, "\u00B6", "Paragraph direction"},
};

// Unlike the format buttons these do not stay down, and their clicks go through PassMenuClick
// instead of PassFormatClick.
const TButtonSpec CommandButtons[] = {
    {"TBShowControlChars", 41090, "\u00B6\u00B6", "Show nonprinting characters (Shift+Ctrl+'+')"},
    {"TBSynchronize", 41091, "Sync", "Synchronize (F6)"},
    {"TBTeiTag", 41027, "TEI", "TEI Tag (Ctrl+F8)"},
    {"TBAppRef", 41016, "App", "Apparatus reference (F5)"},
    {"TBNotRef", 41017, "Note", "Note reference (Shift+F5)"},
};

// A lamp is lit by enabling the label and goes dark by disabling it, so the style's greyed text is
// the "off" look.
QLabel* MakeLamp(const QString& text, const char* name, QWidget* parent)
{
    auto* lamp = new QLabel(text, parent);
    lamp->setObjectName(QLatin1String(name));
    lamp->setEnabled(false);  // dark until lit
    return lamp;
}

}  // namespace

// Gives 0 for a null sender and also for an object without the property, since an invalid QVariant
// converts to 0. No command may therefore use the id 0.
int32_t CommandIdOf(QObject* sender)
{
    return sender == nullptr ? 0 : sender->property("commandId").toInt();
}

TMainForm* MainForm()
{
    return TheMainForm;
}

TMainForm::TMainForm(TStartParams start) : FStart(std::move(start))
{
    // Set before FormCreate, so that MainForm() already answers while the window is being built.
    TheMainForm = this;
    // Regular files are opened and paths that do not exist are reported; a path that exists but is
    // no file, such as a folder, is passed over silently. FormShow calls this through the member,
    // so it can be replaced between construction and the first show.
    ProcessCommandLine = [this](const QStringList& params) {
        for (const QString& param : params) {
            if (QFileInfo(param).isFile())
                OpenFile(param);
            else if (!QFileInfo::exists(param))
                ReportMissingFileLater(this, param);
        }
        return TCommandLineOutcome{};
    };
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The children go after this part of the window: what they signal on
    // their way out must not reach the menu state. The keyboard goes first.
    FKeyboardMenus.reset();
    FMenuUpdater.reset();
    // QWidget's destructor deletes the workspace only after this class's members are gone, so a
    // signal from the area would otherwise reach a half-destroyed form.
    if (FMdiArea != nullptr)
        disconnect(FMdiArea, nullptr, this, nullptr);
    // A form created later may have taken the pointer over; then it stays with that one.
    if (TheMainForm == this)
        TheMainForm = nullptr;
}

// The order matters. The menus come first because MenuAction looks up items in them, the tool bar
// and status bar exist before the settings are applied to them, and the menu hooks come last
// because they need both the finished menus and the timers.
void TMainForm::FormCreate()
{
    setObjectName(QStringLiteral("Lectiora"));
    setWindowTitle(QStringLiteral("Lectiora"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FLineal = new TLineal(central);
    FMdiArea = new QMdiArea(central);
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(FLineal);
    column->addWidget(FMdiArea);
    setCentralWidget(central);
    BuildMainMenus(*this);
    WireMacroActions(*this);
    LoadMacroMenu(*this);
    WireFindActions(*this);
    WireFormattingToolActions(*this);
    WirePrintAction(*this);
    WireReferenceActions(*this);
    WireMakePDFAction(*this);
    WirePrintPreviewAction(*this);
    // Leaving by command goes through close(), and so through closeEvent with its question and the
    // storing of the settings.
    FFileCommands = std::make_unique<TFileCommands>([this] { close(); });
    WireFileActions(*this, *FFileCommands);
    WireHelpActions(*this);
    FToolbarItem = MenuAction(*this, "WindowsToolbar");
    FToolbarItem->setCheckable(true);
    FRulerItem = MenuAction(*this, "WindowsRuler");
    FRulerItem->setCheckable(true);
    connect(FRulerItem, &QAction::toggled, FLineal, &QWidget::setVisible);
    MakeToolBar();
    MakeStatusBar();
    FKeyboardMenus = std::make_unique<TKeyboardMenus>(*this);
    // After the tool bar and the status bar: the Edit items add the undo
    // list's button, the View and Keyboard items use the lamps.
    WireFileMenuHandlers(*this);
    WireEditMenuHandlers(*this);
    WireToolsMenuHandlers(*this);
    WireViewActions(*this);
    WireKeyboardActions(*this);
    TbDblClick = false;
    ReadWindowSettings();
    ConnectMenuUpdates();
    // QAction emits toggled only when the state changes. A stored "off" that meets an unchecked
    // item would emit nothing and leave the ruler showing, so its visibility is set here once
    // more.
    FLineal->setVisible(FRulerItem->isChecked());
    setAcceptDrops(true);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { AdjustToClipboard(); });
    // Takes the list that FontDatabaseChanged compares with. It is filled before the signal is
    // connected, so the first signal has something to be measured against.
    FillFontFamilies(FInstalledFamilies);
    connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] { FontDatabaseChanged(); });
    FTimers = std::make_unique<TMainTimers>(static_cast<TTimerWindow&>(*this));
    MakeOLEContPool(*this);
    HookMenuHover();
}

// A highlighted menu item is user activity, as typing is.
void TMainForm::HookMenuHover()
{
    // Reaches the menus that exist at this moment; a menu created later does not count as activity
    // unless it is connected itself.
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::hovered, this, [this] { FTimers->NotIdle(); });
}

// Fills the tool bar from the two tables, with the undo button in front and the window mode button
// between them. FormatButton searches this bar by command id, so ids must stay unique within it.
void TMainForm::MakeToolBar()
{
    FSpeedPanel = addToolBar(QStringLiteral("SpeedPanel"));
    FSpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    FSpeedPanel->setMovable(false);
    auto* undo = new QToolButton(FSpeedPanel);
    undo->setText(QStringLiteral("\u21B6"));
    undo->setToolTip(QStringLiteral("Undo (Ctrl+Z)"));
    undo->setProperty("commandId", TDChildCommands::Undo);
    connect(undo, &QToolButton::clicked, this, [this, undo] { PassMenuClick(undo); });
    FSpeedPanel->addWidget(undo);
    FSpeedPanel->addSeparator();
    // The group is exclusive by default: pressing 113 releases 112 or 114, and a click on the
    // button that is down does not release it.
    auto* alignments = new QButtonGroup(this);
    for (const TButtonSpec& spec : FormatButtons) {
        auto* button = new QToolButton(FSpeedPanel);
        button->setObjectName(QLatin1String(spec.name));
        button->setText(QString::fromUtf8(spec.text));
        button->setToolTip(QString::fromUtf8(spec.hint));
        button->setStatusTip(button->toolTip());
        button->setCheckable(true);
        button->setProperty("commandId", spec.id);
        // Takes in 112, 113 and 114. Justified, 115, stays outside, so it can be down together
        // with one of the three.
        if (spec.id >= 112 && spec.id <= 114)
            alignments->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, button] { PassFormatClick(button); });
        FSpeedPanel->addWidget(button);
    }
    // The row with id 115 must stay in FormatButtons: without it the search gives null, and the
    // next line calls through the result. The filter is what lets eventFilter see the double
    // click.
    FJustifiedButton = FormatButton(115);
    FJustifiedButton->installEventFilter(this);
    FSpeedPanel->addSeparator();
    auto* windowMode = new QToolButton(FSpeedPanel);
    windowMode->setObjectName(QStringLiteral("SBWindowMode"));
    windowMode->setText(QStringLiteral("Made-up"));
    windowMode->setToolTip(QStringLiteral("Window mode (Edit / Made-up)"));
    windowMode->setCheckable(true);
    connect(windowMode, &QToolButton::clicked, this,
            [this](bool down) { TryPassMenuClick(down ? CmMadeUpMode : CmEditMode); });
    FSpeedPanel->addWidget(windowMode);
    for (const TButtonSpec& spec : CommandButtons) {
        auto* button = new QToolButton(FSpeedPanel);
        button->setObjectName(QLatin1String(spec.name));
        button->setText(QString::fromUtf8(spec.text));
        button->setToolTip(QString::fromUtf8(spec.hint));
        button->setStatusTip(button->toolTip());
        button->setProperty("commandId", spec.id);
        connect(button, &QToolButton::clicked, this, [this, button] { PassMenuClick(button); });
        FSpeedPanel->addWidget(button);
    }
    MakeFormatBoxes();
}

// Widgets added normally sit on the left, the permanent ones on the right. The info label has
// stretch 1 and takes the room that is left, so the lamps keep to the right edge.
void TMainForm::MakeStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setMinimumHeight(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    FIPasteReference = new TStatusInfoLabel(QStringLiteral("\u2398"), bar);
    FIPasteReference->setObjectName(QStringLiteral("IPasteReference"));
    FIPasteReference->setToolTip(PasteReferenceHint);
    FIPasteReference->setProperty("commandId", TDChildCommands::Paste);
    FIPasteReference->OnClick = [this] { PassMenuClick(FIPasteReference); };
    FIPasteReference->hide();
    bar->addWidget(FIPasteReference);
    FSLInfo = new TStatusInfoLabel(QStringLiteral("Press F1 for help"), bar);
    FSLInfo->setObjectName(QStringLiteral("SLInfo"));
    FSLInfo->OnClick = [this] { StatusInfoClicked(); };
    bar->addWidget(FSLInfo, 1);
    FPanelGauge = new QWidget(bar);
    FPanelGauge->setObjectName(QStringLiteral("PanelGauge"));
    FSLGauge = new QProgressBar(FPanelGauge);
    FSLGauge->setRange(0, 100);
    FSLGauge->setFixedWidth(120);
    // Four pixels wider than the bar inside it. The panel, not the bar, is shown and hidden, and
    // StatusGaugeUsed asks the panel.
    FPanelGauge->setFixedWidth(124);
    FPanelGauge->hide();
    bar->addWidget(FPanelGauge);
    FLCaps = MakeLamp(QStringLiteral("CAPS"), "LCaps", bar);
    FLNum = MakeLamp(QStringLiteral("NUM"), "LNUM", bar);
    FLOverwrite = MakeLamp(QStringLiteral("OVER"), "LOverwrite", bar);
    FLExpand = MakeLamp(QStringLiteral("EXP"), "LExpand", bar);
    FSLBackground = new QLabel(bar);
    FSLBackground->setObjectName(QStringLiteral("SLBackground"));
    FSLPage = new QLabel(bar);
    FSLPage->setObjectName(QStringLiteral("SLPage"));
    FSRecord = new QLabel(QStringLiteral("REC"), bar);
    FSRecord->setObjectName(QStringLiteral("SRecord"));
    FSRecord->setStyleSheet(QStringLiteral("color: red"));
    FSRecord->setFrameShape(QFrame::Box);
    FSRecord->hide();
    bar->addPermanentWidget(FSLPage);
    bar->addPermanentWidget(FSRecord);
    for (QLabel* panel : {FLCaps, FLNum, FLOverwrite, FLExpand, FSLBackground})
        bar->addPermanentWidget(panel);
}

// Needs the tool bar, the status bar and the two menu items, all of which FormCreate makes
// beforehand. Full size, maximised and the tool windows are left to FormShow, because they need
// the window on the screen.
void TMainForm::ReadWindowSettings()
{
    TQRXIniFile& ini = Settings();
    for (int32_t i = 0; i < CustomColorCount; ++i) {
        const int32_t color = ini.ReadInteger(SCustomColors, QString::number(i), i * 0x111111);
        QColorDialog::setCustomColor(i, ToQColor(TColorRef(color)));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Right and Bottom are stored as edges, not as width and height: the defaults 0, 0, 500, 350
    // describe a window 500 wide and 350 high. The screen area is passed along to fit the bounds
    // to it; without a screen 1024 by 768 is assumed.
    setGeometry(FitWindowBounds(ini.ReadInteger(SWindow, QStringLiteral("Left"), 0),
                                ini.ReadInteger(SWindow, QStringLiteral("Top"), 0),
                                ini.ReadInteger(SWindow, QStringLiteral("Right"), 500),
                                ini.ReadInteger(SWindow, QStringLiteral("Bottom"), 350), available));
    FToolbarItem->setChecked(ini.ReadBool(SWindow, QStringLiteral("Toolbar"), true));
    FSpeedPanel->setVisible(FToolbarItem->isChecked());
    FRulerItem->setChecked(ini.ReadBool(SWindow, QStringLiteral("Ruler"), true));
    FSyncWindowsAlways = ini.ReadBool(SPreferences, QStringLiteral("SynchronizeWindows"), true);
    FSyncDocsAlways = ini.ReadBool(SPreferences, QStringLiteral("SynchronizeDocuments"), true);
    SetOverwrite(false);
    FShowCommands = TShowCommands::FromText(ini.ReadString(SPreferences, QStringLiteral("ShowCommands"), QStringLiteral("+")));
    ApplyShowCommands();
}

// Hints go to the status line, unless an action waits there for a click.
bool TMainForm::event(QEvent* event)
{
    // Handled here and reported as done, so QMainWindow does not also show the tip as a message in
    // the status bar, which would cover the widgets on its left. An empty tip, sent when the
    // pointer leaves an item, empties the label.
    if (event->type() == QEvent::StatusTip) {
        if (!FStatusClickEvent)
            FSLInfo->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---- first show and shutdown ----

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The native window exists only from the first show on and may be a new one at a later show,
    // so the filter is installed each time. Installing it twice on the same object does not make
    // it run twice.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    if (FShown)
        return;
    // Set before FormShow, because resizes caused there, by Maximize for instance, must already
    // scale the documents' windows.
    FShown = true;
    FormShow();
}

// Runs once. Full size comes before the maximised state, since the latter looks at FFullSize, and
// both come before the documents, which are placed in the workspace as it is then.
void TMainForm::FormShow()
{
    FACConnected = IsOnMainsPower();
    TQRXIniFile& ini = Settings();
    if (ini.ReadBool(SWindow, QStringLiteral("FullSize"), false))
        ClickFullSize(*this, true, Qt::NoModifier);
    if (ini.ReadBool(SWindow, QStringLiteral("DocumentNavigator"), false))
        if (QAction* navigator = MenuAction(*this, "MIDocNavigator"))
            navigator->trigger();
    if (ini.ReadBool(SWindow, QStringLiteral("ExtendedFormatting"), false))
        if (QAction* formatTool = MenuAction(*this, "FormatToolWindow"))
            formatTool->trigger();
    // In full size the window is maximised once it leaves full size.
    if (ini.ReadBool(SWindow, QStringLiteral("Maximized"), true)) {
        if (FFullSize)
            PreWindowState |= Qt::WindowMaximized;
        else
            Maximize();
    }
    QStringList params = FStart.Params;
    // Parameters given at the start win; the stored ones are read only when there are none.
    if (params.isEmpty())
        params = ParseStoredParams(ini.ReadString(QStringLiteral("Update"), QStringLiteral("Params"), QString()));
    const TCommandLineOutcome outcome = ProcessCommandLine ? ProcessCommandLine(params) : TCommandLineOutcome{};
    FCommandLineExitCode = outcome.ExitCode;
    if (outcome.ClosesProgram()) {
        // The close is put off to the event loop, because this still runs inside the show event.
        // The return also skips the restoring of automatically saved documents.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (!FStart.RunningInstanceAtStart && RestoreAutoSave)
        RestoreAutoSave();
}

// The window system answers a maximisation some time after the first show,
// where the documents named at the start open and place their windows: the
// window takes at once the size it is to have, so that they are placed in
// the workspace they will be seen in.
void TMainForm::Maximize()
{
    if (const QScreen* where = screen()) {
        // setGeometry takes the area without the frame, so the frame's margins are taken off the
        // available area. With no native window yet the margins count as 0.
        const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        setGeometry(where->availableGeometry().marginsRemoved(frame));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

// CanClose is asked first, and a refusal leaves the window open with nothing stored. Only
// ESettingsError is caught here; after it the user is told and the close goes on.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The store may be locked or gone by now: the window closes all the same.
    try {
        FormClose();
    } catch (const ESettingsError& e) {
        TAppContext::Current().UI().MessageBox(
            QStringLiteral("The window settings could not be stored: %1").arg(QString::fromStdString(e.what())),
            QStringLiteral("Settings"), MsgBox::Ok | MsgBox::IconWarning);
    }
    event->accept();
}

// A close that reaches the window while a question or dialog waits for the
// user waits too. The window system holds back the close button then, but
// not while the window runs a close of its own (File > Exit asking whether
// to save): Qt takes the second close for the first one done, and the
// program ended under the open question.
bool TMainForm::WaitsForAnswer() const
{
    return ModalPhaseCount() > 0 || ModalFormShown();
}

bool TMainForm::FormCloseQuery()
{
    return Dateien().CanClose();
}

// The preferences are written before the window settings; if the first throws, the second is not
// reached and closeEvent reports the failure.
void TMainForm::FormClose()
{
    if (TSiglaDlg* sigla = TSiglaDlg::Current())
        sigla->close();
    ReadWritePreferences(true);
    WriteWindowSettings();
}

void TMainForm::WriteWindowSettings()
{
    TQRXIniFile& ini = Settings();
    for (int32_t i = 0; i < CustomColorCount; ++i) {
        const QColor color = QColorDialog::customColor(i);
        ini.WriteInteger(SCustomColors, QString::number(i),
                         int32_t(MakeColorRef(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()))));
    }
    ini.WriteBool(SWindow, QStringLiteral("FullSize"), FFullSize);
    // Without a window manager "maximised" is only asked for: the window
    // keeps the size it was given, and that size is the one to restore.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Keeps apart a window that really fills the screen and one that merely has the maximised
    // flag. In full size neither says anything about the state to return to, so PreWindowState is
    // asked instead.
    const bool filling = isMaximized() && (screen == nullptr || FillsScreen(frameGeometry(), screen->availableGeometry()));
    const bool maximized = FFullSize ? PreWindowState.testFlag(Qt::WindowMaximized) : filling;
    ini.WriteBool(SWindow, QStringLiteral("Maximized"), maximized);
    // A window that fills the screen stores its normal geometry, so that it has a size to go back
    // to after the next start. That rectangle can be empty when the window never had a normal
    // size; then the present one is used.
    QRect bounds = (filling || isFullScreen()) ? normalGeometry() : geometry();
    if (bounds.isEmpty())
        bounds = geometry();
    ini.WriteInteger(SWindow, QStringLiteral("Left"), bounds.x());
    // x + width, not QRect::right(), which is one less: x = 10 and width 500 give 510 here but 509
    // there. With right() the window would shrink by a pixel at every start.
    ini.WriteInteger(SWindow, QStringLiteral("Right"), bounds.x() + bounds.width());
    ini.WriteInteger(SWindow, QStringLiteral("Top"), bounds.y());
    ini.WriteInteger(SWindow, QStringLiteral("Bottom"), bounds.y() + bounds.height());
    ini.WriteBool(SWindow, QStringLiteral("Toolbar"), FToolbarItem->isChecked());
    ini.WriteBool(SWindow, QStringLiteral("Ruler"), FRulerItem->isChecked());
    ini.WriteBool(SPreferences, QStringLiteral("SynchronizeWindows"), FSyncWindowsAlways);
    ini.WriteBool(SPreferences, QStringLiteral("SynchronizeDocuments"), FSyncDocsAlways);
    ini.WriteBool(SPreferences, QStringLiteral("Overwrite"), FOverwrite);
    ini.WriteString(SPreferences, QStringLiteral("ShowCommands"), FShowCommands.ToText());
    // Records whether the tool window exists now, and FormShow opens it again from that. Closing
    // these windows earlier in the shutdown would store them as not wanted.
    ini.WriteBool(SWindow, QStringLiteral("DocumentNavigator"), TDocNavigation::Instance() != nullptr);
    ini.WriteBool(SWindow, QStringLiteral("ExtendedFormatting"), TFrmExtFormat::Instance() != nullptr);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // Web addresses and folders are passed over; a drop of several files opens them one after the
    // other in the order of the list.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            OpenFile(url.toLocalFile());
    event->acceptProposedAction();
}

// The justified button's double click makes the next click carry +2.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not swallowed: it goes on to the button, which treats the second press as a
    // press and sends the click that follows.
    if (watched == FJustifiedButton && event->type() == QEvent::MouseButtonDblClick)
        PassFormatDblClick(watched);
    // Caught at the native window, before the widget sees it. Ignoring the event and returning
    // true together keep closeEvent from running while a question is open.
    if (event->type() == QEvent::Close && watched == windowHandle() && WaitsForAnswer()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Searches every tool button of the bar, not just the format ones, and gives null when none
// carries the id.
QToolButton* TMainForm::FormatButton(int32_t id) const
{
    for (QToolButton* button : FSpeedPanel->findChildren<QToolButton*>())
        if (button->property("commandId").toInt() == id)
            return button;
    return nullptr;
}

// ---- redraw lock ----

void TMainForm::LockRedraw()
{
    // Locks nest, and only the first one acts. The lower bound of 1 mends a count that a surplus
    // unlock took below zero: from -1, max(-1 + 1, 1) gives 1, and the lock takes effect.
    FLockRedrawCount = std::max(FLockRedrawCount + 1, 1);
    if (FLockRedrawCount != 1)
        return;
    setUpdatesEnabled(false);
    TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy);
    // A child laid over the whole window, so mouse clicks land on it and not on the controls
    // beneath. It takes the window's size at this moment and paints no background of its own.
    FRedrawShield = new QWidget(this);
    FRedrawShield->setAttribute(Qt::WA_NoSystemBackground);
    FRedrawShield->setGeometry(rect());
    FRedrawShield->show();
    FRedrawShield->raise();
}

void TMainForm::UnlockRedraw()
{
    // Each call must answer one LockRedraw: after two locks the first unlock leaves the count at 1
    // and changes nothing, the second brings it to 0 and releases the window.
    --FLockRedrawCount;
    if (FLockRedrawCount > 0)
        return;
    setUpdatesEnabled(true);
    TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default);
    delete FRedrawShield.data();
    update();
}

// ---- status bar ----

QString TMainForm::StatusLine() const
{
    return FSLInfo->text();
}

QLabel* TMainForm::InfoPanel() const
{
    return FSLInfo;
}

// Plain text ends a waiting click action: the event is freed, and underline and link colour go.
// Text meant to be clickable must therefore be set first and its event attached afterwards.
void TMainForm::SetStatusLine(const QString& text)
{
    FStatusClickEvent.reset();
    ++FStatusGeneration;
    ResetInfoPanelLook();
    FSLInfo->setText(text);
    // Painted at once, not at the next turn of the event loop, so the text shows even when long
    // work follows. While LockRedraw holds updates off nothing is painted.
    FSLInfo->repaint();
}

void TMainForm::ResetInfoPanelLook()
{
    FSLInfo->setFont(FSLInfo->parentWidget()->font());
    FSLInfo->setPalette(FSLInfo->parentWidget()->palette());
}

void TMainForm::SetStatusClickEvent(std::unique_ptr<TStatusClickEvent> event)
{
    if (event.get() != FStatusClickEvent.get()) {
        FStatusClickEvent = std::move(event);
        // Counted even though the text stays, so that StatusInfoClicked notices an action that
        // attached a new one.
        ++FStatusGeneration;
        if (!FStatusClickEvent)
            FSLInfo->clear();
    }
    QFont font = FSLInfo->font();
    font.setUnderline(true);
    FSLInfo->setFont(font);
    QPalette palette = FSLInfo->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    FSLInfo->setPalette(palette);
}

// The action may set the status line while it runs, which frees it: it is
// held here for the call and put back only when nothing replaced it.
void TMainForm::StatusInfoClicked()
{
    if (!FStatusClickEvent)
        return;
    std::unique_ptr<TStatusClickEvent> running = std::move(FStatusClickEvent);
    // Example: the generation is 7, and the action calls SetStatusLine, which makes it 8. The
    // member is null in either case, so only the number shows that the old action must not come
    // back.
    const uint32_t generation = FStatusGeneration;
    running->DoClick();
    if (generation == FStatusGeneration && !FStatusClickEvent)
        FStatusClickEvent = std::move(running);
}

void TMainForm::SetPageLabel(const QString& text)
{
    FSLPage->setText(text);
}

// Zero or less hides the gauge, and values above 100 are shown as 100. As with the status line, it
// is painted at once because the work being measured may keep the event loop waiting.
void TMainForm::SetStatusGauge(int32_t percent)
{
    FPanelGauge->setVisible(percent > 0);
    if (percent > 0) {
        FSLGauge->setValue(std::min(percent, 100));
        FSLGauge->repaint();
    }
}

bool TMainForm::StatusGaugeUsed() const
{
    // isHidden asks about the panel's own state. isVisible would also be false while the whole
    // status bar is hidden, as in full size.
    return !FPanelGauge->isHidden();
}

void TMainForm::SetBackgroundStatus(const QString& text)
{
    FSLBackground->setText(text);
}

void TMainForm::SetOverwrite(bool value)
{
    FOverwrite = value;
    FLOverwrite->setEnabled(value);
}

// The state is saved on the way in and restored on the way out. Without the early return a second
// "on" would save the full screen state as the one to go back to.
void TMainForm::SetFullSize(bool on)
{
    if (on == FFullSize)
        return;
    FFullSize = on;
    if (on) {
        PreWindowState = windowState();
        statusBar()->hide();
        setWindowState(Qt::WindowFullScreen);
    } else {
        statusBar()->show();
        // Full screen is left for the plain state first, and only then is the saved state applied,
        // which may itself be maximised.
        setWindowState(Qt::WindowNoState);
        setWindowState(PreWindowState);
    }
}

void TMainForm::SetMarkierungErweitern(bool value)
{
    FMarkierungErweitern = value;
    FLExpand->setEnabled(value);
}

void TMainForm::SetRecordMarkVisible(bool visible)
{
    FSRecord->setVisible(visible);
}

QWidget* TMainForm::RecordMark() const
{
    return FSRecord;
}

// ---- what the timers set and ask ----

void TMainForm::SetLockLamps(bool capsLock, bool numLock)
{
    FLCaps->setEnabled(capsLock);
    FLNum->setEnabled(numLock);
}

bool TMainForm::RecordMarkVisible() const
{
    // As with the gauge, this is the mark's own state, not whether the status bar around it is on
    // the screen.
    return !FSRecord->isHidden();
}

void TMainForm::SetRecordMarkSolid(bool solid)
{
    FSRecord->setFrameShape(solid ? QFrame::Box : QFrame::NoFrame);
}

// Qt's common dialogs are modal forms too.
bool TMainForm::ModalFormShown() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void TMainForm::SetOnACPower(bool onMains)
{
    FACConnected = onMains;
}

// The font names and the cache entries are reset before the documents are told, so whatever they
// do in OnMetricChange meets the new state.
void TMainForm::FontsChanged()
{
    FillFontNames();
    for (TFontCache& entry : FontCache())
        entry.Data.S.NID = -1;
    for (TDatei* D : Dateien().GetAll())
        D->OnMetricChange();
}

// Drawing registers font files with the font database, which signals as a
// change; only a changed set of installed families is one. A change while
// pages are being made waits: it would drop the layout in use.
void TMainForm::FontDatabaseChanged()
{
    if (ProcDlgCount() > 0) {
        // Asks again each second until no such dialog is left. Several signals may start several
        // of these waits; the first to get through updates FInstalledFamilies, and the others then
        // find the lists equal and stop.
        QTimer::singleShot(1000, this, [this] { FontDatabaseChanged(); });
        return;
    }
    QStringList families;
    FillFontFamilies(families);
    if (families == FInstalledFamilies)
        return;
    FInstalledFamilies = families;
    FontsChanged();
}

// Each document's windows keep their share of the frame.
void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // ReadWindowSettings sets the geometry before the first show; resizes from that time do not
    // scale anything.
    if (!FShown)
        return;
    try {
        Dateien().Scale();
    } catch (const std::exception&) {
        // A window that cannot be scaled now keeps its size until the next resize.
    }
}

// ---- child windows ----

namespace {

// Starts with the widget itself, so a sub-window, its child or a control deep inside all lead to
// the same frame. Null for a widget outside the workspace.
QMdiSubWindow* SubWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

constexpr int WindowEdge = 2;  // pixels of the sunken edge around the client area

}  // namespace

// The room for child windows, with the edge taken off on both sides: a viewport of 804 by 604
// leaves 800 by 600.
QRect TMainForm::ClientRest() const
{
    const QSize area = FMdiArea->viewport()->size();
    return QRect(0, 0, area.width() - 2 * WindowEdge, area.height() - 2 * WindowEdge);
}

void TMainForm::KeepWithin(QWidget* f)
{
    QWidget* window = SubWindowOf(f) != nullptr ? SubWindowOf(f) : f;
    // Lives until the function returns and so spans the setGeometry call; it must be declared
    // before it.
    const TProgramPlacement placing;
    window->setGeometry(KeepWithinRect(window->geometry(), ClientRest()));
}

void TMainForm::AccomodateChildPosition(QWidget* f, const QRect& r)
{
    QWidget* window = SubWindowOf(f) != nullptr ? SubWindowOf(f) : f;
    // An empty result means that there is nothing to apply, and the window stays where it is.
    const std::optional<QRect> placed =
        AccomodatedChildRect(r, FMdiArea->viewport()->size(), ClientRest().size(), !isMaximized());
    const TProgramPlacement placing;
    // A rectangle stored on a larger screen or a larger main window would
    // open the window partly outside the workspace, out of reach.
    if (placed)
        window->setGeometry(KeepWithinRect(*placed, ClientRest()));
}

namespace {

// The window menu of a child window takes keys of its own (Ctrl+W closes it
// on this platform), which the main menu gives to its commands: a key held
// twice runs neither. The main menu keeps its keys, as on the old platform.
void MainFormKeepMenuKeys(const QList<QAction*>& menuActions, QMdiSubWindow& sub)
{
    // Example: the main menu holds Ctrl+W and a child's action has Ctrl+W and Ctrl+F4. The action
    // keeps Ctrl+F4 alone; actions without a shared key are not touched. This is done once, when
    // the window is added, so keys assigned to the menu later are not compared.
    QSet<QKeySequence> held;
    for (const QAction* action : menuActions)
        for (const QKeySequence& keys : action->shortcuts())
            held.insert(keys);
    for (QAction* action : sub.findChildren<QAction*>()) {
        QList<QKeySequence> kept;
        for (const QKeySequence& keys : action->shortcuts())
            if (!held.contains(keys))
                kept << keys;
        if (kept.size() != action->shortcuts().size())
            action->setShortcuts(kept);
    }
}

}  // namespace

// The child is wrapped in a sub-window, which owns it from then on. The sub-window is placed but
// not shown, so the caller has to show it, as GetGraphicsViewer does.
QMdiSubWindow* TMainForm::AddMDIChild(QWidget* child)
{
    QMdiSubWindow* sub = FMdiArea->addSubWindow(child);  // the sub-window deletes itself when closed
    // Compares with the actions added to the form itself, since actions() does not descend into
    // menus.
    MainFormKeepMenuKeys(actions(), *sub);
    // Qt would put it beside the others at the size it has now, which
    // leaves a window that grows later mostly outside the workspace.
    PlaceAtDefaultRect(*sub, ClientRest());
    return sub;
}

void TMainForm::ActivateMDIChild(QWidget* child)
{
    if (QMdiSubWindow* sub = SubWindowOf(child))
        FMdiArea->setActiveSubWindow(sub);
}

QWidget* TMainForm::ActiveMDIChild() const
{
    // The current sub-window remains known while another top-level window, such as a dialog, is
    // active; the active one is then null. Commands started from a tool window still find their
    // document this way.
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    if (sub == nullptr)
        sub = FMdiArea->activeSubWindow();
    return sub != nullptr ? sub->widget() : nullptr;
}

bool TMainForm::ScrollBarsOn() const
{
    return FMdiArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
           FMdiArea->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void TMainForm::SetScrollBarsOn(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    FMdiArea->setVerticalScrollBarPolicy(policy);
    FMdiArea->setHorizontalScrollBarPolicy(policy);
}

// ---- floating tool windows ----

void TMainForm::CloseTopWindows()
{
    if (FindReplaceWnd)
        FindReplaceWnd->close();
    if (TSiglaDlg* sigla = TSiglaDlg::Current(); sigla != nullptr && !Preferences().SiglaWindowStaysOnTop)
        sigla->close();
}

// The sigla window lets go of the format of a document that closes, and
// the document's manual collation closes with it.
void TMainForm::DateiAbmelden(TDatei& D)
{
    if (TSiglaDlg* sigla = TSiglaDlg::Current())
        sigla->DateiAbmelden(D.Format.get());
    TManualCollation::DateiAbmelden(D);
    if (TOLEContPool* pool = OLEContPool(*this))
        pool->ReleaseOLEConts(&D);
}

// Hides the tools without touching the check marks of their menu items, which is what ShowDesigner
// restores the tool bar and the ruler from.
void TMainForm::HideDesigner()
{
    FSpeedPanel->hide();
    FLineal->hide();
    ShowToolWindows(false);
}

void TMainForm::ShowDesigner()
{
    FSpeedPanel->setVisible(FToolbarItem->isChecked());
    FLineal->setVisible(FRulerItem->isChecked());
    ShowToolWindows(true);
}

void TMainForm::ShowToolWindows(bool show)
{
    // Entries whose window has been deleted are null by now and are skipped.
    for (const QPointer<QWidget>& window : ToolWindows)
        if (window)
            window->setVisible(show);
}

// ---- clipboard indicator ----

void TMainForm::AdjustToClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool reference = data != nullptr && data->hasFormat(ReferenceMime);
    FIPasteReference->setVisible(reference);
    if (!reference && StatusLine() == PasteReferenceHint)
        SetStatusLine(QString());
}

void TMainForm::ReferenceCreated()
{
    // Comes before the text: in the reverse order a clipboard without the reference format would
    // wipe the hint just set.
    AdjustToClipboard();  // the general timer's tick, as far as it exists
    SetStatusLine(PasteReferenceHint);
}

QWidget* TMainForm::PasteReferencePicture() const
{
    return FIPasteReference;
}

// ---- graphics viewers ----

QWidget* TMainForm::HasGraphicsViewer(TDCFile* fl) const
{
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        auto* viewer = dynamic_cast<TGraphicsViewerWindow*>(sub->widget());
        if (viewer != nullptr && viewer->LastTargetPart() == fl)
            return sub->widget();
    }
    return nullptr;
}

// One viewer per target: an open one is returned as it is, neither activated nor shown again. Null
// means that no maker is set or that the maker gave nothing, so callers must check the result.
QWidget* TMainForm::GetGraphicsViewer(TDCFile* fl)
{
    if (QWidget* viewer = HasGraphicsViewer(fl))
        return viewer;
    if (!MakeGraphicsViewer)
        return nullptr;
    QWidget* viewer = MakeGraphicsViewer(fl);
    if (viewer != nullptr)
        AddMDIChild(viewer)->show();
    return viewer;
}
