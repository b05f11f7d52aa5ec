#include "platform/draw/TQtEscapeCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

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
class TEscapeFilter : public QObject {
public:
    explicit TEscapeFilter(int32_t mode) : FMode(mode) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            FPressed = true;
        if (FMode == 1 && IsUserInput(event->type()))
            return true;
        return QObject::eventFilter(watched, event);
    }
    bool FPressed = false;

private:
    int32_t FMode;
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
