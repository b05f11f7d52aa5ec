/*
 * Connects the keyboard commands of the menus and the status-bar panels to the main window. Menu
 * items go through OnMenuItem; the panels, being plain widgets, get their clicks through the event
 * filter of TPanelClicks. The overwrite and extended-selection states live in the form, and the
 * menu commands toggle them there before handing the new state to RepeatMsg.
 */
#include "app/viewhandlers/KeyboardActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/mainwindow/MenuItemHandler.h"
#include "app/viewhandlers/TViewCommands.h"
#include "core/keyboard/Tastovia.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/window/TCommandTarget.h"
#include "resources/NotAvailable.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <functional>
#include <map>

namespace {

constexpr int32_t CmOverwrite = 40975;
constexpr int32_t CmExpandSelection = 41275;
constexpr int32_t TastoviaNoCombine = 1;

int32_t SwitchParam(bool on)
{
    return on ? -1 : 0;
}

void ShowKeyboardMap(TMainForm& form)
{
    if (ViewCommands().KeyboardMap)
        ViewCommands().KeyboardMap(form.FormatBoxes().FontNames()->currentText());
    else
        SayNotAvailable();
}

void DontCombine()
{
    // The launcher is called whatever keyboard program is set, while the Tastovia state is set
    // only when KeyboardProgram is 0.
    if (ViewCommands().DontCombineNext)
        ViewCommands().DontCombineNext();
    if (TastoviaBinding().KeyboardProgram == 0)
        TastoviaSetState(TastoviaNoCombine);
}

void PopupKeyboardMenu(TMainForm& form)
{
    // The cast gives null when the form's popup is missing or no QMenu, and the click then does
    // nothing.
    if (auto* menu = qobject_cast<QMenu*>(form.KeyboardPopupMenu()))
        menu->popup(QCursor::pos());
}

// Runs the handler of a status-bar panel when the mouse presses it.
class TPanelClicks : public QObject {
public:
    explicit TPanelClicks(QObject* parent) : QObject(parent) {}
    void Add(QWidget* panel, std::function<void()> handler)
    {
        // A panel that findChild did not find arrives here as null and is skipped, so a missing
        // lamp does not stop the others from being wired.
        if (panel == nullptr)
            return;
        // One handler is kept for each panel; adding the same panel again replaces the earlier
        // one.
        FHandlers[panel] = std::move(handler);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            if (auto it = FHandlers.find(watched); it != FHandlers.end())
                RunReporting(it->second);
        // The press is passed on to the base class, which does not filter it out, so the panel
        // still receives it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::map<QObject*, std::function<void()>> FHandlers;
};

void WirePanels(TMainForm& form)
{
    TMainForm* owner = &form;
    // The form is the parent and deletes the filter object, so the owner pointer in the handlers
    // is not used after the form has gone.
    auto* clicks = new TPanelClicks(&form);
    const auto panel = [&form](const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); };
    // These two toggle the form directly and do not go through MenuOverwrite, so no RecordItem
    // call is made here.
    for (const char* name : {"SLOverwrite", "LOverwrite"})
        clicks->Add(panel(name), [owner] { owner->SetOverwrite(!owner->Overwrite()); });
    for (const char* name : {"Panel3", "LExpand"})
        clicks->Add(panel(name), [owner] { ExpandSelection(*owner); });
    for (const char* name : {"SLKeyboard", "LKeyboard"})
        clicks->Add(panel(name), [owner] { PopupKeyboardMenu(*owner); });
}

}  // namespace

void MenuOverwrite(TMainForm& form)
{
    form.SetOverwrite(!form.Overwrite());
    // Read after the toggle, so the recorded parameter is the new state: switching from off to on
    // records -1.
    RepeatMsg().RecordItem(WindowMessage::Command, CmOverwrite, SwitchParam(form.Overwrite()));
}

void ExpandSelection(TMainForm& form)
{
    form.SetMarkierungErweitern(!form.MarkierungErweitern());
    // Unlike RecordItem in MenuOverwrite, SetAndRecord also makes the command the repeatable one.
    RepeatMsg().SetAndRecord(WindowMessage::Command, CmExpandSelection, SwitchParam(form.MarkierungErweitern()));
}

void WireKeyboardActions(TMainForm& form)
{
    TMainForm* owner = &form;
    // Covers "Keyboard0" to "Keyboard5". Each handler captures its own item, by which
    // MenuKeyboardDo can tell the choices apart.
    for (int32_t number = 0; number <= 5; ++number) {
        const QByteArray name = "Keyboard" + QByteArray::number(number);
        QAction* item = MenuAction(form, name.constData());
        OnMenuItem(form, name.constData(), [owner, item] { owner->MenuKeyboardDo(item); });
    }
    for (const char* name : {"KeyboardShowMap", "SBKeyboard"})
        OnMenuItem(form, name, [owner] { ShowKeyboardMap(*owner); });
    OnMenuItem(form, "DontCombine", DontCombine);
    OnMenuItem(form, "MenuOverwrite", [owner] { MenuOverwrite(*owner); });
    OnMenuItem(form, "ExpandSelection1", [owner] { ExpandSelection(*owner); });
    // The panels are looked up once, at this moment; one created later would get no click handler.
    WirePanels(form);
}
