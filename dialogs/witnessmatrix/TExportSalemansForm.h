#pragma once

#include "dialogs/witnessmatrix/TMatrixExportForm.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

// "Export Ordered Apparatus": the witnesses and states of the ordered
// apparatus, where it goes and how its entries are written. Settings in
// section "ExpSalemans".
class TExportSalemansForm : public TMatrixExportForm {
    Q_OBJECT
public:
    TExportSalemansForm(QWidget* AOwner, TDatei& AD);

    int32_t Type() const;  // the item index of RGType

    QGroupBox* RGType = nullptr;
    QCheckBox* BOnlyApp = nullptr;
    QCheckBox* BCount = nullptr;
    QCheckBox* BQuoteText = nullptr;

protected:
    void WriteOptions(TQRXIniFile& ini) override;

private:
    QButtonGroup* FType = nullptr;
};
