/*
 * Flushes only update events from Qt's posted-event queue, so repaints appear without running the
 * whole event loop.
 */
#include "editor/PumpPaintMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void PumpPaintMessages(QWidget* window)
{
    if (window != nullptr) {
        QCoreApplication::sendPostedEvents(window->window(), QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateLater);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
