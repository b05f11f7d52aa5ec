#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;

// The start-up window: a borderless window centred on the screen under
// which the global initialisation runs. With "Preferences"/
// "ShowSplashScreen" on it fades in and stays until 1.5 s after its first
// tick (longer when the initialisation takes longer); with it off it never
// shows and closes as soon as the initialisation has run. Times come from
// the clock seam, so tests drive it tick by tick.
class TLogoWnd : public QWidget {
public:
    explicit TLogoWnd(std::function<void()> initGlobals);

    // Shows the window when wanted and returns once it has closed.
    void Run();
    // The timer's handler.
    void Tick();

    bool YetDone = false;  // the global initialisation has run
    bool ShowMe = true;
    // Waits a number of milliseconds during the fade; tests advance their clock.
    std::function<void(uint32_t ms)> Sleep;
    int32_t NextTickMs() const { return FTimer.isActive() ? FTimer.interval() : -1; }
    bool Closed() const { return FClosed; }

private:
    void FadeIn(uint32_t start);
    void CloseLogo();

    std::function<void()> FInitGlobals;
    QTimer FTimer;
    QEventLoop FLoop;
    QLabel* FLVersion;
    QLabel* FLCopyright;
    bool FClosed = false;
};
