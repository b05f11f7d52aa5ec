#pragma once

class QAction;
class TMainForm;

// The Edit, Insert, Format and Find items without a command id beyond the
// find, replace and location-history items and the formatting tool window
// (app/mainwindow): copying with notes, the sigla of the whole document,
// the undo list, inserting a file, the sigla dialogs, the find-witnesses
// window, deleting witnesses and the search scope. The document items act
// on the active document and do nothing without one.
class TEditMenuCommands {
public:
    explicit TEditMenuCommands(TMainForm& form) : FForm(form) {}

    void ToggleCopyPasteWithNotes();
    // The list opens below the undo button: modal from the menu, modeless
    // from the list button.
    void UndoList(bool modal);
    void FindWitnesses();
    // The scope item's tag (0 window, 1 document, 2 associated documents,
    // 3 all open windows) becomes the preference; the item is checked.
    void SetSearchWithin(QAction& item);

private:
    TMainForm& FForm;
};

void WireEditMenuHandlers(TMainForm& form);
