#pragma once

#include <functional>

class QWidget;
class TUpdateCheck;

// What the manual update needs of the main window: its close query (the
// print preview closes, every document is closed with its save question;
// false when the user refused) and its closing, which ends the program.
struct TUpdateWindow {
    std::function<bool()> CloseQuery;
    std::function<void()> Close;
};

// Help > Update...: asks first when the service has nothing newer, closes
// the documents, opens the installer's address in the browser and ends
// the program. A browser that cannot be started is told, and the program
// stays open without documents.
void HelpInternetUpdate(TUpdateCheck& check, QWidget* owner, const TUpdateWindow& window);

// The Help menu's update command on the program's main window.
void InstallInternetUpdate();
