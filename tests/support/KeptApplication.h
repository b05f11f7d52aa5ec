#pragma once

// The one application object a test program keeps for its whole run. Tests
// share a process, so whichever comes first makes it; where widget tests
// live in the same program (LECTIORA_TEST_WIDGETS) it must be a widget
// application, whoever asks first.

#include <QGuiApplication>
#ifdef LECTIORA_TEST_WIDGETS
#include <QApplication>
#endif

inline void KeepApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "lectiora-tests";
    static char* argv[] = {name, nullptr};
    // Never freed: tearing Qt down after the tests' statics are gone
    // crashes, and a static pointer keeps it reachable for the leak check.
#ifdef LECTIORA_TEST_WIDGETS
    static QCoreApplication* app = new QApplication(argc, argv);
#else
    static QCoreApplication* app = new QGuiApplication(argc, argv);
#endif
    (void)app;
}
