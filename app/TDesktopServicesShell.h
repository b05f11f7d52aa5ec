#pragma once

#include "platform/TShell.h"

// The windowed program's shell: the desktop opens a URL or file with the
// program it associates with it (QDesktopServices).
class TDesktopServicesShell : public TShell {
public:
    bool Open(const QString& target) override;
};
