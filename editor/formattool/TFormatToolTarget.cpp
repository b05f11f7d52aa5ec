#include "editor/formattool/TFormatToolTarget.h"

namespace {

std::unique_ptr<TFormatToolTarget>& Installed()
{
    static std::unique_ptr<TFormatToolTarget> target = std::make_unique<TFormatToolTarget>();
    return target;
}

}  // namespace

TFormatToolTarget& TFormatToolTarget::Current()
{
    return *Installed();
}

void TFormatToolTarget::Install(std::unique_ptr<TFormatToolTarget> target)
{
    Installed() = target ? std::move(target) : std::make_unique<TFormatToolTarget>();
}
