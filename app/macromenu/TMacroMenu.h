#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMainWindow;
class TMainForm;

// The user's menu file "MacroMenu.txt": menus whose items play macro files,
// placed in the menu bar before the Help menu. One line per entry, trimmed:
// "-caption,macro file,shortcut" an item, ">caption" opens a submenu,
// "<" closes the innermost one; other lines are ignored. An item's data is
// its index in MacroMenuFiles. A child of the main window, so it lives as
// long as the menus it fills.
class TMacroMenu : public QObject {
public:
    // A menu file is a few lines; a larger one is taken as no menu file.
    static constexpr qint64 MaxFileBytes = 256 * 1024;

    explicit TMacroMenu(QMainWindow& form);

    // Reads the file and adds its menus; a file that cannot be read (or is
    // larger than MaxFileBytes) leaves the menus as they are.
    void LoadMacroMenu(const QString& fileName);
    // Plays the macro file of the clicked item once.
    void MacroMenuClick(QObject* sender);

    const QStringList& MacroMenuFiles() const { return FMacroMenuFiles; }
    // How an item's file is played; PlayMacroFile unless a test spies.
    std::function<bool(const QString& fileName)> PlayFile;

private:
    void AddLine(const QString& line);
    void AddItem(const QStringList& fields);
    void OpenSubmenu(const QString& caption);
    void Place(QAction* action);
    void TakeShortCut(QAction& item, const QString& text);

    QMainWindow& FForm;
    QStringList FMacroMenuFiles;
    std::vector<QMenu*> FOpenSubmenus;  // owned by the window; innermost last, only while loading
};

// Where "MacroMenu.txt" is: the user's config folder first, then the
// program's data folder; empty when neither holds one.
QString MacroMenuFileName();
// The main window's user menu, made once as the window is made.
void LoadMacroMenu(TMainForm& form);
