/*
 * Creates the program's keyboard and builds the main window's controls for choosing a layout and
 * showing its map. The layout names from the keyboard fill the Keyboard menu and the pop-up menu,
 * whose items made here carry a layout number and report to the form's MenuKeyboardDo. When a
 * layout is activated, the keyboard calls back into Activated, which updates the label, the
 * show-map actions and an open keyboard map. The keyboard has to exist before the controls are
 * made, since all three steps read its list of layouts.
 */
#include "app/keyboard/TKeyboardMenus.h"

#include "app/keyboard/KeyboardFiles.h"
#include "app/keyboard/TKeymapDlg.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "core/keyboard/TKeyboard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr int32_t DesignedItems = 5;  // "Keyboard1" to "Keyboard5"

}  // namespace

TKeyboardMenus::TKeyboardMenus(TMainForm& form) : FForm(form)
{
    FKeyboard = std::make_unique<TKeyboard>(ProgramKeyboardFile());
    FKeyboard->OnActivated = [this](const QString& KB) { Activated(KB); };
    MakePanel();
    MakeMenuItems();
    MakePopupMenu();
}

// The keyboard goes first: nothing may translate a key through it while
// the window is taken down.
TKeyboardMenus::~TKeyboardMenus()
{
    // The handler is cleared before the keyboard is destroyed: reset empties FKeyboard before it
    // deletes the object, so a late call of Activated would go through a null pointer.
    FKeyboard->OnActivated = nullptr;
    FKeyboard.reset();
}

void TKeyboardMenus::MakePanel()
{
    QStatusBar* bar = FForm.statusBar();
    FPanel = new QWidget(bar);
    FPanel->setObjectName(QStringLiteral("SLKeyboard"));
    auto* row = new QHBoxLayout(FPanel);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    FLabel = new QLabel(FPanel);
    FLabel->setObjectName(QStringLiteral("LKeyboard"));
    FLabel->setMinimumWidth(40);
    row->addWidget(FLabel);
    // The form owns this action while the button belongs to the panel. It starts disabled, and
    // Activated enables it once a layout has a name.
    FShowMap = new QAction(QStringLiteral("\u2328"), &FForm);
    FShowMap->setObjectName(QStringLiteral("SBKeyboard"));
    FShowMap->setToolTip(QStringLiteral("Show keyboard map"));
    FShowMap->setEnabled(false);
    auto* button = new QToolButton(FPanel);
    button->setObjectName(QStringLiteral("SBKeyboardButton"));
    button->setDefaultAction(FShowMap);
    button->setAutoRaise(true);
    row->addWidget(button);
    bar->addPermanentWidget(FPanel);
    // Without layouts there is nothing to choose, so the panel stays hidden.
    FPanel->setVisible(!FKeyboard->Keyboards().isEmpty());
}

QAction* TKeyboardMenus::KeyboardItem(QMenu* menu, const QString& caption, int32_t number)
{
    auto* item = new QAction(caption, menu);
    // The number tells MenuKeyboardDo which layout is meant: 0 is none, and n is the name at index
    // n - 1.
    item->setData(number);
    TMainForm* form = &FForm;
    QObject::connect(item, &QAction::triggered, menu, [form, item] { form->MenuKeyboardDo(item); });
    menu->addAction(item);
    return item;
}

void TKeyboardMenus::MakeMenuItems()
{
    const QStringList& names = FKeyboard->Keyboards();
    if (QAction* menu = MenuAction(FForm, "MenuKeyboard")) {
        menu->setEnabled(!names.isEmpty());
        menu->setVisible(!names.isEmpty());
    }
    // With three layouts, items 1 to 3 take their names, and 4 and 5 are hidden.
    for (int32_t n = 1; n <= DesignedItems; ++n) {
        QAction* item = MenuAction(FForm, ("Keyboard" + QByteArray::number(n)).constData());
        if (item == nullptr)
            continue;
        item->setVisible(n <= names.size());
        if (n <= names.size())
            item->setText(names[n - 1]);
    }
    // With seven layouts, items 6 and 7 are added here. A missing menu ends the loop before its
    // first pass.
    auto* menu = FForm.findChild<QMenu*>(QStringLiteral("MenuKeyboard"));
    for (int32_t n = DesignedItems + 1; menu != nullptr && n <= names.size(); ++n)
        KeyboardItem(menu, names[n - 1], n)->setObjectName(QStringLiteral("MenuKeyboard%1").arg(n));
    if (QAction* showMap = MenuAction(FForm, "KeyboardShowMap"))
        showMap->setEnabled(false);
}

void TKeyboardMenus::MakePopupMenu()
{
    FPopup = new QMenu(&FForm);
    FPopup->setObjectName(QStringLiteral("KeyboardPopupMenu"));
    // The caption comes from the main menu's own "Keyboard0" item, so both menus read alike; the
    // literal serves only when that item is missing.
    QAction* none = MenuAction(FForm, "Keyboard0");
    KeyboardItem(FPopup, none != nullptr ? none->text() : QStringLiteral("&None"), 0);
    const QStringList& names = FKeyboard->Keyboards();
    for (int32_t n = 1; n <= names.size(); ++n)
        KeyboardItem(FPopup, names[n - 1], n);
}

void TKeyboardMenus::Activated(const QString& KB)
{
    // The controls belong to the form's widgets, so their guarded pointers may already be null
    // when a layout changes.
    if (FLabel)
        FLabel->setText(KB);
    if (FShowMap)
        FShowMap->setEnabled(!KB.isEmpty());
    // The menu item follows IsEffective, while the panel's button above follows the layout's name
    // alone.
    if (QAction* showMap = MenuAction(FForm, "KeyboardShowMap"))
        showMap->setEnabled(FKeyboard->IsEffective());
    if (TKeymapDlg* map = KeymapDlg())
        map->RefreshKeyboard();
}
