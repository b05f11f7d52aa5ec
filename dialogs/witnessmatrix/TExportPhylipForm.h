#pragma once

#include "dialogs/witnessmatrix/TMatrixExportForm.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

// "Export Genealogical Data": the witnesses and states of the matrix, how
// witnesses are labelled, what becomes of the entries' weights, and a
// program run on the matrix afterwards. Settings in section "ExpGenData";
// "Create variants apparatus" is neither loaded nor stored.
class TExportPhylipForm : public TMatrixExportForm {
    Q_OBJECT
public:
    TExportPhylipForm(QWidget* AOwner, TDatei& AD);

    int32_t LabelAs() const;  // the item index of RGLabelAs
    int32_t Weights() const;  // the item index of RGWeights

    QGroupBox* RGLabelAs = nullptr;
    QGroupBox* RGWeights = nullptr;
    QCheckBox* BAutoWeights = nullptr;
    QCheckBox* BList = nullptr;
    QLineEdit* ERun = nullptr;
    QToolButton* BOpenRun = nullptr;
    // Asks for the program to run, starting from the current text of ERun;
    // empty when none was chosen. An open dialog unless a test replaces it.
    std::function<QString(const QString& current)> ChooseProgram;

protected:
    void WriteOptions(TQRXIniFile& ini) override;

private:
    void BOpenRunClick();

    QButtonGroup* FLabelAs = nullptr;
    QButtonGroup* FWeights = nullptr;
};
