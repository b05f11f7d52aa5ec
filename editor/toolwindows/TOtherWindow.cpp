/*
 * Routes main window commands to a floating tool window. Activation makes the window the host's
 * command target; PerformCommand then offers each command to the clipboard handler and passes what
 * that declines to WindowCommand. Destruction undoes the registration and hands the focus back
 * through the host.
 */
#include "editor/toolwindows/TOtherWindow.h"

#include "editor/toolwindows/TFrmDesigner.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChildCommandTable.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool IsClipboardCommand(int32_t id)
{
    return id == TDChildCommands::Cut || id == TDChildCommands::Copy || id == TDChildCommands::Paste || id == TDChildCommands::Undo;
}

// A template because the edit classes share these method names but no base class that declares
// them.
template <class TEdit>
void ApplyTo(TEdit& edit, int32_t id)
{
    switch (id) {
    case TDChildCommands::Cut: edit.cut(); break;
    case TDChildCommands::Copy: edit.copy(); break;
    case TDChildCommands::Paste: edit.paste(); break;
    case TDChildCommands::Undo: edit.undo(); break;
    default: break;
    }
}

}  // namespace

bool ToolWindowClipboardCommand(QWidget& window, int32_t id)
{
    if (!IsClipboardCommand(id))
        return false;
    QWidget* focused = window.focusWidget();
    // An editable combo box acts through its line edit. With a null pointer the casts below fail
    // and nothing is done, yet the command counts as handled.
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        focused = combo->lineEdit();  // none for a list that cannot be edited
    if (auto* edit = qobject_cast<QLineEdit*>(focused))
        ApplyTo(*edit, id);
    else if (auto* text = qobject_cast<QTextEdit*>(focused))
        ApplyTo(*text, id);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        ApplyTo(*plain, id);
    return true;
}

TOtherWindow::TOtherWindow(QWidget* owner, Qt::WindowFlags flags) : TTransparentForm(owner, flags)
{
    SetTransparencyMode(ToolWndTransparency());
}

// The window may go while it still has the focus: the main window takes it
// back, so typing goes on where the user left it.
TOtherWindow::~TOtherWindow()
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr)
        return;
    // Must come before SetInputFocus, whose default prefers the command target and would focus
    // this dying window.
    if (host->CommandTarget() == this)
        host->SetCommandTarget(nullptr);
    host->SetInputFocus();
}

intptr_t TOtherWindow::PerformCommand(int32_t id, intptr_t lParam)
{
    if (ToolWindowClipboardCommand(*this, id))
        return 1;
    return WindowCommand(id, lParam);
}

bool TOtherWindow::event(QEvent* e)
{
    // Deactivation is not handled here, so a command given from the main window can still reach
    // this one.
    if (e->type() == QEvent::WindowActivate)
        if (TWindowHost* host = TWindowHost::Current())
            host->SetCommandTarget(this);
    return TTransparentForm::event(e);
}
