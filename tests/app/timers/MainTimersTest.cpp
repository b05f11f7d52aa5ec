#include "tests/app/AppTestSupport.h"

#include "app/timers/TMainTimers.h"
#include "app/timers/TTimerWindow.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ModalCounts.h"
#include "support/TTestContext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t Second = 1000;

// Records what the timers set and answers what they ask.
class TRecordingTimerWindow : public TTimerWindow {
public:
    void SetLockLamps(bool capsLock, bool numLock) override { Lamps << QStringLiteral("%1%2").arg(capsLock).arg(numLock); }
    bool RecordMarkVisible() const override { return MarkVisible; }
    void SetRecordMarkSolid(bool solid) override { Mark += solid ? u'#' : u'.'; }
    bool ModalFormShown() const override { return ModalForm; }
    void SetOnACPower(bool onMains) override { Power += onMains ? u'M' : u'B'; }

    QStringList Lamps;
    QString Mark;   // one character per tick: solid or not drawn
    QString Power;  // one character per read: mains or battery
    bool MarkVisible = false;
    bool ModalForm = false;
};

// Counts the background steps and the user activity it hears of; a step
// can run code while it is inside (a progress window pumping events).
class TCountingManager : public TPOManagerBasic {
public:
    void Timer() override
    {
        ++Steps;
        if (During)
            During();
    }
    void NotIdle() override { ++NotIdles; }
    int Steps = 0;
    int NotIdles = 0;
    std::function<void()> During;
};

TCountingManager& InstallCountingManager()
{
    auto manager = std::make_unique<TCountingManager>();
    TCountingManager& ref = *manager;
    TPOManagerBasic::Install(std::move(manager));
    return ref;
}

QString CopyOfSample(TTestContext& context, const QString& name)
{
    const QString path = context.TempFolder() + u'/' + name;
    EXPECT_TRUE(QFile::copy(SamplePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace

// The pass runs on every 60th tick while "AutoRecover" is on, and writes a
// copy only once the document's interval has passed since it was loaded.
TEST(MainTimers, AutoSavesChangedDocumentsEverySixtyTicks)
{
    struct TCase {
        const char* name;
        bool autoRecover;
        int32_t intervalMinutes;
        uint32_t firstCopyAfterSeconds;  // 0: never within four minutes
    };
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
        const QString path = CopyOfSample(context, QStringLiteral("Sample.qrx"));
        TDatei* D = TDatei::Open(path, nullptr, false);
        D->Format->TxtFile->Insert(0, 1, "Novum ");
        TRecordingTimerWindow window;
        TMainTimers timers(window);
        uint32_t copiedAfter = 0;
        for (uint32_t s = 1; s <= 240 && copiedAfter == 0; ++s) {
            context.Clock().Advance(Second);
            EXPECT_EQ(timers.TimerCount(), int32_t(s % 60));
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

// While the mark shows, its outline is solid on odd ticks and gone on even
// ones: one blink every two seconds. The lamps follow the keyboard on
// every tick.
TEST(MainTimers, RecordMarkBlinksAndLampsFollowTheKeyboard)
{
    TTestContext context;
    TRecordingTimerWindow window;
    TMainTimers timers(window);
    bool caps = false;
    timers.ReadLocks = [&](bool& capsLock, bool& numLock) {
        capsLock = caps;
        numLock = true;
        return true;
    };
    context.Clock().Advance(2 * Second);
    EXPECT_EQ(window.Mark, "") << "no mark while nothing is recorded";
    window.MarkVisible = true;
    caps = true;
    context.Clock().Advance(5 * Second);
    EXPECT_EQ(window.Mark, "#.#.#");
    EXPECT_EQ(window.Lamps, QStringList({"01", "01", "11", "11", "11", "11", "11"}));
}

// The power state is read on the first tick and then at most every ten
// seconds; battery lowers the background level, an unreadable state
// counts as mains.
TEST(MainTimers, PowerIsReadAtMostEveryTenSeconds)
{
    TTestContext context;
    TRecordingTimerWindow window;
    TMainTimers timers(window);
    int reads = 0;
    TACLineStatus status = TACLineStatus::Offline;
    timers.ReadPower = [&] {
        ++reads;
        return status;
    };
    context.Clock().Advance(9 * Second);
    EXPECT_EQ(reads, 1);
    status = TACLineStatus::Unknown;
    context.Clock().Advance(16 * Second);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(window.Power, "BMM");
}

// No step runs while the user answers something or a long operation shows
// its progress, and a step that pumps events is not entered again.
TEST(MainTimers, BackgroundStepsGiveWay)
{
    struct TCase {
        const char* name;
        std::function<void(TRecordingTimerWindow&)> open;
        std::function<void(TRecordingTimerWindow&)> close;
    };
    const TCase cases[] = {
        {"modal form or common dialog", [](TRecordingTimerWindow& w) { w.ModalForm = true; },
         [](TRecordingTimerWindow& w) { w.ModalForm = false; }},
        {"message box", [](TRecordingTimerWindow&) { ModalStarted(); }, [](TRecordingTimerWindow&) { ModalFinished(); }},
        {"progress dialog", [](TRecordingTimerWindow&) { RaiseProcDlgCount(); },
         [](TRecordingTimerWindow&) { LowerProcDlgCount(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext context;
        TCountingManager& manager = InstallCountingManager();
        TRecordingTimerWindow window;
        TMainTimers timers(window);
        context.Clock().Advance(300);
        EXPECT_EQ(manager.Steps, 3);
        c.open(window);
        context.Clock().Advance(500);
        EXPECT_EQ(manager.Steps, 3);
        c.close(window);
        context.Clock().Advance(100);
        EXPECT_EQ(manager.Steps, 4);
    }
    TTestContext context;
    TCountingManager& manager = InstallCountingManager();
    TRecordingTimerWindow window;
    TMainTimers timers(window);
    bool activeInside = false;
    manager.During = [&] {
        activeInside = timers.BackgroundActivity();
        timers.TimerBackgroundTimer();  // the progress window pumps the next tick
    };
    timers.TimerBackgroundTimer();
    EXPECT_EQ(manager.Steps, 1);
    EXPECT_TRUE(activeInside);
    EXPECT_FALSE(timers.BackgroundActivity());
    manager.During = [] { throw std::runtime_error("step failed"); };
    timers.TimerBackgroundTimer();
    EXPECT_FALSE(timers.BackgroundActivity()) << "a failed step frees the next";
    timers.NotIdle();
    EXPECT_EQ(manager.NotIdles, 1);
}

// A document loaded without a window goes on the first idle pass that
// does not directly follow a tick of either timer.
TEST(MainTimers, IdleReleasesUnneededDocumentsAfterAQuietPass)
{
    TTestContext context;
    InstallCountingManager();
    const QString path = CopyOfSample(context, QStringLiteral("Sample.qrx"));
    TDatei::Open(path, nullptr, false);
    ASSERT_EQ(Dateien().Count(), 1);
    TRecordingTimerWindow window;
    TMainTimers timers(window);
    context.Clock().Advance(Second);
    EXPECT_TRUE(timers.TimerIdle());
    timers.Idle();
    EXPECT_EQ(Dateien().Count(), 1) << "the pass right after a tick only notes it";
    EXPECT_FALSE(timers.TimerIdle());
    context.Clock().Advance(100);  // a background tick
    timers.Idle();
    EXPECT_EQ(Dateien().Count(), 1);
    timers.Idle();
    EXPECT_EQ(Dateien().Count(), 0);
}
