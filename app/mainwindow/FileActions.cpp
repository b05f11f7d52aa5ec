/*
 * Connects the File menu's actions to the file commands and keeps the recent-file items in step
 * with the stored list. The items are refreshed once while wiring and again whenever the menu is
 * about to show.
 */
#include "app/mainwindow/FileActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TFileCommands.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/RecentFileCaption.h"
#include "app/startup/ShellGlobals.h"
#include "document/TRecentFiles.h"
#include "platform/TAppContext.h"

#include <QAction>
#include <QMenu>
#include <functional>

namespace {

void On(TMainForm& form, const char* name, std::function<void()> handler)
{
    // A name without an action is skipped. The form is the connection's context, so the handler
    // goes when the form does.
    if (QAction* action = MenuAction(form, name))
        QObject::connect(action, &QAction::triggered, &form, std::move(handler));
}

QByteArray RecentItemName(int32_t n)
{
    return "FileFile" + QByteArray::number(n);
}

}  // namespace

void WireFileActions(TMainForm& form, TFileCommands& commands)
{
    // The handlers keep this bare pointer, so the commands object must last as long as the form
    // can trigger them.
    TFileCommands* c = &commands;
    On(form, "FileNew", [c] { c->New(); });
    On(form, "FileOpen", [c] { c->Open(); });
    On(form, "FileSave", [c] { c->Save(); });
    On(form, "MISaveAll", [c] { c->SaveAll(); });
    On(form, "FileSaveAs", [c] { c->SaveAs(); });
    On(form, "FileClose", [c] { c->Close(); });
    On(form, "FileExit", [c] { c->Exit(); });
    // Items count from 1 and the list from 0: "FileFile1" opens entry 0.
    for (int32_t n = 1; n <= TRecentFiles::MaxEntries; ++n)
        On(form, RecentItemName(n).constData(), [c, n] { c->OpenRecent(n - 1); });
    TMainForm* owner = &form;
    if (QAction* menu = MenuAction(form, "MenuFile"); menu != nullptr && menu->menu() != nullptr)
        QObject::connect(menu->menu(), &QMenu::aboutToShow, &form, [owner] { ShowRecentFiles(*owner); });
    ShowRecentFiles(form);
}

void ShowRecentFiles(QWidget& form)
{
    const QStringList& items = TAppContext::Current().Global<TRecentFiles>().Items();
    for (int32_t n = 1; n <= TRecentFiles::MaxEntries; ++n) {
        QAction* item = MenuAction(form, RecentItemName(n).constData());
        if (item == nullptr)
            continue;
        // The size is tested before the entry is read; with two entries, item 3 is hidden without
        // touching the list.
        const bool listed = n <= items.size() && !items[n - 1].isEmpty();
        item->setVisible(listed);
        if (listed)
            item->setText(RecentFileCaption(n, items[n - 1], ShellGlobals().UserDocumentsFolder));
    }
}
