/*
 * Runs a job in small slices while the user pauses: Poke restarts a single-shot wait, whose end
 * starts a zero-interval timer that calls FSlice until it returns false or throws.
 */
#include "editor/window/TIdleSlices.h"

#include <utility>

TIdleSlices::TIdleSlices(TSlice slice) : FSlice(std::move(slice))
{
    FPause.setSingleShot(true);
    FPause.setInterval(DefaultPauseMs);
    FRun.setInterval(0);
    QObject::connect(&FPause, &QTimer::timeout, [this] { FRun.start(); });
    QObject::connect(&FRun, &QTimer::timeout, [this] { RunSlice(); });
}

void TIdleSlices::Poke()
{
    // Halts running slices too, so work resumes only after another full pause.
    FRun.stop();
    FPause.start();
}

void TIdleSlices::Stop()
{
    FRun.stop();
    FPause.stop();
}

void TIdleSlices::RunSlice()
{
    bool more = false;
    try {
        more = FSlice(SliceBudget);
    } catch (...) {
        // Idle work is only a head start: what fails is done when asked.
        more = false;
    }
    if (!more)
        FRun.stop();
}
