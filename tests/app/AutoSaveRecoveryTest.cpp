/*
 * Writes two AutoRecover entries by hand, one for a copy that exists and one for a file that does
 * not, then runs the restore inside the test process and checks the open documents, the recorded
 * message boxes and the settings.
 */
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "support/TTestContext.h"
#include "AppTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

// An existing copy reopens; a missing one is reported once and forgotten.
TEST(AutoSaveRecovery, ReopensCopiesAndForgetsMissingOnes)
{
    TTestContext context;
    const QString copy = context.TempFolder() + QStringLiteral("/Sample.qrx");
    const QString missing = context.TempFolder() + QStringLiteral("/gone.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    // The key is the path of the copy and the value a different path; the document opens under the
    // key.
    Settings().WriteString(QStringLiteral("AutoRecover"), copy, QStringLiteral("/home/u/Sample.qrx"));
    Settings().WriteString(QStringLiteral("AutoRecover"), missing, QStringLiteral("/home/u/gone.qrx"));

    Dateien().RestoreAutoSaveCopies();
    ASSERT_EQ(Dateien().Count(), 1);
    EXPECT_EQ(Dateien().Datei(0)->PathName(), copy);
    // Two entries give one box, so a successful restore reports nothing.
    ASSERT_EQ(context.UI().FBoxes.size(), 1u);
    EXPECT_EQ(context.UI().FBoxes[0].text,
              QStringLiteral("The following AutoSave file is missing: \n\n%1\n\nThe file cannot be restored.").arg(missing));
    EXPECT_EQ(context.UI().FBoxes[0].caption, QStringLiteral("File Error"));
    EXPECT_FALSE(Settings().SectionValueExists(QStringLiteral("AutoRecover"), missing));
    // Reopening does not use up the entry: the copy stays listed while its document is open.
    EXPECT_TRUE(Settings().SectionValueExists(QStringLiteral("AutoRecover"), copy));
    Dateien().Datei(0)->CloseWithoutSaving();
}
