/*
 * Holds the single target for the tool window's commands; it exists from the first Current() call,
 * and Install replaces and destroys the previous one.
 */
#include "editor/formattool/TFormatToolTarget.h"

namespace {

std::unique_ptr<TFormatToolTarget>& FormatToolTargetInstalled()
{
    static std::unique_ptr<TFormatToolTarget> target = std::make_unique<TFormatToolTarget>();
    return target;
}

}  // namespace

TFormatToolTarget& TFormatToolTarget::Current()
{
    return *FormatToolTargetInstalled();
}

void TFormatToolTarget::Install(std::unique_ptr<TFormatToolTarget> target)
{
    FormatToolTargetInstalled() = target ? std::move(target) : std::make_unique<TFormatToolTarget>();
}
