/*
 * Steps the test clock one second at a time for up to four minutes and notes the second at which a
 * changed document first has a recovery copy on disk. The preferences are set before the document
 * is opened and the timer is built. A copy that appears must hold the inserted word and be entered
 * in the settings under its own path, with the document's path as value.
 */
#include "tests/app/AppTestSupport.h"

#include "app/mainwindow/TGeneralTimer.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t Second = 1000;

}  // namespace

// The pass runs on every 60th tick while "AutoRecover" is on, and writes a
// copy only once the document's interval has passed since it was loaded.
TEST(GeneralTimer, AutoSavesChangedDocumentsEverySixtyTicks)
{
    struct TCase {
        const char* name;
        bool autoRecover;
        int32_t intervalMinutes;
        uint32_t firstCopyAfterSeconds;  // 0: never within four minutes
    };
    // With an interval of 0 minutes a copy is due at once, yet it has to wait for the first pass
    // at tick 60, so the case expects the same 60 as one minute does.
    const TCase cases[] = {
        {"off", false, 1, 0},
        {"one minute", true, 1, 60},
        {"two minutes", true, 2, 120},
        {"interval between passes", true, 0, 60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext context;
        Preferences().AutoRecover = c.autoRecover;
        Preferences().AutoRecoverInterval = c.intervalMinutes;
        const QString path = context.TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TDatei* D = TDatei::Open(path, nullptr, false);
        D->Format->TxtFile->Insert(0, 1, "Novum ");
        TGeneralTimer timer;
        uint32_t copiedAfter = 0;
        for (uint32_t s = 1; s <= 240 && copiedAfter == 0; ++s) {
            context.Clock().Advance(Second);
            // The count wraps at the pass: 59 after second 59, 0 after second 60, 1 after second
            // 61.
            EXPECT_EQ(timer.TimerCount(), int32_t(s % 60));
            if (!D->AutoSaveFile.isEmpty() && QFileInfo::exists(D->AutoSaveFile))
                copiedAfter = s;
        }
        EXPECT_EQ(copiedAfter, c.firstCopyAfterSeconds);
        if (copiedAfter != 0) {
            EXPECT_TRUE(StoredText(D->AutoSaveFile).contains("Novum "));
            EXPECT_EQ(Settings().ReadString(QStringLiteral("AutoRecover"), D->AutoSaveFile, QString()), path);
        }
        D->CloseWithoutSaving();
    }
}
