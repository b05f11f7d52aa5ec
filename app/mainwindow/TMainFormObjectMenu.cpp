/*
 * Fills the main window's object menu from a list of entry names, and hides and disables the items
 * that have no name.
 */
#include "app/mainwindow/TMainFormObjectMenu.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"

#include <QAction>

namespace {

// The position here is the index into Entries, so the tenth name, index 9, lands on MIObjectDo0.
constexpr const char* EntryNames[] = {"MIObjectDo1", "MIObjectDo2", "MIObjectDo3", "MIObjectDo4", "MIObjectDo5",
                                      "MIObjectDo6", "MIObjectDo7", "MIObjectDo8", "MIObjectDo9", "MIObjectDo0"};

}  // namespace

void TMainFormObjectMenu::Show(bool HasObject, const QStringList& Entries)
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        return;
    if (QAction* scale = MenuAction(*form, "MIObjectScale"))
        scale->setEnabled(HasObject);
    for (qsizetype i = 0; i < qsizetype(std::size(EntryNames)); ++i) {
        QAction* entry = MenuAction(*form, EntryNames[i]);
        if (entry == nullptr)
            continue;
        // With an object and Entries {"Open", "", "Edit"}, items 1 and 3 show; item 2 and items
        // from 4 on are hidden.
        const bool named = HasObject && i < Entries.size() && !Entries.at(i).isEmpty();
        if (named)
            entry->setText(Entries.at(i));
        entry->setEnabled(named);
        entry->setVisible(named);
    }
}
