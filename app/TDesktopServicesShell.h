#pragma once

#include "platform/TShell.h"

#include <QStringList>
#include <memory>

class QObject;

// The windowed program's shell: the desktop opens a URL or file with the
// program it associates with it. Through the desktop's opener (xdg-open)
// when there is one, watched to its end while the program runs: an opener
// that finds no program for the target ends with an error, and the user is
// told, where the platform's own call would have reported success and shown
// nothing. The opener runs on its own and outlives the program (the
// installer's page opens after the program has ended); only the watchers go
// with the shell.
class TDesktopServicesShell : public TShell {
public:
    TDesktopServicesShell();
    ~TDesktopServicesShell() override;

    bool Open(const QString& target) override;

    // The opener run for a target; empty when none is installed.
    static QStringList OpenerCommand(const QString& target);
    // What the user is told when nothing could show the target.
    static QString NotOpenedText(const QString& target);

private:
    std::unique_ptr<QObject> FWatchers;  // parent of the watchers still running
};
