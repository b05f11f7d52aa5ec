#pragma once

#include "dialogs/objectscale/TOLEScaleSizes.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Scale Object": the displayed size of an embedded object or picture in
// centimetres or per cent of its unscaled size, optionally keeping its
// aspect ratio. Each typed number updates the other three boxes at once;
// the box being typed in keeps its text. OK writes the width, the height
// and, when the caller gave one, the isotropic flag (without one the check
// box is hidden). Sizes in fine units (1/10000 mm), limits in tenths of a
// millimetre (0: none).
class TOLEScaleDlg : public QDialog {
    Q_OBJECT
public:
    TOLEScaleDlg(QWidget* AOwner, int32_t* ASX, int32_t* ASY, bool* AIsotropic, int32_t ACX, int32_t ACY,
                 int32_t AmaxHorz, int32_t AmaxVert);

    const TOLEScaleSizes& Sizes() const { return FSizes; }

    void accept() override;

    QLineEdit* EX = nullptr;
    QLineEdit* EY = nullptr;
    QLineEdit* EXPercent = nullptr;
    QLineEdit* EYPercent = nullptr;
    QCheckBox* BIsotropic = nullptr;
    QPushButton* BOriginal = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Event handlers, as the controls call them.
    void EXChange();
    void EYChange();
    void EXPercentChange();
    void EYPercentChange();
    void BIsotropicClick();
    void BOriginalClick();

private:
    void BuildControls();
    // Every box but Typing shows the size.
    void ShowSizes(const QLineEdit* Typing);
    template <class TSetter>
    void Typed(QLineEdit* Edit, TSetter Set);

    TOLEScaleSizes FSizes;
    int32_t* RSX;
    int32_t* RSY;
    bool* RIsotropic;  // may be null
    bool NoUpd = false;
};
