/*
 * Lets a test act on a modal window whose call blocks, by polling with a timer held in storage
 * that its own callback shares.
 */
#include "WidgetTestSupport.h"

#include "platform/TTimer.h"
#include "support/KeptApplication.h"

#include <QApplication>
#include <memory>

void PrepareWidgetTests()
{
    KeepApplication();
}

void WhenModal(std::function<void(QWidget*)> action)
{
    // The timer frees itself once it has handed the window over.
    auto holder = std::make_shared<std::unique_ptr<TTimer>>();
    *holder = TQtTimerService().CreateTimer([holder, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !*holder)
            return;
        (*holder)->Stop();
        // Breaks the cycle of timer and callback; the local keeps the timer alive while action
        // runs.
        auto keep = std::move(*holder);
        action(modal);
    });
    (*holder)->SetInterval(5);
    (*holder)->Start();
}
