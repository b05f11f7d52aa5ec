/*
 * Checks what the Tastovia calls answer when the library cannot be loaded, and which layout names
 * are read from Tastovia.INI in the user's configuration folder. Each test makes its TTestContext
 * first; a message box ends up in that context's record, where it can be counted.
 */
#include "core/keyboard/Tastovia.h"
#include "platform/storage/TSettingsLocations.h"
#include "support/TTestContext.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteTastoviaIni(const QByteArray& text)
{
    // The configuration folder may not exist yet, and QFile does not create folders, so the path
    // is made first.
    QDir().mkpath(UserConfigFolder());
    QFile file(QDir(UserConfigFolder()).filePath("Tastovia.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST(Tastovia, EveryRoutineAnswersItsNeutralValue)
{
    TTestContext context;
    // The old content shows that the name is cleared even though the call returns 0.
    QByteArray name = "stale";
    EXPECT_EQ(TastoviaLayoutName(1, 1, name), 0);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(TastoviaLayoutCount(1), 0);
    EXPECT_EQ(TastoviaLayoutGroup(), 0);
    TastoviaSetState(1);
    EXPECT_EQ(TastoviaCharToKey('a'), 0);
    EXPECT_EQ(TastoviaSelectLayout("Greek"), 0);
    EXPECT_FALSE(TastoviaLibrary());
}

// Regression: the failure was reported again on every call that tried to
// load the library; now the first failure tells the user and the rest are
// silent.
TEST(Tastovia, FailedLoadTurnsTheProgramOffAndIsReportedOnce)
{
    TTestContext context;
    // The first call that needs the library tries to load it and fails, which moves
    // KeyboardProgram from 0 to 2. The two later calls still answer 0, and the number of boxes
    // stays at 1.
    TastoviaBinding().KeyboardProgram = 0;
    EXPECT_EQ(TastoviaLayoutCount(1), 0);
    EXPECT_EQ(TastoviaBinding().KeyboardProgram, 2);
    EXPECT_EQ(TastoviaCharToKey('b'), 0);
    EXPECT_EQ(TastoviaLayoutGroup(), 0);
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_EQ(context.UI().FBoxes[0].text, "Error accessing Tastovia.\nTastovia is probably not installed on your system.");
    EXPECT_EQ(context.UI().FBoxes[0].caption, "Tastovia");
}

TEST(Tastovia, LayoutNamesComeFromTheAliasSection)
{
    TTestContext context;
    QStringList names;
    EXPECT_FALSE(TastoviaLayoutNames(names));  // no file
    // The names are the keys left of the equals sign in [alias], in file order. greek differs from
    // Greek in letter case alone and is dropped as a repeat; the comment and the other sections
    // add nothing.
    WriteTastoviaIni("[Keyboards]\nx=1\n[alias]\nGreek=Polytonic Greek\nHebrew=Hebrew\ngreek=again\n; comment\n[Other]\ny=2\n");
    EXPECT_TRUE(TastoviaLayoutNames(names));
    EXPECT_EQ(names, QStringList({"Greek", "Hebrew"}));
}

TEST(Tastovia, WithoutAliasesThereAreNoNames)
{
    TTestContext context;
    WriteTastoviaIni("[Keyboards]\nx=1\n");
    QStringList names;
    EXPECT_FALSE(TastoviaLayoutNames(names));
}
