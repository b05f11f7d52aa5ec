/*
 * Shows the start window while the program's globals are initialised, and blocks in Run until both
 * are done. Run starts a single-shot timer and an event loop of its own; the first tick fades the
 * window in and calls the initialisation, the second closes it, which ends the loop. With the
 * splash screen switched off the first tick does the initialisation and closes at once.
 */
#include "app/mainwindow/TLogoWnd.h"

#include "core/tables/VersionText.h"
#include "core/files/TQRXIniFile.h"
#include "platform/TAppContext.h"

#include <QFrame>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int32_t FirstTickMs = 100;
// The fade and the initialisation count towards this time; the full fade takes 255 * 3 = 765 ms of
// it.
constexpr uint32_t StayMs = 1500;     // from the first tick
constexpr uint32_t FadeStepMs = 3;    // per blend step
constexpr int32_t MinTickMs = 10;

uint32_t Now()
{
    return TAppContext::Current().Clock().GetTickCount();
}

}  // namespace

TLogoWnd::TLogoWnd(std::function<void()> initGlobals) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
                                                        FInitGlobals(std::move(initGlobals))
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(0.0);  // invisible until it fades in
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* title = new QLabel(QStringLiteral("Lectiora"), frame);
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    FLVersion = new QLabel(QStringLiteral("v. %1").arg(GetProgramVersionStr()), frame);
    FLVersion->setAlignment(Qt::AlignCenter);
    FLCopyright = new QLabel(QStringLiteral("Critical editions of ancient and medieval texts"), frame);
    FLCopyright->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(title);
    inner->addWidget(FLVersion);
    inner->addWidget(FLCopyright);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(420, 220);
    // Needs the fixed size set just before, as rect() gives the half size by which the window is
    // moved to stand centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowMe = Settings().ReadBool(QStringLiteral("Preferences"), QStringLiteral("ShowSplashScreen"), true);
    Sleep = [](uint32_t ms) { QThread::msleep(ms); };
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TLogoWnd::Run()
{
    FTimer.start(FirstTickMs);
    if (ShowMe)
        show();
    // A quit() before exec() has no effect, so entering the loop after CloseLogo would never
    // return.
    if (!FClosed)
        FLoop.exec();
}

void TLogoWnd::Tick()
{
    FTimer.stop();
    // Set by the first tick once the globals are ready, so this is the second tick and the stay is
    // over.
    if (YetDone) {
        CloseLogo();
        return;
    }
    const uint32_t start = Now();
    if (ShowMe)
        FadeIn(start);
    FInitGlobals();
    YetDone = true;
    if (!ShowMe) {
        CloseLogo();
        return;
    }
    // Unsigned arithmetic keeps this right across the wrap: start 4294967000 and now 704 are 1000
    // ms apart, and 500 remain. An initialisation longer than the stay gives a negative rest,
    // raised to MinTickMs.
    const int32_t rest = int32_t(start + StayMs - Now());  // the tick count wraps
    FTimer.start(std::max(rest, MinTickMs));
}

// A late step is skipped rather than waited for, so a slow machine does
// not make the fade longer.
void TLogoWnd::FadeIn(uint32_t start)
{
    const bool blends = QGuiApplication::platformName() != QLatin1String("offscreen");
    for (uint32_t v = 1; v <= 255; ++v) {
        if (blends)
            setWindowOpacity(v / 255.0);
        const int32_t wait = int32_t(start + FadeStepMs * v - Now());
        if (wait > 0) {
            Sleep(uint32_t(wait));
            continue;
        }
        // Step v is due 3 * v ms after the start. At 310 ms, step 100 moves v on to 104 (312 ms),
        // and the loop goes on with 105. The stop at 254 leaves 255 to be drawn, so the window
        // ends fully opaque.
        while (v < 254 && int32_t(start + FadeStepMs * v - Now()) < 0)
            ++v;
    }
}

void TLogoWnd::CloseLogo()
{
    // Set before the loop is told to quit, for Run to see if it has not entered the loop yet.
    FClosed = true;
    hide();
    FLoop.quit();
}
