#include "app/timers/TMainTimers.h"

#include "app/timers/KeyboardLocks.h"
#include "app/timers/TTimerWindow.h"
#include "core/TPreferences.h"
#include "document/BackgroundLevel.h"
#include "document/TDateien.h"
#include "document/seams/TPOManagerBasic.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "platform/TClock.h"
#include "platform/TTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

TMainTimers::TMainTimers(TTimerWindow& window)
    : ReadLocks([](bool& capsLock, bool& numLock) {
          const TKeyboardLocks locks = KeyboardLocks();
          capsLock = locks.CapsLock;
          numLock = locks.NumLock;
          return true;
      }),
      ReadPower([] { return ACLineStatus(); }),
      FWindow(window),
      FTimerGeneral(NewTimer(GeneralIntervalMs, [this] { TimerGeneralTimer(); })),
      FTimerBackground(NewTimer(BackgroundIntervalMs, [this] { TimerBackgroundTimer(); })),
      FPower(std::make_shared<TACLineStatus>(TACLineStatus::Unknown))
{
    // The page layout asks for the power state on every step: it gets the
    // value last read here instead of reading the kernel's files each time.
    SetPowerStatusSource([power = FPower] { return *power; });
    FTimerGeneral->Start();
    FTimerBackground->Start();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        FIdleHook = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { Idle(); });
}

TMainTimers::~TMainTimers()
{
    QObject::disconnect(FIdleHook);
}

// The steps before the flag may each fail; a failure ends the tick there,
// and the next tick starts afresh.
void TMainTimers::TimerGeneralTimer()
{
    ++FTimerCount;
    try {
        LampStep();
        RecordMarkStep();
        PowerStep();
        if (CheckEmbeddedObjects)
            CheckEmbeddedObjects();
        AutoSaveStep();
    } catch (...) {
    }
    FTimerIdle = true;
}

void TMainTimers::LampStep()
{
    bool capsLock = false;
    bool numLock = false;
    if (ReadLocks && ReadLocks(capsLock, numLock))
        FWindow.SetLockLamps(capsLock, numLock);
}

void TMainTimers::RecordMarkStep()
{
    if (FWindow.RecordMarkVisible())
        FWindow.SetRecordMarkSolid(FTimerCount % 2 != 0);
}

// The first tick reads at once; the window shows mains power until then.
void TMainTimers::PowerStep()
{
    const uint64_t now = TAppContext::Current().Clock().GetTickCount64();
    if (*FPower != TACLineStatus::Unknown && now - FPowerReadAt < PowerReadIntervalMs)
        return;
    FPowerReadAt = now;
    const TACLineStatus status = ReadPower ? ReadPower() : TACLineStatus::Unknown;
    *FPower = status == TACLineStatus::Unknown ? TACLineStatus::Online : status;
    FWindow.SetOnACPower(*FPower != TACLineStatus::Offline);
}

// Each document reports its own failure; the pass never stops the tick.
void TMainTimers::AutoSaveStep()
{
    if (FTimerCount < TicksPerAutoSave)
        return;
    FTimerCount = 0;
    if (Preferences().AutoRecover)
        Dateien().AutoSave();
}

bool TMainTimers::BackgroundMustWait() const
{
    return FBackgroundActivity || FWindow.ModalFormShown() || ModalPhaseCount() > 0 || ProcDlgCount() > 0;
}

// A step that pumps events (a progress window) can bring the next tick
// while it runs: the flag keeps that tick out.
void TMainTimers::TimerBackgroundTimer()
{
    if (BackgroundMustWait())
        return;
    FBackgroundActivity = true;
    try {
        TPOManagerBasic::Current().Timer();
    } catch (...) {
    }
    FBackgroundActivity = false;
    FTimerIdle = true;
}

// Documents go only after a quiet moment: the pass right after a tick
// only notes that it came.
void TMainTimers::Idle()
{
    if (FTimerIdle) {
        FTimerIdle = false;
        return;
    }
    try {
        Dateien().Idle();
    } catch (...) {
        // A document that cannot be released now stays for the next pass.
    }
}

void TMainTimers::NotIdle()
{
    TPOManagerBasic::Current().NotIdle();
}
