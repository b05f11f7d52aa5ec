/*
 * Keeps the one installed key source for the program, which Install replaces and owns; Current
 * falls back to a keyless default.
 */
#include "editor/charmap/TCharKeys.h"

namespace {

std::unique_ptr<TCharKeys>& InstalledCharKeys()
{
    static std::unique_ptr<TCharKeys> keys;
    return keys;
}

}  // namespace

TCharKeys& TCharKeys::Current()
{
    static TCharKeys none;
    return InstalledCharKeys() ? *InstalledCharKeys() : none;
}

void TCharKeys::Install(std::unique_ptr<TCharKeys> keys)
{
    InstalledCharKeys() = std::move(keys);
}
