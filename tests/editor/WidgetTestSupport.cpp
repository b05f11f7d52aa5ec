#include "WidgetTestSupport.h"

#include "platform/TTimer.h"

#include <QApplication>
#include <memory>

void PrepareWidgetTests()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_editor";
        static char* argv[] = {name, nullptr};
        // Never freed: tearing Qt down after the tests' statics are gone
        // crashes, and a static pointer keeps it reachable for the leak check.
        static QApplication* app = new QApplication(argc, argv);
        Q_UNUSED(app);
    }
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
        auto keep = std::move(*holder);
        action(modal);
    });
    (*holder)->SetInterval(5);
    (*holder)->Start();
}
