/*
 * Keeps one installed switches object for the whole program, with a shared default behind it.
 */
#include "print/draw/TPreviewSwitches.h"

namespace {

std::unique_ptr<TPreviewSwitches>& Installed()
{
    static std::unique_ptr<TPreviewSwitches> switches;
    return switches;
}

}  // namespace

const TPreviewSwitches& TPreviewSwitches::Current()
{
    static const TPreviewSwitches none;
    return Installed() ? *Installed() : none;
}

void TPreviewSwitches::Install(std::unique_ptr<TPreviewSwitches> switches)
{
    // Destroys the object installed before, so references obtained earlier from Current must no
    // longer be used.
    Installed() = std::move(switches);
}
