#pragma once

#include <QString>

// Opens a URL or a file with the program the desktop associates with it,
// shown normally. The target is passed as one argument, never through a
// shell, so no character in it is interpreted.
class TShell {
public:
    virtual ~TShell() = default;
    virtual bool Open(const QString& target) = 0;  // false when nothing could be started
};

// Hands the target to xdg-open, detached. Qt Core only; the GUI layer may
// install an opener that asks the desktop directly.
class TDesktopShell : public TShell {
public:
    bool Open(const QString& target) override;
};
