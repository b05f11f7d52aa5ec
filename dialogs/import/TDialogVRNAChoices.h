#pragma once

#include "convert/vrna/TVRNAChoices.h"

// The windowed program's choice of a VRNA import: the number dialog over
// the active window.
class TDialogVRNAChoices : public TVRNAChoices {
public:
    bool Ask(TVRNAChoice& choice) override;
};
