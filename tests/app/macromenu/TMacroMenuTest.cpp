// The user's macro menu file: menus placed before Help whose items play
// macro files.
#include "app/macromenu/TMacroMenu.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/ShownShortCut.h"
#include "platform/storage/TSettingsLocations.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MacroMenuFile : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        FForm = std::make_unique<TMainForm>();
        FMacro = Write(QStringLiteral("tidy.qxm"), "273,41090,0\r\n");
    }
    void TearDown() override { TearDownMainForm(FForm); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(FContext.TempFolder()).filePath(name);
        WriteAll(path, bytes);
        return path;
    }
    // A menu made from the lines, with a spy in place of playing.
    TMacroMenu& Load(const QByteArray& lines)
    {
        auto* menu = new TMacroMenu(*FForm);
        menu->PlayFile = [this](const QString& file) {
            FPlayed << file;
            return true;
        };
        menu->LoadMacroMenu(Write(QStringLiteral("MacroMenu.txt"), lines));
        return *menu;
    }
    // The menu bar's items by caption.
    QStringList BarCaptions() const
    {
        QStringList captions;
        for (const QAction* action : FForm->menuBar()->actions())
            captions << action->text();
        return captions;
    }
    static QStringList Captions(const QMenu& menu)
    {
        QStringList captions;
        for (const QAction* action : menu.actions())
            captions << action->text();
        return captions;
    }
    QMenu* BarMenu(const QString& caption) const
    {
        for (QAction* action : FForm->menuBar()->actions())
            if (action->text() == caption)
                return action->menu();
        return nullptr;
    }

    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
    QString FMacro;
    QStringList FPlayed;
};

}  // namespace

TEST_F(MacroMenuFile, SubmenuBeforeHelpPlaysItsFileOnItsKey)
{
    const QStringList before = BarCaptions();
    ASSERT_EQ(before.mid(before.size() - 2), QStringList({"&Keyboard", "&Help"}));
    TMacroMenu& menu = Load(">Tools\r\n  -&Tidy , " + FMacro.toUtf8() + " , Ctrl+Shift+W  \r\n<\r\n");

    QStringList want = before;
    want.insert(want.size() - 1, QStringLiteral("Tools"));
    EXPECT_EQ(BarCaptions(), want);
    QMenu* tools = BarMenu(QStringLiteral("Tools"));
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(Captions(*tools), QStringList({"&Tidy"}));
    QAction* tidy = tools->actions()[0];
    EXPECT_TRUE(tidy->isEnabled());
    EXPECT_EQ(tidy->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_EQ(menu.MacroMenuFiles(), QStringList({FMacro}));

    // The key was the recorder's Play: it only shows it now, or Qt would fire neither.
    QAction* play = MenuAction(*FForm, "MacroPlay");
    EXPECT_TRUE(play->shortcut().isEmpty());
    EXPECT_EQ(ShownShortCut(*play), tidy->shortcut());

    FForm->show();
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    QTest::keyClick(FForm.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FPlayed, QStringList({FMacro}));
    tidy->trigger();
    EXPECT_EQ(FPlayed.size(), 2);
}

// Items at the top level stand in the menu bar; a "<" there is ignored; a
// submenu left open takes the rest, nested ones included; an item whose
// file is missing is disabled; an unreadable shortcut gives none; lines of
// another kind are skipped.
TEST_F(MacroMenuFile, LinesBuildTheMenusInFileOrder)
{
    const QByteArray existing = FMacro.toUtf8();
    TMacroMenu& menu = Load("<\n"
                            "-Top," + existing + ",F9\n"
                            "; a comment\n"
                            "\n"
                            ">Open\n"
                            "-Missing," + existing + ".gone,Ctrl+Q\n"
                            "-Odd key," + existing + ",Hyper+W\n"
                            ">Inner\n"
                            "-Deep," + existing + "\n"
                            "<\n"
                            "-After inner\n");
    const QStringList bar = BarCaptions();
    ASSERT_GE(bar.size(), 3);
    EXPECT_EQ(bar.mid(bar.size() - 4), QStringList({"&Keyboard", "Top", "Open", "&Help"}));
    QMenu* open = BarMenu(QStringLiteral("Open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Captions(*open), QStringList({"Missing", "Odd key", "Inner", "After inner"}));
    const QList<QAction*> items = open->actions();
    EXPECT_FALSE(items[0]->isEnabled()) << "its file is missing";
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_TRUE(items[1]->shortcut().isEmpty()) << "an unreadable shortcut gives none";
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(Captions(*items[2]->menu()), QStringList({"Deep"}));
    EXPECT_FALSE(items[3]->isEnabled()) << "no file";
    EXPECT_EQ(menu.MacroMenuFiles().size(), 5);

    items[2]->menu()->actions()[0]->trigger();
    items[3]->trigger();  // disabled: Qt does nothing
    EXPECT_EQ(FPlayed, QStringList({FMacro}));
}

// Without a byte-order mark the file is in the legacy code page; "\" in a
// path reads as "/". A missing or oversized file changes nothing.
TEST_F(MacroMenuFile, EncodingsPathsAndMissingFiles)
{
    const QString backslashed = QString(FMacro).replace(u'/', u'\\');
    Load(">Men\xfc \x80\n-Play," + backslashed.toLatin1() + "\n");
    QMenu* legacy = BarMenu(QStringLiteral("Men\u00fc \u20ac"));
    ASSERT_NE(legacy, nullptr);
    EXPECT_TRUE(legacy->actions()[0]->isEnabled());

    Load("\xEF\xBB\xBF>\xCE\xA9\n");
    EXPECT_NE(BarMenu(QStringLiteral("\u03A9")), nullptr);

    const QStringList before = BarCaptions();
    TMacroMenu absent(*FForm);
    absent.LoadMacroMenu(QDir(FContext.TempFolder()).filePath(QStringLiteral("none.txt")));
    Load(">Huge\n" + QByteArray(TMacroMenu::MaxFileBytes, ' '));
    EXPECT_EQ(BarCaptions(), before);
}

// The main window reads "MacroMenu.txt" from the user's config folder as
// it is made.
TEST_F(MacroMenuFile, MainWindowReadsTheUsersFile)
{
    TearDownMainForm(FForm);
    ASSERT_TRUE(QDir().mkpath(UserConfigFolder()));
    WriteAll(QDir(UserConfigFolder()).filePath(QStringLiteral("MacroMenu.txt")), ">Mine\n-Go," + FMacro.toUtf8() + "\n");
    EXPECT_EQ(MacroMenuFileName(), QDir(UserConfigFolder()).filePath(QStringLiteral("MacroMenu.txt")));
    FForm = std::make_unique<TMainForm>();
    const QStringList bar = BarCaptions();
    EXPECT_EQ(bar.mid(bar.size() - 2), QStringList({"Mine", "&Help"}));
}
