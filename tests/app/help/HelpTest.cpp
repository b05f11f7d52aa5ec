// The Help menu and the shipped HTML help: every help context the program
// names has a page, F1 opens the page of the active form, and the web
// addresses report a failure to open them.
#include "tests/app/AppTestSupport.h"

#include "app/help/HelpTopics.h"
#include "app/help/THelpContextMap.h"
#include "app/help/THelpLaunchers.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/startup/ShellGlobals.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The help as the build lays it out beside the program, so the tests read the pages that ship and
// not their sources.
const QString ShippedHelp = QStringLiteral(TEST_BINARY_DIR "/share/lectiora/help");

// Every help context the program's windows, dialogs, tabs and file dialogs
// carry, and the fixed topics of the Help menu.
constexpr int32_t NamedContexts[] = {
    1, 2, 3, 4, 6, 8, 116, 117, 401,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 212, 213, 214, 215, 217, 218, 219, 220,
    221, 222, 223, 224, 225, 226, 227, 228, 229, 231, 232, 233, 234, 235,
    5000, 5001, 5004, 5006, 5007, 5008, 5009, 5010, 5013, 5015, 5016, 5019, 5020, 5021, 5022, 5023,
    5025, 5026, 5030, 5032, 5036, 5037, 5038, 5042, 5043, 5044, 5045, 5046, 5048, 5049, 5051, 5052,
    5054, 5058, 5059, 5060, 5062, 5063, 5064, 5065, 5066, 5067, 5068, 5071, 5072, 5073, 5075, 5077,
    5078, 5080, 5082, 5089, 5091,
    50001, 50002, 50003, 50004, 50005, 50006, 50007, 50008,
    50011, 50012, 50013, 50014, 50015, 50016, 50017, 50018, 50019, 500110,
    50041, 50042, 50043, 50044, 50211, 50212, 50213,
};

// Shows a real main form whose help goes to the recording shell of FContext. A test clicks a menu
// item and then asks LastOpened() which page would have come up.
class HelpMenu : public testing::Test {
protected:
    // The application has to exist before any widget is made. The command target is a global that
    // an earlier test may have set, so it is cleared before the new form is built.
    void SetUp() override
    {
        EnsureApplication();
        CommandTargetForm() = nullptr;
        // The help file is named by its start page; the tests expect the topic pages to be opened
        // from the same folder.
        ShellGlobals().HelpFile = ShippedHelp + QStringLiteral("/index.html");
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        TWindowHost::Install(&MainFormHost());
    }
    void TearDown() override { TearDownMainForm(FForm); }
    // The menu state greys out what needs a document window; the handler
    // itself decides what it does without one.
    void Click(const char* item)
    {
        QAction* action = MenuAction(*FForm, item);
        // Triggering a disabled action does nothing in Qt, so without this line a greyed item
        // would look like a handler that opens no page.
        action->setEnabled(true);
        action->trigger();
    }
    // The page and anchor the shell was last asked to open.
    QString LastOpened()
    {
        // An empty answer means that nothing has been opened yet, and it matches none of the pages
        // the tests expect.
        if (FContext.Shell().FOpened.isEmpty())
            return QString();
        const QUrl url(FContext.Shell().FOpened.last());
        // These checks do not stop the function, so a wrong address is reported and its page name
        // still goes back to the caller for comparison.
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath(), QFileInfo(ShippedHelp).absoluteFilePath());
        // Cuts the address down to what the tables state: a local address ending in window.html
        // with fragment c2 gives "window.html#c2", and one without a fragment gives the bare file
        // name.
        return QFileInfo(url.toLocalFile()).fileName() + (url.hasFragment() ? u'#' + url.fragment() : QString());
    }

    // Declared before the form and so destroyed after it; the recording shell and message boxes
    // outlast the window that uses them.
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

// Follows each context from the map to the page and on to the anchor inside it, so a renamed page
// or a dropped id is found here before a user's F1 leads nowhere.
TEST(HelpContextMap, EveryNamedContextHasAShippedPageWithItsAnchor)
{
    const THelpContextMap map = THelpContextMap::Load(ShippedHelp + QStringLiteral("/contexts.txt"));
    for (int32_t context : NamedContexts) {
        SCOPED_TRACE(context);
        const QString topic = map.Topic(context);
        ASSERT_FALSE(topic.isEmpty());
        // The topic is split at the hash sign: "files.html#c201" gives the page files.html and the
        // anchor c201.
        const QString page = topic.section(u'#', 0, 0), anchor = topic.section(u'#', 1);
        QFile file(QDir(ShippedHelp).filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        // A plain search for id="c201" in the bytes of the page. The attribute has to be written
        // with double quotes and no blanks to be found.
        EXPECT_TRUE(file.readAll().contains(QStringLiteral("id=\"%1\"").arg(anchor).toUtf8())) << topic.toStdString();
    }
}

// The outside judge: every shipped page is well-formed HTML.
TEST(HelpContextMap, ShippedPagesAreValidHtml)
{
    const QStringList pages = QDir(ShippedHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
    // Guards the loop below: with a wrong folder the list would be empty and the test would pass
    // without having looked at a page.
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"),
                                                  QDir(ShippedHelp).filePath(page)});
        // Also fails when xmllint cannot be started, so this test needs the tool and does not skip
        // without it.
        ASSERT_TRUE(xmllint.waitForFinished(60000));
        EXPECT_EQ(xmllint.exitCode(), 0);
        // Asked for in addition to the status, so that a page which draws no more than a warning
        // fails as well.
        EXPECT_EQ(xmllint.readAllStandardError(), QByteArray());
    }
}

TEST(HelpContextMap, CommentsAndDamagedLinesCostOnlyThemselves)
{
    // Two of the lines count. The one for 5000 is accepted despite its tab and outer blanks. The
    // comment, the empty line, "abc" as a number and 12 without a topic are dropped, and so is
    // 9999999999, which is beyond the 32-bit limit of 2147483647.
    const THelpContextMap map = THelpContextMap::FromText(QStringLiteral(
        "# comment 7 x.html\n201 files.html#c201\n\n  5000\tpreferences.html#c5000  \nabc def\n12 \n9999999999 big.html\n"));
    EXPECT_EQ(map.Entries().size(), 2u);
    EXPECT_EQ(map.Topic(201), QStringLiteral("files.html#c201"));
    EXPECT_EQ(map.Topic(5000), QStringLiteral("preferences.html#c5000"));
    EXPECT_TRUE(map.Topic(7).isEmpty());
    // A file that is not there gives an empty map and no exception, so missing help cannot stop
    // the caller.
    EXPECT_TRUE(THelpContextMap::Load(QStringLiteral("/nonexistent/contexts.txt")).Entries().empty());
}

TEST_F(HelpMenu, HelpItemsOpenTheirTopics)
{
    // The two launchers are replaced by functions that note their call, so no About window opens
    // and no update is looked for.
    QStringList launched;
    // The owner is compared as well: a launch with another window as its parent is noted as "about
    // elsewhere" and fails the comparison at the end.
    HelpLaunchers().About = [&](QWidget* owner) { launched << (owner == FForm.get() ? "about" : "about elsewhere"); };
    HelpLaunchers().InternetUpdate = [&](QWidget*) { launched << QStringLiteral("update"); };
    const std::pair<const char*, const char*> items[] = {
        {"HelpContents", "index.html"},          {"HelpMenu", "window.html#c2"},
        {"HelpKeyboard", "window.html#c3"},      {"HelpToolbar", "window.html#c4"},
        {"HelpFAQ", "window.html#c6"},           {"HelpTips", "window.html#c8"},
        {"HelpContext", "window.html#c1"},  // the main window's own topic
    };
    for (const auto& [item, want] : items) {
        SCOPED_TRACE(item);
        Click(item);
        EXPECT_EQ(LastOpened(), QString::fromLatin1(want));
    }
    // The menu item holds the key, so F1 in the main window takes the same way as the click tested
    // above.
    EXPECT_EQ(MenuAction(*FForm, "HelpContext")->shortcut(), QKeySequence(Qt::Key_F1));
    Click("HelpAbout");
    Click("HelpInternetUpdate");
    EXPECT_EQ(launched, (QStringList{"about", "update"}));
    // None of the items may have fallen back to a message box on the way.
    EXPECT_TRUE(FContext.UI().FBoxes.empty());
}

// The key is pressed in a field inside the dialog, which has no context of its own; the number has
// to be found on the dialog around it.
TEST_F(HelpMenu, F1InADialogOpensItsPage)
{
    struct {
        const char* name;
        // An invalid QVariant leaves the property unset, which is how the case without a context
        // is made.
        QVariant context;
        const char* want;
    } cases[] = {
        {"a dialog with its context", 5073, "dialogs.html#c5073"},
        {"a tab's context", 500110, "format.html#c500110"},
        {"no context: the contents", QVariant(), "index.html"},
        {"a context the map lacks: the contents", 4999, "index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog(FForm.get());
        dialog.setProperty("HelpContext", c.context);
        auto* edit = new QLineEdit(&dialog);
        dialog.show();
        dialog.activateWindow();
        // F1 goes by the active window. Activation comes from the window system with a delay, so
        // pressing the key at once could still find the main form active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        EXPECT_EQ(LastOpened(), QString::fromLatin1(c.want));
    }
}

// The forum and the home page come from the settings; a shell that cannot
// open them raises string 70, shown in the error box.
TEST_F(HelpMenu, FailingWebAddressShowsString70)
{
    // Only the forum's address is stored by the test; the home page is expected at its default.
    Settings().WriteString(QStringLiteral("Help"), QStringLiteral("Forum"), QStringLiteral("https://forum.example.org/q"));
    Click("HelpHomepage");
    EXPECT_EQ(FContext.Shell().FOpened.last(), QStringLiteral("https://www.lectiora.org/"));
    EXPECT_TRUE(FContext.UI().FBoxes.empty());

    // From here on the shell reports failure but still notes the address, so the test can tell
    // which one was tried.
    FContext.Shell().FSucceeds = false;
    Click("MIHelpUserForum");
    EXPECT_EQ(FContext.Shell().FOpened.last(), QStringLiteral("https://forum.example.org/q"));
    // Stops the test when no box came up, since the next lines read the first entry.
    ASSERT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_EQ(FContext.UI().FBoxes[0].text, QStringLiteral("Unable to connect to the internet"));
    // The mask keeps the icon bits of the flags and drops the buttons, so the check holds whatever
    // buttons the box shows.
    EXPECT_EQ(FContext.UI().FBoxes[0].flags & 0xF0, MsgBox::IconError);
}
