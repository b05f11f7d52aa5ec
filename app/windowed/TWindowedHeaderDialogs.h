#pragma once

#include "editor/header/THeaderDialogs.h"

// The header and footer window's dialogs in the running program: the
// header reference dialog for a new field.
class TWindowedHeaderDialogs : public THeaderDialogs {
public:
    bool HeaderReferenceDialog(QWidget* Owner, TDateiFormat& Format, QByteArray& Text) override;
};
