#pragma once

#include "dialogs/fontparagraph/TSchriftDlg.h"

class TZKSpinEdit;

// "Font Format": the font dialog with size, position, spacing and underline
// offset as whole percentages in spin edits that may be empty (not set),
// in place of the point boxes.
class TSchriftDlgRelative : public TSchriftDlg {
    Q_OBJECT
public:
    TSchriftDlgRelative(QWidget* AOwner, TSchrift& ASchrift, int32_t AllowGrayed, int32_t OpenType);

    bool ControlsToSchrift(bool ShowMessages) override;

    TZKSpinEdit* SESize = nullptr;
    TZKSpinEdit* SEPosition = nullptr;
    TZKSpinEdit* SESpacing = nullptr;
    TZKSpinEdit* SEUnderlineOffset = nullptr;

private:
    TZKSpinEdit* AddPercentRow(QComboBox* replaced, int32_t minValue, int32_t maxValue, int32_t defaultValue,
                               int32_t shown);
    bool ReadPercent(TZKSpinEdit* edit, int32_t& field);
};
