#pragma once

#include "document/text/part/TSystemColors.h"

// The system colours of generated sigla read from the application's
// palette: edit-box text, disabled text and highlighted text.
class TQtSystemColors : public TSystemColors {
public:
    int32_t EditText() const override;
    int32_t DisabledText() const override;
    int32_t HighlightedText() const override;
};
