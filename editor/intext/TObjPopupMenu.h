#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class TTextObject;

// The context menu of an in-text object. It keeps its object until the
// next object menu is built, so that the chosen command reaches the object
// first (Perform); what the object does not take goes on to its window.
class TObjPopupMenu {
public:
    struct TItem {
        int32_t Command = 0;  // 0: separator
        QString Caption;
        bool Checked = false;
        bool Owned = false;   // made for this menu by AddAction
    };

    ~TObjPopupMenu();

    // The pending list that menus without explicit commands show.
    static void AddAction(const QString& ACaption, int32_t ACmd, bool AChecked);
    static void AddActions(const std::vector<int32_t>& Commands);
    static void ClearActions();
    static const std::vector<TItem>& PendingActions();

    // Builds the menu for TextObject from Commands (empty: the pending
    // list) and pops it up at the screen point P, or at the mouse when a
    // coordinate of P is negative. False when the menu has no items.
    static bool PopupActions(QPoint P, std::unique_ptr<TTextObject> TextObject, const std::vector<int32_t>& Commands);
    // The last menu built; null before the first and after Reset.
    static TObjPopupMenu* Current();
    static void Reset();

    QMenu& Menu() const { return *FMenu; }
    TTextObject* TextObject() const { return FTextObject.get(); }
    void SetTextObject(std::unique_ptr<TTextObject> Object);
    // A command chosen from the menu.
    void PassMenuClick(int32_t Command);

private:
    TObjPopupMenu();
    void AddItem(const TItem& Item);

    std::unique_ptr<QMenu> FMenu;
    std::unique_ptr<TTextObject> FTextObject;
};
