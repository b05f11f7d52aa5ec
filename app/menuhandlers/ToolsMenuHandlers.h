#pragma once

class TMainForm;

// The Tools items without a command id beyond the macro items, the
// formatting tool window and the used formats (app/mainwindow): the
// navigator, the graphics viewer, the manual collation, the witness
// relations, the autotext editor, the synchronisation and caret switches,
// the picture pop-ups, the general options and the hyphenation mechanisms.
class TToolsMenuCommands {
public:
    explicit TToolsMenuCommands(TMainForm& form) : FForm(form) {}

    void Navigator();
    void GraphicsViewer();
    void ManualCollation();
    void AutotextEditor();
    void ToggleSyncWindowsAlways();
    void ToggleSyncDocsAlways();
    // Every document window but the active one shows or hides its caret.
    void ToggleShowInactiveCarets();
    void TogglePopupGraphics();
    void GeneralOptions();
    void HyphenationMechanisms();
    // The check marks of the switches follow the main window.
    void ShowSwitches();

private:
    void RedrawAll();

    TMainForm& FForm;
};

void WireToolsMenuHandlers(TMainForm& form);
