#include "app/mainwindow/MainMenus.h"

#include "app/mainwindow/MainMenuTable.h"
#include "app/menustate/ShownShortCut.h"
#include "app/mainwindow/TMainForm.h"
#include "core/TPreferences.h"
#include "editor/ControlHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyleOptionMenuItem>
#include <stdexcept>

namespace {

const QLatin1String MainMenuRoot("MainMenu");
const QLatin1String ActionListRoot("ActionList");
const QLatin1String HiddenMenu("Hidden1");

Qt::Key KeyOf(const QString& name)
{
    static const QHash<QString, Qt::Key> named = {
        {"Ins", Qt::Key_Insert}, {"Del", Qt::Key_Delete},  {"Backspace", Qt::Key_Backspace},
        {"Left", Qt::Key_Left},  {"Right", Qt::Key_Right}, {".", Qt::Key_Period},
        {"/", Qt::Key_Slash},    {"+", Qt::Key_Plus},
    };
    if (const auto found = named.find(name); found != named.end())
        return *found;
    if (name.size() == 1 && (name[0].isDigit() || (name[0] >= u'A' && name[0] <= u'Z')))
        return Qt::Key(name[0].unicode());  // Qt's keys for digits and letters are their codes
    bool ok = false;
    const int n = name.startsWith(u'F') ? name.mid(1).toInt(&ok) : 0;
    if (ok && n >= 1 && n <= 12)
        return Qt::Key(Qt::Key_F1 + n - 1);
    throw std::invalid_argument("unknown key name " + name.toStdString());
}

Qt::KeyboardModifier ModifierOf(const QString& name)
{
    if (name == QLatin1String("Shift"))
        return Qt::ShiftModifier;
    if (name == QLatin1String("Ctrl"))
        return Qt::ControlModifier;
    if (name == QLatin1String("Alt"))
        return Qt::AltModifier;
    throw std::invalid_argument("unknown modifier " + name.toStdString());
}

// Rows whose name another row gives as its parent: they become menus.
QSet<QString> SubmenuNames()
{
    QSet<QString> names;
    for (const TMenuRow& row : MainMenuRows())
        names.insert(QLatin1String(row.Parent));
    return names;
}

// The order in which a key finds its command: the main menu first (its
// hidden part included), then the action list, the pop-up menus last.
std::vector<const TMenuRow*> ShortCutPrecedence()
{
    std::vector<const TMenuRow*> order;
    for (const QLatin1String root : {MainMenuRoot, ActionListRoot})
        for (const TMenuRow& row : MainMenuRows())
            if (QLatin1String(row.Root) == root)
                order.push_back(&row);
    for (const TMenuRow& row : MainMenuRows())
        if (QLatin1String(row.Root) != MainMenuRoot && QLatin1String(row.Root) != ActionListRoot)
            order.push_back(&row);
    return order;
}

// A menu that shows beside an item the key another action holds for it
// (property ShownShortCutProperty): the item itself holds none, so a key
// never has two owners, whichever widget has the focus.
class TMainMenusKeyShowingMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const QKeySequence shown = ShownShortCut(*action);
        if (action->shortcut().isEmpty() && !shown.isEmpty() && !option->text.contains(u'\t'))
            option->text += QStringLiteral("\t") + shown.toString(QKeySequence::NativeText);
    }
};

bool IsFormatAction(const QString& name)
{
    static const QSet<QString> names = {"FontBold",   "FontItalic",    "FontCaps",   "FontSmallCaps",
                                        "FontUnderline", "FontStrikeout", "FontHidden", "FontRTL",
                                        "FontSuperscript", "FontSubscript"};
    return names.contains(name);
}

class TMenuBuilder {
public:
    explicit TMenuBuilder(TMainForm& form) : FForm(form), FSubmenus(SubmenuNames()) {}

    void Build()
    {
        for (const TMenuRow& row : MainMenuRows())
            Place(row, Make(row));
        AssignShortCuts();
        ApplyPreferences();
    }

private:
    QAction* Make(const TMenuRow& row)
    {
        const QString name = QLatin1String(row.Name);
        QAction* action = nullptr;
        if (FSubmenus.contains(name)) {
            auto* menu = new TMainMenusKeyShowingMenu(QString::fromUtf8(row.Caption), &FForm);
            menu->setObjectName(name);
            FMenus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(QString::fromUtf8(row.Caption), &FForm);
        }
        action->setObjectName(name);
        if (row.Id != 0)
            action->setProperty("commandId", row.Id);
        if (row.Tag >= 0)
            action->setData(row.Tag);
        if (row.Action[0] != '\0')
            action->setProperty("actionName", QLatin1String(row.Action));
        action->setVisible(!row.Hidden);
        Wire(row, action);
        return action;
    }

    void Wire(const TMenuRow& row, QAction* action)
    {
        const QString name = QLatin1String(row.Name);
        TMainForm* form = &FForm;
        if (row.Id != 0 && FMenus.contains(name))  // opening it lets the target fill it
            QObject::connect(FMenus[name], &QMenu::aboutToShow, form, [form, action] { form->PassMenuClick(action); });
        else if (row.Id != 0 && IsFormatAction(name))
            QObject::connect(action, &QAction::triggered, form, [form, action] { form->PassFormatClick(action); });
        else if (row.Id != 0)
            QObject::connect(action, &QAction::triggered, form, [form, action] { form->PassMenuClick(action); });
        else if (name == QLatin1String("MIViewMenu"))
            OpensMenu(action, u'V');
        else if (name == QLatin1String("MIOptionsMenu"))
            OpensMenu(action, u'T');
    }

    // The menu opens as from the keyboard, by its access key.
    void OpensMenu(QAction* action, QChar key)
    {
        TMainForm* form = &FForm;
        QObject::connect(action, &QAction::triggered, form, [form, key] { SendMenuKey(form->menuBar(), key); });
    }

    void Place(const TMenuRow& row, QAction* action)
    {
        const QString parent = QLatin1String(row.Parent);
        const QString name = QLatin1String(row.Name);
        if (parent == ActionListRoot) {
            FForm.addAction(action);
        } else if (parent == MainMenuRoot) {
            if (name != HiddenMenu)  // never shown; its keys are live through the window
                FForm.menuBar()->addMenu(FMenus[name]);
        } else {
            RootMenu(parent)->addAction(action);
        }
    }

    // A pop-up menu is its own root; other parents are submenus made before.
    QMenu* RootMenu(const QString& parent)
    {
        if (QMenu* menu = FMenus.value(parent))
            return menu;
        auto* menu = new TMainMenusKeyShowingMenu(&FForm);
        menu->setObjectName(parent);
        FMenus.insert(parent, menu);
        return menu;
    }

    // Only one action may hold a key, or Qt lets none of them fire. The
    // holder is also added to the window, so that its key works whether or
    // not its menu is shown. The others only show the key: a second holder,
    // even one limited to its widget, is live while the menu bar has the
    // focus (after a menu or a dialog opened from the keyboard closes), and
    // then Ctrl+Z undid nothing.
    void AssignShortCuts()
    {
        QSet<QKeySequence> taken;
        for (const TMenuRow* row : ShortCutPrecedence()) {
            const QKeySequence keys = ShortCutOf(row->ShortCut);
            if (keys.isEmpty())
                continue;
            QAction* action = MenuAction(FForm, row->Name);
            if (taken.contains(keys)) {
                action->setProperty(ShownShortCutProperty, QVariant::fromValue(keys));
                continue;
            }
            action->setShortcut(keys);
            taken.insert(keys);
            FForm.addAction(action);
        }
    }

    void ApplyPreferences()
    {
        const TPreferences& p = Preferences();
        Check("MIEditWithNotes", p.CopyPasteWithNotes);
        Check("WindowsShowAllCarets", p.ShowInactiveCarets);
        Check("OptionsPopupGraphics", p.PopupGraphics);
        auto* scope = new QActionGroup(&FForm);
        for (const char* name : {"SearchWithinWindow", "SearchWithinDocument", "SearchWithinAssociated", "SearchWithinAll"}) {
            QAction* item = MenuAction(FForm, name);
            scope->addAction(item);
            Check(name, item->data().toInt() == p.SearchWithin);
        }
        MenuAction(FForm, "MIWindowsSize")->setVisible(p.Tester > 1);
    }

    void Check(const char* name, bool checked)
    {
        QAction* item = MenuAction(FForm, name);
        item->setCheckable(true);
        item->setChecked(checked);
    }

    TMainForm& FForm;
    const QSet<QString> FSubmenus;
    QHash<QString, QMenu*> FMenus;  // owned by the window
};

}  // namespace

void BuildMainMenus(TMainForm& form)
{
    TMenuBuilder(form).Build();
}

QAction* MenuAction(QWidget& form, const char* name)
{
    return form.findChild<QAction*>(QLatin1String(name));
}

QKeySequence ShortCutOf(const char* text)
{
    QString rest = QString::fromLatin1(text);
    if (rest.isEmpty())
        return QKeySequence();
    QString key;
    if (rest.endsWith(QLatin1String("++")) || rest == QLatin1String("+")) {
        key = QStringLiteral("+");
        rest.chop(rest.size() == 1 ? 1 : 2);
    } else {
        const qsizetype plus = rest.lastIndexOf(u'+');
        key = rest.mid(plus + 1);
        rest = plus < 0 ? QString() : rest.left(plus);
    }
    Qt::KeyboardModifiers modifiers;
    for (const QString& name : rest.split(u'+', Qt::SkipEmptyParts))
        modifiers |= ModifierOf(name);
    return QKeySequence(QKeyCombination(modifiers, KeyOf(key)));
}
