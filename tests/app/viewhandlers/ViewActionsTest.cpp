// The View menu's handlers on a real main window: tool bar and ruler, zoom,
// full size with the star field, tiling, and the document commands that
// reach the active document or its master.
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/viewhandlers/FullSize.h"
#include "app/viewhandlers/ParagraphAreasButton.h"
#include "app/viewhandlers/TViewCommands.h"
#include "app/viewhandlers/ViewActions.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/ruler/TLineal.h"
#include "editor/window/TDChild.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

namespace {

// Every call of the View menu's seams, as "what document-name/argument".
struct TViewSpy {
    QStringList Calls;
    QWidget* StarClient = nullptr;

    // Replaces the five callbacks with ones that only write to Calls. They hold a pointer to this
    // spy, so it must not be moved and must outlive any command that uses them.
    explicit TViewSpy(TViewCommands& commands)
    {
        commands.Arrange = [this](TDatei& D) { Calls << "arrange " + Name(D); };
        commands.ScaleDoc = [this](TDatei& D, int32_t typ) { Calls << QStringLiteral("scale %1 %2").arg(Name(D)).arg(typ); };
        commands.ScaleAll = [this] { Calls << QStringLiteral("scale all"); };
        commands.UpdateAll = [this] { Calls << QStringLiteral("update all"); };
        commands.StarField = [this](QWidget& client) {
            Calls << QStringLiteral("star field");
            StarClient = &client;
        };
    }
    // Drops folder and extension, so a copy in the temporary folder is reported as plain "master"
    // or "member".
    static QString Name(TDatei& D) { return QFileInfo(D.PathName()).completeBaseName(); }
};

class ViewActions : public testing::Test {
protected:
    // The shells and hosts go in before MakeForm, so the window is built and activated with them
    // already in place.
    void SetUp() override
    {
        EnsureApplication();
        SetDateiShell(std::make_unique<TWindowedShell>());
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        MakeForm();
    }
    void TearDown() override { TearDownMainForm(FForm); }
    // Kept apart from SetUp so that a test can change the settings and build a second window. It
    // waits until the window is active because focus and key events depend on that.
    void MakeForm()
    {
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        FForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    // The menu state greys out what needs a document window; the handler
    // itself decides what it does without one.
    void Click(const char* item)
    {
        QAction* action = MenuAction(*FForm, item);
        // Qt ignores trigger() on a disabled action, and the test would then see no call at all.
        action->setEnabled(true);
        action->trigger();
    }
    QToolBar* ToolBar() const { return FForm->findChild<QToolBar*>(QStringLiteral("SpeedPanel")); }
    // Adds a spy window that counts as a document window and makes it the active one. The
    // sub-window owns it, so the pointer is good only until that sub-window is closed.
    TSpyTarget* AddChild()
    {
        auto* child = new TSpyTarget;
        child->FDocumentWindow = true;
        FForm->AddMDIChild(child)->show();
        FForm->ActivateMDIChild(child);
        return child;
    }
    // Opens a private copy of the sample, so a test may change the document freely. Each name can
    // be used once in a test, as QFile::copy does not overwrite. Callers check the result for
    // null.
    TDatei* OpenCopy(const QString& name)
    {
        const QString path = FContext.TempFolder() + u'/' + name + QStringLiteral(".qrx");
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        // QFile::copy takes over the permissions of the source, so a copy of a read-only sample
        // could not be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return Dateien().Get(path, true, nullptr);
    }

    // Declared first and so destroyed last, after the form and the spy.
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
    // Set up with the fixture, before SetUp makes the form, so calls made while the window is
    // being built are recorded too.
    TViewSpy FSpy{ViewCommands()};
};

}  // namespace

TEST_F(ViewActions, ZoomItemsSendTheirPercentToTheActiveChild)
{
    TSpyTarget* child = AddChild();
    const std::pair<const char*, intptr_t> items[] = {{"Zoom50", 50}, {"Zoom100", 100}, {"Zoom150", 150}, {"Zoom200", 200}};
    for (const auto& [item, percent] : items) {
        SCOPED_TRACE(item);
        // Drops what earlier items sent, so that the comparison shows exactly one command, 40980
        // with the percent as its argument.
        child->FCommands.clear();
        Click(item);
        EXPECT_EQ(child->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{40980, percent}}));
    }
}

TEST_F(ViewActions, RulerItemKeepsTheToolBarAboveTheRuler)
{
    QAction* toolbar = MenuAction(*FForm, "WindowsToolbar");
    QAction* ruler = MenuAction(*FForm, "WindowsRuler");
    // Whether the bars show at the start is not taken for granted: the clicks bring about a known
    // state, tool bar on and ruler off.
    if (ruler->isChecked())
        Click("WindowsRuler");
    if (!toolbar->isChecked())
        Click("WindowsToolbar");
    ASSERT_TRUE(ToolBar()->isVisible());
    ASSERT_FALSE(FForm->Lineal()->isVisible());
    // The clicks above may have recorded calls; only the three clicks that follow are to be
    // counted.
    FSpy.Calls.clear();

    Click("WindowsRuler");
    // Lets the pending layout run, as the positions compared below are not settled before it.
    QApplication::processEvents();
    EXPECT_TRUE(FForm->Lineal()->isVisible());
    EXPECT_TRUE(ToolBar()->isVisible());
    // Both rectangles are mapped to the form, because positions relative to different parents
    // could not be compared.
    const QRect bar(ToolBar()->mapTo(FForm.get(), QPoint(0, 0)), ToolBar()->size());
    const QRect rulerRect(FForm->Lineal()->mapTo(FForm.get(), QPoint(0, 0)), FForm->Lineal()->size());
    // QRect::bottom() is the last row inside: a bar at 0 with a height of 30 ends at 29, and a
    // ruler starting at 30 lies just below it.
    EXPECT_LE(bar.bottom(), rulerRect.top());

    Click("WindowsToolbar");  // the tool bar goes, the ruler stays
    EXPECT_FALSE(ToolBar()->isVisible());
    EXPECT_TRUE(FForm->Lineal()->isVisible());
    Click("WindowsRefresh");
    EXPECT_EQ(FSpy.Calls, (QStringList{"scale all", "scale all", "update all"}));
}

TEST_F(ViewActions, FullSizeWithShiftAndCtrlStartsTheStarField)
{
    QToolButton* button = FullSizeButton(*FForm);
    ASSERT_NE(button, nullptr);
    QAction* item = MenuAction(*FForm, "WindowsFullSize");

    // The menu item carries no modifier keys, so full size is entered without the star field.
    Click("WindowsFullSize");  // F11: the button goes down
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(FForm->FullSize());
    EXPECT_TRUE(FForm->isFullScreen());
    EXPECT_FALSE(FForm->statusBar()->isVisible());
    EXPECT_TRUE(FSpy.Calls.isEmpty());

    // This click leaves full size, yet the two keys still start the star field: it depends on the
    // keys, not on the direction of the switch.
    QTest::mouseClick(button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(FForm->FullSize());
    EXPECT_FALSE(FForm->isFullScreen());
    EXPECT_TRUE(FForm->statusBar()->isVisible());
    EXPECT_EQ(FSpy.Calls, QStringList{"star field"});
    // The star field is given the viewport, the area behind the sub-windows, and not the MDI area
    // itself.
    EXPECT_EQ(FSpy.StarClient, FForm->MdiArea()->viewport());
    EXPECT_EQ(FForm->MdiArea()->background().color(), QColor(Qt::black));
    QTest::mouseClick(FForm->MdiArea()->viewport(), Qt::LeftButton);  // the keys are let go

    // These cases hand the keys straight to ClickFullSize. Each asks for the opposite of the
    // present state, so entering and leaving are both tried. Shift and Ctrl are needed together,
    // and Alt on top of them does no harm.
    struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool starts;
    } cases[] = {
        {"shift alone", Qt::ShiftModifier, false},
        {"ctrl alone", Qt::ControlModifier, false},
        {"shift, ctrl and alt", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FSpy.Calls.clear();
        ClickFullSize(*FForm, !FForm->FullSize(), c.keys);
        EXPECT_EQ(FSpy.Calls.contains(QStringLiteral("star field")), c.starts);
    }
}

TEST_F(ViewActions, FullSizeRestoredAtStartNeverStartsTheStarField)
{
    // SetUp has already made a window, and the stored state matters only while one is being built.
    // The settings are written after the old window is gone, so nothing it stores on closing can
    // replace them.
    TearDownMainForm(FForm);
    Settings().WriteBool(QStringLiteral("Window"), QStringLiteral("FullSize"), true);
    // Full size covers the maximized state but must not lose it: leaving full size at the end has
    // to give a maximized window.
    Settings().WriteBool(QStringLiteral("Window"), QStringLiteral("Maximized"), true);
    TWindowHost::Install(&MainFormHost());
    MakeForm();
    EXPECT_TRUE(FForm->FullSize());
    EXPECT_TRUE(FullSizeButton(*FForm)->isChecked());
    EXPECT_TRUE(MenuAction(*FForm, "WindowsFullSize")->isChecked());
    // Restoring presses the button and checks the menu item like a click, but must not run the
    // star field.
    EXPECT_TRUE(FSpy.Calls.isEmpty());

    Click("WindowsFullSize");  // leaving goes back to the stored state
    EXPECT_FALSE(FForm->FullSize());
    EXPECT_TRUE(FForm->isMaximized());
}

TEST_F(ViewActions, TileFollowsTheStoredTileModeAndIconsLineUp)
{
    AddChild();
    AddChild();
    // The list comes in order of creation, so the indexes mean the same windows through both
    // modes.
    const QList<QMdiSubWindow*> children = FForm->MdiArea()->subWindowList();
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(mode);
        // The mode is looked up at each click, so one window can be tiled both ways in turn.
        Preferences().TileMode = mode;
        Click("WindowsTile");
        const QRect a = children[0]->geometry(), b = children[1]->geometry();
        // Touching edges do not count as an intersection; a single shared pixel would.
        EXPECT_FALSE(a.intersects(b));
        if (mode == 0) {
            EXPECT_EQ(a.left(), b.left()) << "horizontally: one above the other";
            EXPECT_EQ(a.width(), FForm->MdiArea()->viewport()->width());
        } else {
            EXPECT_EQ(a.top(), b.top()) << "vertically: side by side";
            EXPECT_EQ(a.height(), FForm->MdiArea()->viewport()->height());
        }
    }

    MinimizeAllChildren(*FForm);
    for (QMdiSubWindow* child : children)
        EXPECT_TRUE(child->isMinimized());
    Click("WindowsArrangeIcons");
    // The geometry of a sub-window is relative to the viewport, so both icons must end on its last
    // pixel row. Their left edges differ because they stand next to each other in that row.
    const int bottom = FForm->MdiArea()->viewport()->rect().bottom();
    for (QMdiSubWindow* child : children)
        EXPECT_EQ(child->geometry().bottom(), bottom);
    EXPECT_NE(children[0]->geometry().left(), children[1]->geometry().left());
}

// Arrange reaches the active document, the fit items its master; without
// an active document nothing is called.
TEST_F(ViewActions, DocumentCommandsReachTheActiveDocumentOrItsMaster)
{
    // The fit items differ only in the number passed on, 1 to 4. Arrange names the member itself,
    // the fit items its master.
    const std::pair<const char*, const char*> items[] = {
        {"MIWindowsArrangeDocument", "arrange member"},
        {"WindowsFitAll1", "scale master 1"},
        {"WindowsFitKeepAll", "scale master 2"},
        {"WindowsFitVert", "scale master 3"},
        {"WindowsFitHorz", "scale master 4"},
    };
    // No document is open yet, so each handler has to cope with having no active document.
    for (const auto& [item, want] : items) {
        SCOPED_TRACE(item);
        Click(item);
    }
    EXPECT_TRUE(FSpy.Calls.isEmpty()) << FSpy.Calls.join(u';').toStdString();

    TDatei* master = OpenCopy(QStringLiteral("master"));
    TDatei* member = OpenCopy(QStringLiteral("member"));
    ASSERT_NE(master, nullptr);
    ASSERT_NE(member, nullptr);
    // This entry is what makes the first document the master of the second; it holds the path
    // under which the member was opened.
    master->Format->CombinationFiles = {member->PathName()};
    FForm->ActivateMDIChild(dynamic_cast<TDChild*>(member->Format->TxtFile->Wnd));
    // If another document were active, the names expected below would be wrong for a reason that
    // has nothing to do with the commands.
    ASSERT_EQ(Dateien().Active(), member);
    for (const auto& [item, want] : items) {
        SCOPED_TRACE(item);
        FSpy.Calls.clear();
        Click(item);
        EXPECT_EQ(FSpy.Calls, QStringList{QString::fromLatin1(want)});
    }
}

// The preview's paragraph-areas button is what the preview's drawing asks
// the host about.
TEST_F(ViewActions, ParagraphAreasButtonIsWhatThePreviewDraws)
{
    // The form is the parent: it deletes the panel, and the search below starts from it and so
    // finds the button.
    auto* panel = new QToolBar(FForm.get());
    AddParagraphAreasButton(*panel);
    QAction* button = FForm->findChild<QAction*>(QStringLiteral("BParagraphAreas"));
    ASSERT_NE(button, nullptr);
    // The host's answer starts as false and has to follow each press, on and off again.
    EXPECT_FALSE(MainFormHost().ParagraphAreasShown());
    button->trigger();  // no preview open: nothing to repaint
    EXPECT_TRUE(MainFormHost().ParagraphAreasShown());
    button->trigger();
    EXPECT_FALSE(MainFormHost().ParagraphAreasShown());
}

// Qt's cascade left windows of about 100 x 80 pixels; each now keeps three
// quarters of the area and lies inside it, the active one in front.
TEST_F(ViewActions, CascadeKeepsEveryWindowUsableInsideTheArea)
{
    FForm->resize(900, 700);
    for (int i = 0; i < 4; ++i)
        AddChild();
    // Taken before the cascade, which moves every window but must leave this one in front.
    QMdiSubWindow* active = FForm->MdiArea()->activeSubWindow();
    Click("WindowsCascade");
    const QRect area = FForm->MdiArea()->viewport()->rect();
    for (QMdiSubWindow* child : FForm->MdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(child->geometry()));
        // Whole-number division rounds down: an area 890 wide gives windows of 667.
        EXPECT_EQ(child->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    }
    // Stacking order runs from back to front, so the last entry is the topmost window.
    EXPECT_EQ(FForm->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), active);
}

// After the print preview closed another document than the one before it
// was active; Ctrl+Tab went back and forth between two windows only.
TEST_F(ViewActions, ClosingAWindowReturnsToThePreviousAndCtrlTabVisitsAll)
{
    // Adding a window also activates it. After the two calls below, the order of last use is a, b,
    // c, while c is the newest window. Closing the preview must lead to a, so going by creation
    // order would fail here.
    TSpyTarget* a = AddChild();
    TSpyTarget* b = AddChild();
    TSpyTarget* c = AddChild();
    FForm->ActivateMDIChild(b);
    FForm->ActivateMDIChild(a);
    TSpyTarget* preview = AddChild();
    ASSERT_EQ(FForm->ActiveMDIChild(), preview);
    FForm->MdiArea()->activeSubWindow()->close();
    // Lets the events left over from closing run before the active window is read.
    QApplication::processEvents();
    EXPECT_EQ(FForm->ActiveMDIChild(), a);

    // Collects the window reached by each of three presses. Switching only between the two last
    // used would give two entries, while a full round gives all three and ends at a again.
    std::set<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        // The key goes to the widget that has the focus, as a real key press would; without one
        // the form takes it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : FForm.get(), Qt::Key_Tab,
                        Qt::ControlModifier);
        visited.insert(FForm->ActiveMDIChild());
    }
    EXPECT_EQ(visited, (std::set<QWidget*>{a, b, c}));
    EXPECT_EQ(FForm->ActiveMDIChild(), a);  // three steps through three windows
    // Qt reports Shift+Tab as Key_Backtab. The check asks only that the step leaves a, not which
    // neighbour it reaches.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : FForm.get(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(FForm->ActiveMDIChild(), a);
}
