#pragma once

#include "dialogs/launchers/TLaunchedDialogs.h"

// The launched dialogs in the running program: the part-number dialog; the
// sigla window keeps the defaults.
class TWindowedLaunchedDialogs : public TLaunchedDialogs {
public:
    int32_t AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected) override;
};
