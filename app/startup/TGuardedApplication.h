#pragma once

#include <QApplication>
#include <functional>

// The windowed program's application object. Every event is delivered
// inside one guard: an exception that a handler let through is reported
// and the program goes on, as Qt would otherwise end it and lose the
// unsaved work of every open document.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char* argv[]) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs deliver inside the guard; its answer, or false when it threw.
    static bool Deliver(const std::function<bool()>& deliver);
};
