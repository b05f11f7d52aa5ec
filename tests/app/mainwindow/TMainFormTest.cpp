/*
 * Exercises the main window from outside: which window gets a menu, toolbar or typed command, how
 * the status line and the redraw lock react, and what starting and closing do with files and
 * settings. The MainForm fixture shows a fresh form for each of its tests, while the MainFormStart
 * tests build their own from start parameters. Spy windows record each command as a pair of id and
 * parameter, and the tests compare the whole list, so a surplus command fails too. The remembered
 * target and the list of open files outlive a form, which is why they are reset or emptied around
 * the tests.
 */
#include "tests/app/AppTestSupport.h"
#include "app/mainwindow/CommandTarget.h"
#include "editor/facsimile/TGraphicsViewerWindow.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TStatusClickEvent.h"
#include "editor/charmap/TCharmapDlg.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The ids the form is expected to use for copy and paste; a click on the paste picture must send
// the same CmPaste.
constexpr int32_t CmCopy = 24321, CmPaste = 24322;

}  // namespace

class MainForm : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The remembered target is global and could still name a window of an earlier test.
        CommandTargetForm() = nullptr;
        FForm = std::make_unique<TMainForm>();
        FForm->show();
    }
    void TearDown() override
    {
        FForm.reset();
        // Cleared after the form is gone, because the children it may point to die with the form.
        CommandTargetForm() = nullptr;
    }
    // A document child, active.
    TSpyTarget* AddChild()
    {
        // AddMDIChild puts the child into a sub-window of the form, which then owns it; tests must
        // not delete it.
        auto* child = new TSpyTarget;
        child->FDocumentWindow = true;
        FForm->AddMDIChild(child)->show();
        FForm->ActivateMDIChild(child);
        return child;
    }
    // Built before SetUp makes the form and destroyed after TearDown frees it, so the form has its
    // context for its whole life.
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

// A document child is active throughout, yet copy and paste must act on the edit box that has the
// focus in the tool window.
TEST_F(MainForm, FocusedEditOfToolWindowTakesTheClipboardCommands)
{
    TSpyTarget* child = AddChild();
    TToolWindow tool;
    ASSERT_EQ(tool.window.focusWidget(), tool.edit);
    tool.edit->setText(QStringLiteral("Lorem"));
    tool.edit->selectAll();
    EXPECT_TRUE(FForm->TryPassMenuClick(CmCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Lorem"));
    QApplication::clipboard()->setText(QStringLiteral("ipsum"));
    tool.edit->clear();
    EXPECT_TRUE(FForm->TryPassMenuClick(CmPaste));
    EXPECT_EQ(tool.edit->text(), QStringLiteral("ipsum"));
    EXPECT_TRUE(FForm->TryPassMenuClick(41090));  // not a clipboard command: to the window
    EXPECT_EQ(tool.window.FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{41090, 0}}));
    EXPECT_TRUE(child->FCommands.empty());
}

// A result of false tells the caller that nobody took the command. Being remembered is not enough:
// the spy is never shown, so it must not receive anything.
TEST_F(MainForm, CommandWithoutTargetIsDropped)
{
    EXPECT_FALSE(FForm->TryPassMenuClick(41090));
    TSpyTarget hidden;
    CommandTargetForm() = &hidden;  // remembered but not visible, no child
    EXPECT_FALSE(FForm->TryPassMenuClick(41090));
    EXPECT_TRUE(hidden.FCommands.empty());
}

TEST_F(MainForm, MenuCommandGoesToTheActiveDocument)
{
    TSpyTarget* child = AddChild();
    EXPECT_EQ(FForm->ActiveDChild(), child);
    QToolButton* synchronize = FForm->findChild<QToolButton*>(QStringLiteral("TBSynchronize"));
    ASSERT_NE(synchronize, nullptr);
    // The button takes the same route as a menu command and sends its id with parameter 0 to the
    // active child.
    synchronize->click();
    EXPECT_EQ(child->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{41091, 0}}));
}

// The parameter is the button's new state, 1 for down and 0 for up, plus 2 if a double click was
// announced since the last click. Down gives 1, up after a double click 0 + 2 = 2, down after
// another 1 + 2 = 3, and the last up is a plain 0.
TEST_F(MainForm, FormatClicksCarryButtonStateAndDoubleClick)
{
    TSpyTarget* child = AddChild();
    QToolButton* justified = FForm->FormatButton(115);
    justified->click();                      // down
    FForm->PassFormatDblClick(justified);
    justified->click();                      // up, after a double click
    FForm->PassFormatDblClick(justified);
    justified->click();                      // down, after a double click
    justified->click();                      // up: the +2 was used once
    EXPECT_EQ(child->FCommands,
              (std::vector<std::pair<int32_t, intptr_t>>{{115, 1}, {115, 2}, {115, 3}, {115, 0}}));
}

TEST_F(MainForm, FormatClickInTheActiveFindWindowIsAFormatSearch)
{
    TSpyTarget* child = AddChild();
    TSpyTarget find;
    FForm->FindReplaceWnd = &find;
    find.show();
    find.activateWindow();
    // The route depends on which window is active, and the window system reports activation with a
    // delay, so the click must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    FForm->FormatButton(103)->click();
    EXPECT_EQ(find.FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{103, 1}}));
    EXPECT_TRUE(child->FCommands.empty());
}

// The same button is clicked before and after the restriction is set; one recorded command shows
// that the second click was refused before it reached the child.
TEST_F(MainForm, RestrictedFormattingRefusesFormatClicks)
{
    TDatei* D = Dateien().Import(SamplePath(), false);
    ASSERT_NE(D, nullptr);
    TSpyTarget* child = AddChild();
    child->FDatei = D;
    FForm->FormatButton(103)->click();
    D->Format->RestrictedFormatting = true;
    FForm->FormatButton(103)->click();
    EXPECT_EQ(child->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{103, 1}}));
    // The child lets go of the file first, so it holds no pointer to a file that has been closed.
    child->FDatei = nullptr;
    D->CloseWithoutSaving();
}

TEST_F(MainForm, PassStringTypesByKindOfTarget)
{
    TSpyTarget* child = AddChild();
    child->setFocus();
    {
        TToolWindow tool;  // an edit box: one key per UTF-16 unit
        // The last character lies outside the 16-bit range and needs a surrogate pair, so three
        // characters become four keys. The edit box must join the two halves again.
        FForm->PassString(QStringLiteral("a\u00E9\U0001D11E"));
        EXPECT_EQ(tool.edit->text(), QStringLiteral("a\u00E9\U0001D11E"));
        // Taking the focus from the edit box to its window changes the result of the same call:
        // the window gets the whole string as one piece.
        tool.edit->clearFocus();
        tool.window.setFocus();
        FForm->PassString(QStringLiteral("xy"));  // no edit focused: typed text
        EXPECT_EQ(tool.window.FTyped, QStringList{QStringLiteral("xy")});
    }
    // The tool window was destroyed with its scope, so the document is named as the target by
    // hand.
    CommandTargetForm() = child;  // a document window inserts through its input
    FForm->PassString(QStringLiteral("Lorem"));
    EXPECT_EQ(child->FInput, QStringList{QStringLiteral("Lorem")});
}

// Updates return with the unlock that matches the outermost lock. Surplus unlocks must not be owed
// later: after the count fell below zero, the next lock counts as 1 again and a single unlock ends
// it.
TEST_F(MainForm, RedrawLockNestsAndRecoversFromSurplusUnlocks)
{
    FForm->LockRedraw();
    FForm->LockRedraw();
    FForm->UnlockRedraw();
    EXPECT_FALSE(FForm->updatesEnabled());
    FForm->UnlockRedraw();
    EXPECT_TRUE(FForm->updatesEnabled());
    FForm->UnlockRedraw();
    FForm->UnlockRedraw();  // surplus: the count went below zero
    FForm->LockRedraw();
    EXPECT_EQ(FForm->LockRedrawCount(), 1);
    EXPECT_FALSE(FForm->updatesEnabled());
    FForm->UnlockRedraw();
    EXPECT_TRUE(FForm->updatesEnabled());
    // The inner lock and its unlock set no cursor. The three Default entries in a row are the
    // outermost unlock and the two surplus ones; the last pair belongs to the new lock.
    EXPECT_EQ(FContext.UI().FCursors,
              (std::vector<TScreenCursor>{TScreenCursor::Busy, TScreenCursor::Default, TScreenCursor::Default,
                                          TScreenCursor::Default, TScreenCursor::Busy, TScreenCursor::Default}));
}

namespace {

// The form takes ownership of the event, so clicks and destruction are reported through pointers
// the caller supplies.
struct TMainFormTestCountingClick : TStatusClickEvent {
    int* clicks;
    bool* freed;
    TMainFormTestCountingClick(int* c, bool* f) : clicks(c), freed(f) {}
    ~TMainFormTestCountingClick() override { *freed = true; }
    void DoClick() override { ++*clicks; }
};

}  // namespace

// A click action belongs to the text it was set for: it makes the line look like a link, stays
// after a click so that it can run again, and is freed when SetStatusLine sets another text.
TEST_F(MainForm, StatusLineClickActionAndGauge)
{
    int clicks = 0;
    bool freed = false;
    FForm->SetStatusLine(QStringLiteral("Update references"));
    FForm->SetStatusClickEvent(std::make_unique<TMainFormTestCountingClick>(&clicks, &freed));
    QLabel* info = FForm->InfoPanel();
    EXPECT_TRUE(info->font().underline());
    EXPECT_EQ(info->palette().color(QPalette::WindowText), info->palette().color(QPalette::Link));
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(freed);
    FForm->SetStatusLine(QStringLiteral("Ready"));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(info->font().underline());
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    QStatusTipEvent hint(QStringLiteral("Bold (Shift+Ctrl+B)"));
    QApplication::sendEvent(FForm.get(), &hint);  // a hint replaces the line ...
    EXPECT_EQ(FForm->StatusLine(), QStringLiteral("Bold (Shift+Ctrl+B)"));
    FForm->SetStatusClickEvent(std::make_unique<TMainFormTestCountingClick>(&clicks, &freed));
    QStatusTipEvent later(QStringLiteral("Italic"));
    QApplication::sendEvent(FForm.get(), &later);  // ... but not while an action waits
    EXPECT_EQ(FForm->StatusLine(), QStringLiteral("Bold (Shift+Ctrl+B)"));

    FForm->SetStatusGauge(40);
    EXPECT_TRUE(FForm->StatusGaugeUsed());
    // Zero ends the gauge and hides its panel; it does not stand for an empty bar.
    FForm->SetStatusGauge(0);
    EXPECT_FALSE(FForm->StatusGaugeUsed());
    EXPECT_TRUE(FForm->GaugePanel()->isHidden());
}

// An action that sets the status line while it runs frees itself; the
// click must not touch it afterwards.
TEST_F(MainForm, ClickActionMayReplaceTheStatusLine)
{
    struct TSelfReplacing : TStatusClickEvent {
        TMainForm* form;
        explicit TSelfReplacing(TMainForm* f) : form(f) {}
        void DoClick() override { form->SetStatusLine(QStringLiteral("References updated")); }
    };
    FForm->SetStatusClickEvent(std::make_unique<TSelfReplacing>(FForm.get()));
    QTest::mouseClick(FForm->InfoPanel(), Qt::LeftButton);
    EXPECT_EQ(FForm->StatusLine(), QStringLiteral("References updated"));
    EXPECT_FALSE(FForm->InfoPanel()->font().underline());
}

// A second start while an instance ran recovers no AutoSave copy.
TEST(MainFormStart, AutoSaveRecoveryOnlyWithoutRunningInstance)
{
    EnsureApplication();
    TTestContext context;
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        int recovered = 0;
        TMainForm form(TStartParams{{}, running});
        // Set before show(), because the first showing is what triggers the recovery.
        form.RestoreAutoSave = [&] { ++recovered; };
        form.show();
        EXPECT_EQ(recovered, running ? 0 : 1);
        EXPECT_TRUE(form.isMaximized());  // "Window"/"Maximized" is on by default
    }
}

TEST(MainFormStart, FirstShowOpensTheFilesNamed)
{
    EnsureApplication();
    TTestContext context;
    const QString copy = context.TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    const QString missing = context.TempFolder() + QStringLiteral("/missing.qrx");
    // One of the two names exists and one does not: the missing one must neither stop the other
    // from opening nor enter the list of files.
    TMainForm form(TStartParams{{copy, missing}, false});
    form.show();
    ASSERT_EQ(Dateien().Count(), 1);
    EXPECT_EQ(Dateien().Datei(0)->PathName(), copy);
    // Regression: a name that is not there was dropped without a word.
    QCoreApplication::processEvents();
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains(missing)) << context.UI().FBoxes[0].text.toStdString();
    // The list is shared between tests, so an open file would spoil later counts. Each closing
    // shortens the list, which makes index 0 the next file.
    while (Dateien().Count() > 0)
        Dateien().Datei(0)->CloseWithoutSaving();
}

// Cancel at the save question keeps the program running and stores no
// window settings; a normal close stores them all.
TEST(MainFormStart, ShutdownAsksAndStoresTheWindow)
{
    EnsureApplication();
    TTestContext context;
    const QString copy = context.TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    {
        TMainForm form(TStartParams{{copy}, false});
        form.show();
        ASSERT_EQ(Dateien().Count(), 1);
        // Without a change there would be nothing to ask, and the Cancel answer would not be used.
        Dateien().Datei(0)->IsDirty = true;
        context.UI().FAnswers = {MsgBox::IdCancel};
        EXPECT_FALSE(form.close());
        EXPECT_EQ(Dateien().Count(), 1);
        EXPECT_FALSE(Settings().SectionExists(QStringLiteral("Window")));
        // Answering No discards the change, so this time the close goes through and the file
        // leaves the list.
        context.UI().FAnswers = {MsgBox::IdNo};
        EXPECT_TRUE(form.close());
        EXPECT_EQ(Dateien().Count(), 0);
    }
    // A separate sqlite3 process reads the store, so the check sees what reached the file and not
    // what Settings() may hold in memory. If that program cannot run, the test is skipped rather
    // than failed.
    const QString settings = Settings().FileName();
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {settings, QStringLiteral("SELECT section || '/' || name FROM settings ORDER BY 1;")});
    if (!sqlite.waitForFinished(10000) || sqlite.exitCode() != 0)
        GTEST_SKIP() << "sqlite3 is not at hand: " << sqlite.readAllStandardError().toStdString();
    // Rows and wanted names are both lower-cased, so the spelling of a key in the store does not
    // matter.
    const QString rows = QString::fromUtf8(sqlite.readAllStandardOutput()).toLower();
    QStringList wanted;
    for (const char* key : {"Left", "Right", "Top", "Bottom", "FullSize", "Maximized", "Toolbar", "Ruler",
                            "DocumentNavigator", "ExtendedFormatting"})
        wanted << QStringLiteral("window/") + QLatin1String(key);
    for (const char* key : {"SynchronizeWindows", "SynchronizeDocuments", "Overwrite", "ShowCommands"})
        wanted << QStringLiteral("preferences/") + QLatin1String(key);
    for (int i = 0; i < 16; ++i)
        wanted << QStringLiteral("customcolors/") + QString::number(i);
    // The newline ties the match to the end of a row; without it "customcolors/1" would be
    // satisfied by "customcolors/10".
    for (const QString& key : wanted)
        EXPECT_TRUE(rows.contains(key.toLower() + u'\n')) << key.toStdString() << " missing in\n" << rows.toStdString();
}

// A damaged settings store made closing the window throw out of Qt's event
// handler, and the window settings were lost. They go into a new store;
// the user is told once.
TEST(MainFormStart, DamagedSettingsStoreStillKeepsTheWindowSettings)
{
    EnsureApplication();
    TTestContext context;
    const QString store = Settings().FileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    // An SQLite file begins with a fixed text header, so 4096 equal bytes give a store that exists
    // but cannot be opened as a database.
    WriteAll(store, QByteArray(4096, '\x5A'));
    {
        TMainForm form(TStartParams{{}, false});
        form.show();
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(Settings().SectionExists(QStringLiteral("Window")));
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(context.UI().FBoxes[0].text.contains(QStringLiteral("was damaged")));
}

TEST_F(MainForm, PasteReferencePictureFollowsTheClipboard)
{
    TSpyTarget* child = AddChild();
    FForm->ReferenceCreated();
    EXPECT_EQ(FForm->StatusLine(), QStringLiteral("A reference has been created for pasting"));
    auto* reference = new QMimeData;
    reference->setData(QStringLiteral("application/x-qrx-reference"), "ref");
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(reference);
    // The form learns of the new content through a change notice that may come later, so the test
    // polls for up to three seconds instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !FForm->PasteReferencePicture()->isHidden(); }, 3000));
    QTest::mouseClick(FForm->PasteReferencePicture(), Qt::LeftButton);  // pastes
    EXPECT_EQ(child->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{CmPaste, 0}}));
    QApplication::clipboard()->setText(QStringLiteral("plain"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FForm->PasteReferencePicture()->isHidden(); }, 3000));
    EXPECT_EQ(FForm->StatusLine(), QString());  // its hint went with it
}

namespace {

// A spy window that also answers LastTargetPart, by which the form tells whose viewer it is. The
// part is fixed at construction.
struct TFakeViewer : TSpyTarget, TGraphicsViewerWindow {
    TDCFile* FPart;
    explicit TFakeViewer(TDCFile* part) : FPart(part) {}
    TDCFile* LastTargetPart() const override { return FPart; }
};

}  // namespace

TEST_F(MainForm, GraphicsViewerIsFoundByItsPartOrMade)
{
    auto* part1 = reinterpret_cast<TDCFile*>(0x10);  // only compared, never used
    auto* part2 = reinterpret_cast<TDCFile*>(0x20);
    EXPECT_EQ(FForm->GetGraphicsViewer(part1), nullptr);  // nothing to make viewers with
    int made = 0;
    FForm->MakeGraphicsViewer = [&](TDCFile* part) {
        ++made;
        return new TFakeViewer(part);
    };
    // HasGraphicsViewer only looks, while GetGraphicsViewer makes what it does not find. With the
    // maker set there are three Get calls: part1 makes one, part1 again finds it, part2 makes the
    // second, hence made is 2.
    QWidget* first = FForm->GetGraphicsViewer(part1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FForm->HasGraphicsViewer(part1), first);
    EXPECT_EQ(FForm->HasGraphicsViewer(part2), nullptr);
    EXPECT_EQ(FForm->GetGraphicsViewer(part1), first);
    EXPECT_NE(FForm->GetGraphicsViewer(part2), first);
    EXPECT_EQ(made, 2);
}

TEST_F(MainForm, ChildGeometryOnTheMdiArea)
{
    // The form opens maximised by default; it must leave that state before resize() can give the
    // area a known size.
    FForm->setWindowState(Qt::WindowNoState);
    FForm->resize(640, 480);
    TSpyTarget* child = AddChild();
    QWidget* sub = child->parentWidget();
    const QRect before = sub->geometry();
    // The left edge of -10000 rejects the whole rectangle, its size included.
    FForm->AccomodateChildPosition(child, QRect(-10000, 5, 300, 200));
    EXPECT_EQ(sub->geometry(), before);  // the default position stays
    FForm->AccomodateChildPosition(child, QRect(30, 40, 200, 150));
    EXPECT_EQ(sub->geometry(), QRect(30, 40, 200, 150));
    sub->move(5000, 5000);
    // The window now lies far outside the area and is pushed back into the bottom right corner
    // without changing its size. In a rest of 600 by 400 a window of 200 by 150 would land at 400,
    // 250.
    FForm->KeepWithin(child);
    const QRect rest = FForm->ClientRest();
    EXPECT_EQ(sub->geometry(), QRect(rest.width() - 200, rest.height() - 150, 200, 150));
}

// The map opened for an edit control runs modally, shows the character it
// was given and types into that control only.
TEST_F(MainForm, CharacterMapForAnEditControlTypesIntoIt)
{
    AddChild();
    QLineEdit edit;
    // CharMapDialog does not return until the map is closed, so a timer firing inside its event
    // loop has to play the user.
    QTimer poll;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* map = qobject_cast<TCharmapDlg*>(w);
            // The timer fires every 10 ms and may come before the map is ready or again after the
            // insertion; acted keeps the letter from being typed twice.
            if (map == nullptr || !map->isVisible() || map->Model().ActiveChar() != U'A' || acted)
                continue;
            acted = true;
            EXPECT_TRUE(map->PageControl->isTabVisible(TCharmapModel::PageWildcards));
            QTest::mouseClick(map->BInsert, Qt::LeftButton);
            // Closing the map ends the modal call; otherwise the test would hang in CharMapDialog.
            map->close();
        }
    });
    poll.start(10);
    FForm->CharMapDialog(&edit, u'A', false, true);
    EXPECT_TRUE(acted);
    EXPECT_EQ(edit.text(), "A");
}
