#include "editor/markup/TObjectMenu.h"

namespace {

std::unique_ptr<TObjectMenu>& Installed()
{
    static std::unique_ptr<TObjectMenu> menu;
    return menu;
}

}  // namespace

TObjectMenu& TObjectMenu::Current()
{
    static TObjectMenu fallback;
    return Installed() ? *Installed() : fallback;
}

void TObjectMenu::Install(std::unique_ptr<TObjectMenu> menu)
{
    Installed() = std::move(menu);
}
