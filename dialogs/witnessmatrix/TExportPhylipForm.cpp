/*
 * Adds label, weight and run options to the matrix export dialog. The base constructor builds the
 * shared controls and the layout behind Options(), which this constructor then fills, reading each
 * stored setting as it goes. The base class calls WriteOptions when OK is clicked, so cancelling
 * stores nothing. LabelAs and Weights give the chosen items, both to that method and to callers.
 */
#include "dialogs/witnessmatrix/TExportPhylipForm.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/witnessmatrix/RunAfterExportDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace export_phylip_form_detail {

constexpr int32_t HelpContext = 5051;
const QString Section = QStringLiteral("ExpGenData");
const QString LabelKey = QStringLiteral("Label");
const QString WeightsKey = QStringLiteral("Weights");
const QString AutoWeightsKey = QStringLiteral("AutoWeights");
const QString RunKey = QStringLiteral("Run");

}  // namespace export_phylip_form_detail

TExportPhylipForm::TExportPhylipForm(QWidget* AOwner, TDatei& AD)
    : TMatrixExportForm(AOwner, AD, export_phylip_form_detail::Section, 2)
{
    namespace detail = export_phylip_form_detail;
    setWindowTitle(tr("Export Genealogical Data"));
    setObjectName(QStringLiteral("ExportPhylipDlg"));
    setProperty("HelpContext", detail::HelpContext);
    TQRXIniFile& ini = Settings();

    // The button ids are the item positions, and these are what the settings store; reordering the
    // captions would change the meaning of values already saved.
    RGLabelAs = RadioGroup("RGLabelAs", tr("&Label Sources"), {tr("Sigla (where possible)"), tr("Numbers")}, 1,
                           FLabelAs, ini.ReadInteger(Section(), detail::LabelKey, 0));
    RGWeights = RadioGroup("RGWeights", tr("&Weights"), {tr("Ignore"), tr("Include"), tr("Separate file")}, 1,
                           FWeights, ini.ReadInteger(Section(), detail::WeightsKey, 1));
    // The box sits inside the group box but not in FWeights, so it never affects checkedId and
    // Weights stays within 0 to 2.
    BAutoWeights = new QCheckBox(tr("&Auto"), RGWeights);
    BAutoWeights->setObjectName(QStringLiteral("BAutoWeights"));
    BAutoWeights->setChecked(ini.ReadBool(Section(), detail::AutoWeightsKey, false));
    RGWeights->layout()->addWidget(BAutoWeights);
    BList = new QCheckBox(tr("&Create variants apparatus"), this);
    BList->setObjectName(QStringLiteral("BList"));

    ERun = new QLineEdit(this);
    ERun->setObjectName(QStringLiteral("ERun"));
    ERun->setText(ini.ReadString(Section(), detail::RunKey, QString()));
    // With the cursor at the end, a long path shows its last part, the program's name.
    ERun->setCursorPosition(int(ERun->text().size()));
    auto* runLabel = new QLabel(tr("After exporting, &run:"), this);
    runLabel->setBuddy(ERun);
    BOpenRun = new QToolButton(this);
    BOpenRun->setObjectName(QStringLiteral("BOpenRun"));
    BOpenRun->setText(QStringLiteral("..."));
    ChooseProgram = [this](const QString& current) { return ChooseProgramToRun(this, current); };
    connect(BOpenRun, &QToolButton::clicked, this, &TExportPhylipForm::BOpenRunClick);

    auto* groups = new QHBoxLayout;
    groups->addWidget(RGLabelAs, 0, Qt::AlignTop);
    groups->addWidget(RGWeights, 0, Qt::AlignTop);
    auto* run = new QHBoxLayout;
    run->addWidget(ERun, 1);
    run->addWidget(BOpenRun);
    Options()->addLayout(groups);
    Options()->addWidget(BList);
    Options()->addWidget(runLabel);
    Options()->addLayout(run);
}

int32_t TExportPhylipForm::LabelAs() const
{
    // A stored index with no matching button, say 7, leaves nothing checked and checkedId at -1;
    // this turns it into 0, the first item.
    return std::max(FLabelAs->checkedId(), 0);
}

int32_t TExportPhylipForm::Weights() const
{
    return std::max(FWeights->checkedId(), 0);
}

void TExportPhylipForm::BOpenRunClick()
{
    // Calling an empty std::function would throw, so an unset ChooseProgram counts as nothing
    // chosen, and the text then stays as it was.
    const QString chosen = ChooseProgram ? ChooseProgram(ERun->text()) : QString();
    if (!chosen.isEmpty())
        ERun->setText(chosen);
}

void TExportPhylipForm::WriteOptions(TQRXIniFile& ini)
{
    namespace detail = export_phylip_form_detail;
    // Goes through LabelAs and Weights instead of the groups, so -1 is never written.
    ini.WriteInteger(Section(), detail::LabelKey, LabelAs());
    ini.WriteInteger(Section(), detail::WeightsKey, Weights());
    ini.WriteBool(Section(), detail::AutoWeightsKey, BAutoWeights->isChecked());
    ini.WriteString(Section(), detail::RunKey, ERun->text());
}
