#pragma once

#include "dialogs/launchers/TLaunchedDialogs.h"

// The launched dialogs in the running program. The part-number choice asks
// with a small number box until the part-number dialog exists; the sigla
// window keeps the defaults.
class TWindowedLaunchedDialogs : public TLaunchedDialogs {
public:
    int32_t AppNotNrDialog(QWidget* Owner, int32_t Count, int32_t Kind, int32_t Selected) override;
};
