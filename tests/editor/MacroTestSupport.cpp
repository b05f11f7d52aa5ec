/*
 * Fakes for macro tests: a host with one window in a real MDI area, file dialogs that return
 * prepared answers, and helpers for keys and files. The window writes each message and key press
 * to its log instead of editing, and can report a search as failed. The host installs itself on
 * construction and withdraws on destruction.
 */
#include "MacroTestSupport.h"

#include "WidgetTestSupport.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/MacroRecording.h"
#include "editor/macros/TMacroMsg.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>

intptr_t TFakeMacroWindow::PerformCommand(int32_t id, intptr_t lParam)
{
    return PerformMessage(MacroIds::MsgCommand, uintptr_t(id), lParam);
}

intptr_t TFakeMacroWindow::PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    Log << TMacroMsg(msg, uint32_t(wParam), 0).Caption();
    // The counter goes up only for a find command, as the earlier conditions stop the evaluation,
    // so SearchFails gets 1 for the first search. A failure is reported through MacroSearchFailed;
    // the return value stays 0.
    if (msg == MacroIds::MsgCommand && wParam == MacroIds::CmdFind && SearchFails(++Searches)) {
        Log.last() += QStringLiteral(" failed");
        MacroSearchFailed();
    }
    // Runs last, so the callback sees the log with a failed search already marked.
    if (AfterMessage)
        AfterMessage(msg, wParam);
    return 0;
}

namespace {

// Called from the initializer list, so that the widget setup has run before the first QMdiArea is
// constructed.
std::unique_ptr<QMdiArea> NewArea()
{
    PrepareWidgetTests();
    return std::make_unique<QMdiArea>();
}

}  // namespace

void TFakeMacroWindow::keyPressEvent(QKeyEvent* e)
{
    Log << QStringLiteral("key %1").arg(e->key());
}

TFakeMacroHost::TFakeMacroHost() : FArea(NewArea())
{
    FArea->resize(600, 400);
    FArea->show();
    FWindow = new TFakeMacroWindow;
    QMdiSubWindow* sub = FArea->addSubWindow(FWindow);
    sub->show();
    FArea->setActiveSubWindow(sub);
    TWindowHost::Install(this);
}

TFakeMacroHost::~TFakeMacroHost()
{
    // Uninstalled before the area goes, so that nothing can reach this host through TWindowHost
    // while its windows are being destroyed.
    TWindowHost::Install(nullptr);
    FArea.reset();
}

void TFakeMacroHost::CloseWindow()
{
    if (FWindow == nullptr)
        return;
    QMdiSubWindow* sub = FArea->activeSubWindow();
    // Cleared before the deletion, which makes a second call return early. removeSubWindow only
    // detaches the subwindow; deleting it also deletes the fake window inside.
    FWindow = nullptr;
    FArea->removeSubWindow(sub);
    delete sub;
}

void PressKey(QWidget& target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

QString TFakeMacroFileDialogs::OpenMacroFile(const QString& folder)
{
    Asked << QStringLiteral("open ") + folder;
    // Open and save dialogs draw on the same list, so answers must be queued in the order of the
    // calls. An exhausted list gives an empty path.
    return Answers.isEmpty() ? QString() : Answers.takeFirst();
}

QString TFakeMacroFileDialogs::SaveMacroFile(const QString& folder)
{
    Asked << QStringLiteral("save ") + folder;
    return Answers.isEmpty() ? QString() : Answers.takeFirst();
}

TFakeMacroFileDialogs& UseFakeMacroDialogs()
{
    auto dialogs = std::make_unique<TFakeMacroFileDialogs>();
    // Moving the unique_ptr does not move the object, so the reference stays valid until other
    // dialogs are installed.
    TFakeMacroFileDialogs& ref = *dialogs;
    MacroState().FileDialogs = std::move(dialogs);
    return ref;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
