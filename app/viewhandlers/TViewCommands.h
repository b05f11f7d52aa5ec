#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class TDatei;

// What the View and Keyboard menus reach outside the main window: the
// document commands and the windows other parts of the program bring. One
// global object of the application context; tests replace its members to
// see which document got which call. The document commands start as the
// real ones; a launcher left empty stands for a window not built yet, and
// its item does nothing.
struct TViewCommands {
    std::function<void(TDatei& D)> Arrange;
    std::function<void(TDatei& D, int32_t Typ)> ScaleDoc;  // 1 to 4, the fit item's tag
    std::function<void()> ScaleAll;                        // every document fits its windows again
    std::function<void()> UpdateAll;                       // every document window redrawn

    std::function<void(QWidget& client)> StarField;         // runs on the MDI client window
    std::function<void(const QString& fontName)> KeyboardMap;
    // The keyboard layouts do not combine the next keystroke with the one before.
    std::function<void()> DontCombineNext;

    TViewCommands();
};

TViewCommands& ViewCommands();
