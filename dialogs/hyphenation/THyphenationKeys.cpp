/*
 * Filters key events for the whole application and turns the panel's keys into calls on the
 * dialog. The filter is installed for exactly this object's lifetime, and the dialog must outlive
 * it.
 */
#include "dialogs/hyphenation/THyphenationKeys.h"

#include "dialogs/hyphenation/THyphenationDlg.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// The keys of the panel; the keypad's minus is not one of them.
bool IsHyphenationKey(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    // Only the keypad flag is tested; Ctrl+Left, for instance, counts as Left.
    case Qt::Key_Minus: return (e.modifiers() & Qt::KeypadModifier) == 0;
    default: return false;
    }
}

}  // namespace

THyphenationKeys::THyphenationKeys(THyphenationDlg& Dlg) : FDlg(Dlg)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

THyphenationKeys::~THyphenationKeys()
{
    // The application object may already be gone at shutdown.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool THyphenationKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!IsHyphenationKey(key) || !FDlg.HyphPanelEnabled())
        return QObject::eventFilter(watched, event);
    // Taking the override keeps a shortcut of the same key from firing
    // before the press reaches here.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type == QEvent::KeyRelease)
        return true;
    const bool shift = (key.modifiers() & Qt::ShiftModifier) != 0;
    // Next and hyphenate can end the search, and closing the dialog deletes this filter during the
    // call, so nothing after the switch may touch a member. The default case can only be the minus
    // key.
    switch (key.key()) {
    case Qt::Key_Left: FDlg.BLeftClick(shift); break;
    case Qt::Key_Right: FDlg.BRightClick(shift); break;
    case Qt::Key_Up: FDlg.UndoHyphen(); break;
    case Qt::Key_Down: FDlg.BNextClick(); break;
    default: FDlg.BHyphClick(); break;
    }
    return true;
}
