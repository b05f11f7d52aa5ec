#pragma once

#include "platform/TEscapeCheck.h"

// Watches the pending events of Qt's loop for an Esc key press; in mode 1
// all other keyboard and mouse input pending meanwhile is dropped.
class TQtEscapeCheck : public TEscapeCheck {
public:
    bool PeekEscape(int32_t mode) override;
};
