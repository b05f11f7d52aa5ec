#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// Work a window does while the user rests: after a pause with no input
// and no paint, a zero-interval timer runs the work in short slices, each
// returning to the event loop, so that a key waits at most one slice.
// Any input or change pokes it: the slices stop and the pause begins anew.
class TIdleSlices {
public:
    // Does at most about budget of the work; true while work remains.
    using TSlice = std::function<bool(std::chrono::milliseconds budget)>;

    static constexpr int DefaultPauseMs = 300;
    static constexpr std::chrono::milliseconds SliceBudget{4};

    explicit TIdleSlices(TSlice slice);
    TIdleSlices(const TIdleSlices&) = delete;
    TIdleSlices& operator=(const TIdleSlices&) = delete;

    void Poke();
    void Stop();
    // Waiting for the pause's end or running slices.
    bool Busy() const { return FPause.isActive() || FRun.isActive(); }
    void SetPauseMs(int ms) { FPause.setInterval(ms); }

private:
    void RunSlice();

    TSlice FSlice;
    QTimer FPause;
    QTimer FRun;
};
