#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QWidget;
class TKeyboard;
class TMainForm;

// The program's keyboard with what the main window shows of it: the
// Keyboard menu (the designed items 1 to 5 take the first five layout
// names, further layouts get items of their own), the status bar's
// keyboard panel (the active layout's name, the show-map button) and its
// pop-up menu of "None" and every layout. Made with the main window, before
// its Keyboard items are wired; owns the global keyboard.
class TKeyboardMenus {
public:
    explicit TKeyboardMenus(TMainForm& form);
    ~TKeyboardMenus();

    TKeyboard& Keyboard() const { return *FKeyboard; }
    QMenu* PopupMenu() const { return FPopup; }
    QWidget* Panel() const { return FPanel; }

private:
    void MakePanel();
    void MakeMenuItems();
    void MakePopupMenu();
    QAction* KeyboardItem(QMenu* menu, const QString& caption, int32_t number);
    // The panel and the map follow the activated layout.
    void Activated(const QString& KB);

    TMainForm& FForm;
    std::unique_ptr<TKeyboard> FKeyboard;
    QPointer<QWidget> FPanel;     // in the status bar
    QPointer<QLabel> FLabel;      // the active layout's name
    QPointer<QMenu> FPopup;       // owned by the form
    QPointer<QAction> FShowMap;   // "SBKeyboard", the panel's button
};
