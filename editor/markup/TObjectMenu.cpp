/*
 * Hands out the installed object menu, or a static one that does nothing while the slot is empty
 * or after null was installed.
 */
#include "editor/markup/TObjectMenu.h"

namespace {

std::unique_ptr<TObjectMenu>& ObjectMenuInstalled()
{
    static std::unique_ptr<TObjectMenu> menu;
    return menu;
}

}  // namespace

TObjectMenu& TObjectMenu::Current()
{
    static TObjectMenu fallback;
    return ObjectMenuInstalled() ? *ObjectMenuInstalled() : fallback;
}

void TObjectMenu::Install(std::unique_ptr<TObjectMenu> menu)
{
    ObjectMenuInstalled() = std::move(menu);
}
