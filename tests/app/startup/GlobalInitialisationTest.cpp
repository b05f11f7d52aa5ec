/*
 * Checks how the program's global state is made at the start and taken down at the end, and how
 * the colour of a locked window is worked out. InitGlobals fills the object behind ShellGlobals,
 * and DoneGlobals frees its parts again, reporting each through OnFree. InitGlobals may also
 * change the working directory, which belongs to the whole process. Both tests that call it
 * therefore create the application and a test context first and call DoneGlobals afterwards.
 */
#include "editor/textops/SearchUntil.h"
#include "tests/app/AppTestSupport.h"
#include "app/startup/GlobalInitialisation.h"
#include "app/startup/ShellGlobals.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The wanted values fit 128 plus seven eighths of each channel's distance from 128, the product
// truncated toward zero. 255 lies 127 above, 111.125 becomes 111, and the result is 239. 127 lies
// 1 below, -0.875 becomes 0, and the channel lands on 128 itself.
TEST(GlobalInitialisation, LockedWindowColourMovesAnEighthTowardsGrey)
{
    struct {
        const char* name;
        TColorRef window, locked;
    } cases[] = {
        {"white", MakeColorRef(255, 255, 255), MakeColorRef(239, 239, 239)},
        {"black: truncated toward zero", MakeColorRef(0, 0, 0), MakeColorRef(16, 16, 16)},
        {"mixed channels", MakeColorRef(255, 0, 128), MakeColorRef(239, 16, 128)},
        {"just below grey", MakeColorRef(127, 121, 135), MakeColorRef(128, 122, 134)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LockedWindowColorOf(c.window), c.locked);
    }
}

TEST(GlobalInitialisation, MakesTheGlobalsAndFreesThemInReverse)
{
    EnsureApplication();
    TTestContext context;
    InitGlobals();
    TShellGlobals& globals = ShellGlobals();
    EXPECT_EQ(globals.Drawing().SmallMarkFont.Height, -212);
    EXPECT_EQ(globals.Drawing().LockedWindowColor, LockedWindowColorOf(globals.Drawing().WindowColor));
    EXPECT_EQ(globals.Histories().FindHistory.size(), 24u);
    EXPECT_EQ(globals.Histories().ReplaceHistory.size(), 24u);
    EXPECT_EQ(::SearchUntil(), -1);
    EXPECT_TRUE(context.Context().DataFolder().endsWith(QStringLiteral("Lectiora/")));
    EXPECT_TRUE(QDir(globals.TemplateFolder).exists());

    QStringList freed;
    // Set only after InitGlobals, so the list holds just what DoneGlobals frees, in the order it
    // does so.
    globals.OnFree = [&](const char* name) { freed << QLatin1String(name); };
    DoneGlobals();
    EXPECT_EQ(freed, QStringList({"macros", "histories", "search", "drawing"}));
    EXPECT_FALSE(globals.Made());
}

TEST(GlobalInitialisation, LeavesTheProgramFolderForTheDocumentsFolder)
{
    EnsureApplication();
    const QString before = QDir::currentPath();
    for (bool startedInProgramFolder : {true, false}) {
        SCOPED_TRACE(startedInProgramFolder);
        TTestContext context;
        const QString documents = context.TempFolder() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        QDir().mkpath(context.TempFolder() + QStringLiteral("/config"));
        // The documents folder is given in the form of the XDG user-dirs file, so the test does
        // not depend on the real user's folders.
        WriteAll(context.TempFolder() + QStringLiteral("/config/user-dirs.dirs"),
                 "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents) + "\"\n");
        const QString program = context.TempFolder() + QStringLiteral("/program");
        const QString elsewhere = context.TempFolder() + QStringLiteral("/elsewhere");
        QDir().mkpath(program);
        QDir().mkpath(elsewhere);
        context.Context().SetProgramFolder(program + u'/');
        // Only a start in the program folder may move the working directory; a start from
        // elsewhere must leave it, though the documents folder is found in both rounds.
        QDir::setCurrent(startedInProgramFolder ? program : elsewhere);
        InitGlobals();
        EXPECT_EQ(ShellGlobals().UserDocumentsFolder, documents);
        EXPECT_EQ(QDir::currentPath(), startedInProgramFolder ? documents : elsewhere);
        DoneGlobals();
        // Put back while the temporary folders still exist, so that neither the next round nor a
        // later test starts inside them.
        QDir::setCurrent(before);
    }
}
