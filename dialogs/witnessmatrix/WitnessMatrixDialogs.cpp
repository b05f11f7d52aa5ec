/*
 * Connects the matrix exports to their Qt dialogs. Each installed maker builds an adapter that
 * owns its form; Execute runs that form modally and, on OK, copies the controls into fields
 * inherited from the export's dialog class. An export must get true from Execute before it relies
 * on those fields.
 */
#include "dialogs/witnessmatrix/WitnessMatrixDialogs.h"

#include "dialogs/witnessmatrix/TExportPhylipForm.h"
#include "dialogs/witnessmatrix/TExportSalemansForm.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/seams/TExportSalemansDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>

namespace {

// The export's view of a dialog: its fields are copied from the form after
// OK, so the export reads them after the form has closed.
class TWindowedExportPhylipDlg : public TExportPhylipDlg {
public:
    explicit TWindowedExportPhylipDlg(TDatei& D)
        : FForm(std::make_unique<TExportPhylipForm>(QApplication::activeWindow(), D))
    {
    }

    bool Execute() override
    {
        // On cancel the fields keep what they held before, so only the result tells the caller
        // that nothing was chosen.
        if (FForm->exec() != QDialog::Accepted)
            return false;
        // Asked for only after exec has returned: the form works out its witnesses once, at the
        // first request, so an earlier call would freeze the choice before the user had made it.
        HMss = FForm->HMss();
        SEMinStates = FForm->SEMinStates->value();
        SEMaxStates = FForm->SEMaxStates->value();
        RGLabelAs = FForm->LabelAs();
        RGWeights = FForm->Weights();
        BAutoWeights = FForm->BAutoWeights->isChecked();
        ERun = FForm->ERun->text();
        BList = FForm->BList->isChecked();
        return true;
    }

private:
    std::unique_ptr<TExportPhylipForm> FForm;
};

class TWindowedExportSalemansDlg : public TExportSalemansDlg {
public:
    explicit TWindowedExportSalemansDlg(TDatei& D)
        : FForm(std::make_unique<TExportSalemansForm>(QApplication::activeWindow(), D))
    {
    }

    bool Execute() override
    {
        if (FForm->exec() != QDialog::Accepted)
            return false;
        HMss = FForm->HMss();
        SEMinStates = FForm->SEMinStates->value();
        SEMaxStates = FForm->SEMaxStates->value();
        RGType = FForm->Type();
        BOnlyApp = FForm->BOnlyApp->isChecked();
        BCount = FForm->BCount->isChecked();
        BQuoteText = FForm->BQuoteText->isChecked();
        return true;
    }

private:
    std::unique_ptr<TExportSalemansForm> FForm;
};

}  // namespace

void InstallWitnessMatrixDialogs()
{
    // The maker captures nothing, so it can be kept after this function returns; each call builds
    // a new form with fresh controls.
    TExportPhylipDlg::Install([](TDatei& D) { return std::make_unique<TWindowedExportPhylipDlg>(D); });
    TExportSalemansDlg::Install([](TDatei& D) { return std::make_unique<TWindowedExportSalemansDlg>(D); });
}
