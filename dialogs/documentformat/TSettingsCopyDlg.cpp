/*
 * Lets the user pick a source from a list and copies the ticked kinds of setting onto the targets
 * the caller passed in. The widgets hold no formats themselves: the current row goes to
 * FModel.Choose, the model then tells which options apply to it, and OK hands the four check
 * states to FModel.Apply. Opening another file swaps the model's sources, after which the list is
 * filled again and starts at its first row.
 */
#include "dialogs/documentformat/TSettingsCopyDlg.h"

#include "dialogs/launchers/FileDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t ChooseFileTitle = 69;  // "Choose File with Templates to Copy From"
constexpr int32_t OpenHelpContext = 210;
const char* const DocumentFilter = "Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr";

}  // namespace

TSettingsCopyDlg::TSettingsCopyDlg(QWidget* AOwner, TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt,
                                   TDCFile* ADCF)
    : QDialog(AOwner), FModel(AFormat, AAbs, AAbschnitt, ADCF)
{
    setWindowTitle(tr("Copy Settings From"));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    LFile = new QLabel(tr("Same File:"), this);
    BOpen = new QPushButton(tr("&Open"), this);
    fileRow->addWidget(LFile, 1);
    fileRow->addWidget(BOpen);
    layout->addLayout(fileRow);
    LBTemplate = new QListWidget(this);
    layout->addWidget(LBTemplate, 1);
    auto* options = new QGridLayout;
    BSchrift = new QCheckBox(tr("&Font"), this);
    BAbsatz = new QCheckBox(tr("&Paragraph"), this);
    BAbschnitt = new QCheckBox(tr("&Section"), this);
    BSettings = new QCheckBox(tr("S&ettings"), this);
    options->addWidget(BAbsatz, 0, 0);
    options->addWidget(BSchrift, 0, 1);
    options->addWidget(BAbschnitt, 1, 0);
    options->addWidget(BSettings, 1, 1);
    layout->addLayout(options);
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CloseBtn = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // An option whose target the caller did not pass is hidden. The font and paragraph boxes are
    // still checked below in that case, which has no effect because the model skips a missing
    // paragraph target.
    BSchrift->setVisible(FModel.HasAbs());
    BAbsatz->setVisible(FModel.HasAbs());
    BAbschnitt->setVisible(FModel.HasAbschnitt());
    BSettings->setVisible(FModel.HasDCF());
    BAbsatz->setChecked(true);
    BSchrift->setChecked(true);
    // Runs before the signals are connected, so FillSources has to bring the model to the first
    // row by itself.
    FillSources();

    connect(LBTemplate, &QListWidget::currentRowChanged, this, [this] { LBTemplateClick(); });
    connect(BOpen, &QPushButton::clicked, this, &TSettingsCopyDlg::BOpenClick);
    connect(OKBtn, &QPushButton::clicked, this, &TSettingsCopyDlg::OKBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSettingsCopyDlg::~TSettingsCopyDlg()
{
    // The list is deleted by the QWidget base destructor, when FModel is already gone. Without
    // this, a row change during that teardown would reach LBTemplateClick and a destroyed model.
    LBTemplate->disconnect(this);
}

void TSettingsCopyDlg::FillSources()
{
    // Clearing and refilling would report passing rows to the model. With the signals held back it
    // hears of row 0 once, through the direct call at the end.
    const QSignalBlocker quiet(LBTemplate);
    LBTemplate->clear();
    LBTemplate->addItems(FModel.Sources());
    LBTemplate->setCurrentRow(0);
    LBTemplateClick();
}

void TSettingsCopyDlg::LBTemplateClick()
{
    const int row = LBTemplate->currentRow();
    // Row -1 means that no row is current; the model then keeps its last choice.
    if (row < 0)
        return;
    FModel.Choose(row);
    BSettings->setEnabled(FModel.SettingsEnabled());
    BAbschnitt->setEnabled(FModel.SectionEnabled());
}

void TSettingsCopyDlg::BOpenClick()
{
    QFileDialog dialog(this);
    if (!ExecuteOpenDialog(dialog, QString(), QStringLiteral("qrx"), QString::fromLatin1(DocumentFilter),
                           ChooseFileTitle, OpenHelpContext))
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        OpenSourceFile(chosen.first());
}

void TSettingsCopyDlg::OpenSourceFile(const QString& FileName)
{
    if (!FModel.OpenFile(FileName))
        return;
    LFile->setText(FModel.FileCaption());
    LFile->setToolTip(FModel.FileHint());
    FillSources();
}

void TSettingsCopyDlg::OKBtnClick()
{
    FModel.Apply(BSchrift->isChecked(), BAbsatz->isChecked(), BAbschnitt->isChecked(), BSettings->isChecked());
    accept();
}

bool ExecuteSettingsCopyDlg(QWidget* AOwner, TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt,
                            TDCFile* ADCF)
{
    TSettingsCopyDlg dlg(AOwner, AFormat, AAbs, AAbschnitt, ADCF);
    return dlg.exec() == QDialog::Accepted;
}
