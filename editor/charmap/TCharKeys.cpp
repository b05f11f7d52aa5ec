#include "editor/charmap/TCharKeys.h"

namespace {

std::unique_ptr<TCharKeys>& Installed()
{
    static std::unique_ptr<TCharKeys> keys;
    return keys;
}

}  // namespace

TCharKeys& TCharKeys::Current()
{
    static TCharKeys none;
    return Installed() ? *Installed() : none;
}

void TCharKeys::Install(std::unique_ptr<TCharKeys> keys)
{
    Installed() = std::move(keys);
}
