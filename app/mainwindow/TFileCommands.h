#pragma once

#include "document/seams/TOpenDialogRequest.h"

#include <QString>
#include <cstdint>
#include <functional>

class TDatei;

// The File menu's commands on the open documents: new, open (with the open
// dialog and the recent-files list), save, save all, save as, close and
// exit. They act on the document of the active window and do nothing
// without one. No widget here: the dialogs go through the document shell
// and quitting through the function the main window gives.
class TFileCommands {
public:
    explicit TFileCommands(std::function<void()> closeMainWindow) : FCloseMainWindow(std::move(closeMainWindow)) {}

    // The open dialog's settings, with the documents folder to start in.
    static TOpenDialogRequest OpenRequest();

    void New();
    void Open();
    // Entry index (0-based) of the recent-files list; none there: nothing.
    void OpenRecent(int32_t index);
    void Save();
    void SaveAll();
    void SaveAs();
    void Close();
    void Exit();

private:
    static void OpenWithWindows(const QString& path);

    std::function<void()> FCloseMainWindow;
};
