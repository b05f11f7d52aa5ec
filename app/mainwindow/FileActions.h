#pragma once

class QWidget;
class TFileCommands;
class TMainForm;

// The File menu's items New, Open, the recent files, Save (Ctrl+S), Save
// all, Save as, Close and Exit on the main window's file commands. The
// recent-file items show the list each time the menu opens.
void WireFileActions(TMainForm& form, TFileCommands& commands);

// The recent-file items take the list's paths; items beyond it hide.
void ShowRecentFiles(QWidget& form);
