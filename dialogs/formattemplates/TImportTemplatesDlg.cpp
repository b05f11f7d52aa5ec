/*
 * Lets the user tick templates to import and choose which aspects of them to copy. The list shows
 * the captions of FImport in their order, and the ticks travel back as a vector of flags by row,
 * so the rows must not be sorted or filtered. Each change of a tick asks FImport which options
 * apply and shows just those; OK hands the flags and the options to FImport, which does the
 * copying.
 */
#include "dialogs/formattemplates/TImportTemplatesDlg.h"

#include "editor/ControlHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TImportTemplatesDlg::TImportTemplatesDlg(QWidget* AOwner, TDateiFormat& AFrm, TDateiFormat& AImpFrm)
    : QDialog(AOwner), FImport(AFrm, AImpFrm)
{
    setWindowTitle(tr("Import Templates"));
    auto* layout = new QHBoxLayout(this);
    LBTemplates = new QListWidget(this);
    for (const QString& caption : FImport.Captions()) {
        auto* item = new QListWidgetItem(caption, LBTemplates);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(LBTemplates, 1);
    auto* side = new QVBoxLayout;
    BAbschnitt = new QCheckBox(tr("&Section"), this);
    BAbsatz = new QCheckBox(tr("&Paragraph"), this);
    BSettings = new QCheckBox(tr("S&ettings"), this);
    BSchrift = new QCheckBox(tr("&Font"), this);
    for (QCheckBox* box : {BAbschnitt, BAbsatz, BSettings, BSchrift}) {
        box->setChecked(true);
        side->addWidget(box);
    }
    BCheckAll = new QPushButton(tr("Check &All"), this);
    side->addWidget(BCheckAll);
    side->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    side->addWidget(buttons);
    layout->addLayout(side);
    // Connected after the list is filled and the boxes exist: setting a check state emits
    // itemChanged, and the slot uses all four boxes.
    connect(LBTemplates, &QListWidget::itemChanged, this, &TImportTemplatesDlg::LBTemplateClick);
    connect(BCheckAll, &QPushButton::clicked, this, &TImportTemplatesDlg::BCheckAllClick);
    connect(BAbsatz, &QCheckBox::clicked, this, &TImportTemplatesDlg::BAbsatzClick);
    connect(BSchrift, &QCheckBox::clicked, this, &TImportTemplatesDlg::BSchriftClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TImportTemplatesDlg::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the first visibility of the options, for a list with nothing ticked.
    LBTemplateClick();
}

std::vector<bool> TImportTemplatesDlg::Checked() const
{
    std::vector<bool> checked;
    for (int i = 0; i < LBTemplates->count(); ++i)
        checked.push_back(LBTemplates->item(i)->checkState() == Qt::Checked);
    return checked;
}

void TImportTemplatesDlg::LBTemplateClick()
{
    const TTemplateImport::TOptions visible = FImport.Visible(Checked());
    BAbschnitt->setVisible(visible.Section);
    BAbsatz->setVisible(visible.Paragraph);
    BSettings->setVisible(visible.Settings);
    BSchrift->setVisible(visible.Font);
}

// The options follow at the next click in the list.
void TImportTemplatesDlg::BCheckAllClick()
{
    // Without the blocker the slot would run again for the rows as they change.
    const QSignalBlocker quiet(LBTemplates);
    SetAllChecked(LBTemplates, true);
}

// This and BSchriftClick keep one rule: paragraph is not ticked without font. Ticking paragraph
// ticks font, and clearing font clears paragraph. Both hang on clicked, which setChecked does not
// emit, so neither handler sets off the other.
void TImportTemplatesDlg::BAbsatzClick()
{
    if (BAbsatz->isChecked())
        BSchrift->setChecked(true);
}

void TImportTemplatesDlg::BSchriftClick()
{
    if (!BSchrift->isChecked())
        BAbsatz->setChecked(false);
}

void TImportTemplatesDlg::OKBtnClick()
{
    // The options are read from the check states alone; a box that is hidden still counts with the
    // state it has.
    TTemplateImport::TOptions options;
    options.Section = BAbschnitt->isChecked();
    options.Paragraph = BAbsatz->isChecked();
    options.Settings = BSettings->isChecked();
    options.Font = BSchrift->isChecked();
    FImport.Apply(Checked(), options);
    accept();
}
