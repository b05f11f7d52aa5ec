/*
 * Adds the full-size button to the tool bar and keeps it, the menu item and the main window in the
 * same state. Clicks on the button and on the item both end in ClickFullSize, which sets both
 * check marks, switches the window and, with Shift and Ctrl held, starts the star field. The
 * button is found again by its object name, so no pointer to it is stored.
 */
#include "app/viewhandlers/FullSize.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/viewhandlers/TViewCommands.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString ButtonName = QStringLiteral("TBMaximize");

QAction* ActionOfButton(QToolBar& bar, const QString& name)
{
    // A tool bar places widgets through actions, and insertWidget needs the action, so the search
    // goes from each action to its widget and compares names.
    for (QAction* action : bar.actions())
        if (QWidget* widget = bar.widgetForAction(action); widget != nullptr && widget->objectName() == name)
            return action;
    return nullptr;
}

bool WantsStarField(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier) && modifiers.testFlag(Qt::ControlModifier);
}

void StartStarField(TMainForm& form)
{
    QMdiArea* area = form.MdiArea();
    area->setBackground(Qt::black);
    area->viewport()->update();
    // The launcher may be empty; the area then just turns black.
    if (ViewCommands().StarField)
        ViewCommands().StarField(*area->viewport());
}

}  // namespace

QToolButton* FullSizeButton(TMainForm& form)
{
    return form.findChild<QToolButton*>(ButtonName);
}

void AddFullSizeButton(TMainForm& form)
{
    auto* bar = form.findChild<QToolBar*>(QStringLiteral("SpeedPanel"));
    if (bar == nullptr)
        return;
    auto* button = new QToolButton(bar);
    button->setObjectName(ButtonName);
    button->setText(QStringLiteral("\u2922"));
    button->setToolTip(QStringLiteral("Full size (F11)"));
    button->setStatusTip(button->toolTip());
    button->setCheckable(true);
    // Without that neighbour the button goes to the end of the bar.
    if (QAction* before = ActionOfButton(*bar, QStringLiteral("TBTeiTag")))
        bar->insertWidget(before, button);
    else
        bar->addWidget(button);
    TMainForm* owner = &form;
    // The clicked signal comes from a click and not from setChecked, so ClickFullSize can set the
    // button without calling itself again.
    QObject::connect(button, &QToolButton::clicked, &form, [owner](bool down) {
        ClickFullSize(*owner, down, QGuiApplication::keyboardModifiers());
    });
    if (QAction* item = MenuAction(form, "WindowsFullSize")) {
        item->setCheckable(true);
        // The item only mirrors the button: its click toggles the button.
        QObject::connect(item, &QAction::triggered, &form, [owner, button] {
            // Since setChecked emits no clicked signal, ClickFullSize has to be called here as
            // well. It then sets the item from the button, whatever Qt's own toggling made of the
            // item's check mark.
            button->setChecked(!button->isChecked());
            ClickFullSize(*owner, button->isChecked(), QGuiApplication::keyboardModifiers());
        });
    }
}

void ClickFullSize(TMainForm& form, bool down, Qt::KeyboardModifiers modifiers)
{
    if (QToolButton* button = FullSizeButton(form))
        button->setChecked(down);
    if (QAction* item = MenuAction(form, "WindowsFullSize"))
        item->setChecked(down);
    form.SetFullSize(down);
    if (WantsStarField(modifiers))
        StartStarField(form);
}
