#include "platform/draw/TQtEscapeCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QThread>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Installed on the application while the pending events are processed.
// A box that a pending event opens runs a loop of its own: its keys and
// clicks are the box's (OK, Enter, Esc), neither the run's nor dropped.
class TEscapeFilter : public QObject {
public:
    explicit TEscapeFilter(int32_t mode) : FMode(mode), FLoopLevel(QThread::currentThread()->loopLevel()) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (QThread::currentThread()->loopLevel() > FLoopLevel)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            FPressed = true;
        if (FMode == 1 && IsUserInput(event->type()))
            return true;
        return QObject::eventFilter(watched, event);
    }
    bool FPressed = false;

private:
    int32_t FMode;
    int FLoopLevel;
};

}  // namespace

bool TQtEscapeCheck::PeekEscape(int32_t mode)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    TEscapeFilter filter(mode);
    app->installEventFilter(&filter);
    QCoreApplication::processEvents();
    app->removeEventFilter(&filter);
    return filter.FPressed;
}
