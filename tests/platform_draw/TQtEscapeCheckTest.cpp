// The Esc check of a long run: input pending for the run's windows is
// dropped, but a box that an event opens during the check (a report that
// arrives while an export runs) takes its own keys and clicks.
#include "platform/draw/TQtEscapeCheck.h"
#include "support/KeptApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Stands for a window: records the input that reaches it.
class TInputTarget : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)
            ++FInput;
        return QObject::event(e);
    }
    int FInput = 0;
};

std::unique_ptr<QEvent> Input(const char* kind)
{
    if (QByteArray(kind) == "click")
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    const int key = QByteArray(kind) == "Esc" ? Qt::Key_Escape : Qt::Key_Return;
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier);
}

// Runs F as an event that is pending when the check looks.
bool CheckWithPending(const std::function<void()>& F)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), F, Qt::QueuedConnection);
    return TQtEscapeCheck().PeekEscape(1);
}

}  // namespace

TEST(TQtEscapeCheck, InputPendingForTheRunIsDroppedAndEscStopsIt)
{
    KeepApplication();
    for (const char* kind : {"Enter", "click", "Esc"}) {
        SCOPED_TRACE(kind);
        TInputTarget window;
        QCoreApplication::postEvent(&window, Input(kind).release());
        EXPECT_EQ(TQtEscapeCheck().PeekEscape(1), QByteArray(kind) == "Esc");
        EXPECT_EQ(window.FInput, 0);
    }
}

// A box opened during an export could only be closed with the window's
// close button: its OK, Enter and Esc were taken for the export's.
TEST(TQtEscapeCheck, BoxOpenedDuringTheCheckTakesItsOwnInput)
{
    KeepApplication();
    for (const char* kind : {"Enter", "click", "Esc"}) {
        SCOPED_TRACE(kind);
        TInputTarget box;
        const bool stopped = CheckWithPending([&] {
            QEventLoop boxLoop;  // as a modal box runs
            QCoreApplication::postEvent(&box, Input(kind).release());
            QMetaObject::invokeMethod(&boxLoop, &QEventLoop::quit, Qt::QueuedConnection);
            boxLoop.exec();
        });
        EXPECT_EQ(box.FInput, 1);
        EXPECT_FALSE(stopped) << "Esc in the box is the box's";
    }
}
