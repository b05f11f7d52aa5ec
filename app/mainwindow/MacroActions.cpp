/*
 * Connects the macro menu's actions to the shared recorder and keeps their captions and enabled
 * states in line with it. Handlers act on the recorder, while UpdateMacro reads its state back
 * into the menu and the record mark. It runs through the macro state's hook and whenever the menu
 * is about to show.
 */
#include "app/mainwindow/MacroActions.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "core/SystemHelpers.h"
#include "editor/macros/TMacroState.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace {

constexpr int32_t PlayMacroCaption = 328;
constexpr int32_t HowManyTimesText = 329;
constexpr int32_t RecordText = 376;
constexpr int32_t StopRecordingText = 377;

void MacroActionOn(TMainForm& form, const char* name, std::function<void()> handler)
{
    if (QAction* action = MenuAction(form, name))
        QObject::connect(action, &QAction::triggered, &form, std::move(handler));
}

// One handler serves both record actions, and the recorder's own state decides which way it
// switches.
void RecordOrStop()
{
    BeepInfo();
    if (RepeatMsg().IsRecording())
        RepeatMsg().StopRecording();
    else
        RepeatMsg().StartRecording(nullptr);
}

void PlayNTimes()
{
    // Serves as the preset and takes the user's input; a cancelled box plays nothing.
    QString count = QStringLiteral("2");
    if (!TAppContext::Current().UI().InputBox(LoadStr(PlayMacroCaption), LoadStr(HowManyTimesText), count))
        return;
    bool ok = false;
    const int32_t n = count.trimmed().toInt(&ok);
    // " 3 " plays three times, while "abc", "0" and "-1" do nothing. Zero must not get through,
    // because Play(0) is what the loop item uses.
    if (ok && n > 0)
        RepeatMsg().Play(n);
}

}  // namespace

void UpdateMacro(TMainForm& form)
{
    const bool recording = RepeatMsg().IsRecording();
    const bool canPlay = RepeatMsg().CanPlay();
    // The same item starts and stops recording, so its caption names what the next click will do.
    if (QAction* record = MenuAction(form, "MacroRecord"))
        record->setText(LoadStr(recording ? StopRecordingText : RecordText));
    for (const char* name : {"MacroPlay", "MacroPlayloop", "MacroPlayNTimes", "MacroSave"})
        if (QAction* action = MenuAction(form, name))
            action->setEnabled(canPlay);
    if (QAction* edit = MenuAction(form, "MIMacroEdit"))
        edit->setEnabled(true);
    form.SetRecordMarkVisible(recording);
}

void WireMacroActions(TMainForm& form)
{
    MacroActionOn(form, "MacroRecord", RecordOrStop);
    MacroActionOn(form, "AMacroRecord", RecordOrStop);
    MacroActionOn(form, "MacroPlay", [] { RepeatMsg().Play(1); });
    MacroActionOn(form, "MacroPlayloop", [] { RepeatMsg().Play(0); });
    MacroActionOn(form, "MacroPlayNTimes", PlayNTimes);
    MacroActionOn(form, "MacroLoad", [] { RepeatMsg().LoadMacro(QString()); });
    MacroActionOn(form, "MacroSave", [] { RepeatMsg().SaveMacro(QString()); });
    MacroActionOn(form, "MacroPlayFromDisk", [] { PlayMacroFromFileDialog(); });
    TMainForm* owner = &form;
    MacroActionOn(form, "MIMacroEdit", [owner] { RepeatMsg().Edit(owner); });
    for (int32_t slot = 1; slot <= 12; ++slot) {
        // Gives "MacroPlay1" to "MacroPlay12"; each handler holds its own copy of the slot number.
        const QByteArray name = "MacroPlay" + QByteArray::number(slot);
        MacroActionOn(form, name.constData(), [slot] { PlayQuickMacro(slot); });
    }
    // Brought in line when the recorder changes and when the menu opens.
    QPointer<TMainForm> guarded(&form);
    // The hook is kept outside the form and may be called after the form has gone; the guarded
    // pointer is null by then.
    MacroState().UpdateMacro = [guarded] {
        if (guarded)
            UpdateMacro(*guarded);
    };
    // Here the bare pointer is enough, since the connection ends with the form.
    if (QAction* menu = MenuAction(form, "OptionsMacro"); menu != nullptr && menu->menu() != nullptr)
        QObject::connect(menu->menu(), &QMenu::aboutToShow, &form, [owner] { UpdateMacro(*owner); });
}
