/*
 * Lets the user tick entries of FModel and choose between appending and merging, then hands the
 * model back. Execute prepares the model, fills the list from it and runs the dialog, which
 * Instance keeps for reuse. FillList and ShowEnabled carry the model into the controls;
 * ItemChanged and AlgorithmChosen carry the user's changes back. FFilling separates the two
 * directions, so that filling the list is not taken for user input.
 */
#include "dialogs/templates/TMergeAppDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Its owner deletes it; the pointer clears itself then, and the next use
// makes a new one.
QPointer<TMergeAppDlg>& TheDialog()
{
    static QPointer<TMergeAppDlg> dialog;
    return dialog;
}

}  // namespace

TMergeAppDlg::TMergeAppDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Import Apparatus/Notes Entries"));
    CBLAppNot = new QListWidget(this);
    auto* fromLabel = new QLabel(tr("&From"), this);
    fromLabel->setBuddy(CBLAppNot);

    RGAlgorithm = new QGroupBox(this);
    AppendBtn = new QRadioButton(tr("&Append"), RGAlgorithm);
    MergeBtn = new QRadioButton(tr("&Merge"), RGAlgorithm);
    FAlgorithms = new QButtonGroup(this);
    // The ids are the model's own algorithm values, so AlgorithmChosen can pass them on unchanged.
    FAlgorithms->addButton(AppendBtn, TMergeAppModel::Append);
    FAlgorithms->addButton(MergeBtn, TMergeAppModel::Merge);
    AppendBtn->setChecked(true);
    auto* algorithmLayout = new QVBoxLayout(RGAlgorithm);
    algorithmLayout->addWidget(AppendBtn);
    algorithmLayout->addWidget(MergeBtn);
    algorithmLayout->addStretch(1);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(fromLabel);
    listColumn->addWidget(CBLAppNot, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addWidget(RGAlgorithm);
    layout->addWidget(buttons);
    resize(460, 240);

    connect(CBLAppNot, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { ItemChanged(item); });
    connect(FAlgorithms, &QButtonGroup::idClicked, this, [this](int id) { AlgorithmChosen(id); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The list goes after this object: what it signals while it is torn down
// must not reach it.
TMergeAppDlg::~TMergeAppDlg()
{
    CBLAppNot->disconnect(this);
}

// The owner counts only when a dialog is created; later calls get the existing one with its first
// owner. The reference is valid until that owner deletes the dialog.
TMergeAppDlg& TMergeAppDlg::Instance(QWidget* AOwner)
{
    QPointer<TMergeAppDlg>& dialog = TheDialog();
    if (dialog.isNull())
        dialog = new TMergeAppDlg(AOwner);
    return *dialog;
}

bool TMergeAppDlg::Execute(TDatei& FD, TDatei& Source, TMergeAppModel& Choice)
{
    // The model comes first because FillList reads its items. Choice is written only after OK, so
    // a cancelled run leaves the caller's model as it was.
    FModel.Prepare(FD, Source);
    FillList();
    if (exec() != QDialog::Accepted)
        return false;
    Choice = FModel;
    return true;
}

// Fills the model and the list as Execute does, from counts and captions instead of documents, and
// without running the dialog.
void TMergeAppDlg::Prepare(int32_t nAppTarget, int32_t nNotTarget, const std::vector<QString>& sourceApp,
                           const std::vector<QString>& sourceNot)
{
    FModel.Prepare(nAppTarget, nNotTarget, sourceApp, sourceNot);
    FillList();
}

void TMergeAppDlg::FillList()
{
    // Setting a text or a check state emits itemChanged, which would write half-filled rows back
    // to the model.
    FFilling = true;
    const std::vector<TMergeAppModel::TItem>& items = FModel.Items();
    // An item constructed with the list as its parent adds itself and belongs to the list, so the
    // pointer is not kept. Rows from an earlier run are reused.
    while (CBLAppNot->count() < int(items.size()))
        new QListWidgetItem(CBLAppNot);
    for (int i = 0; i < CBLAppNot->count(); ++i) {
        QListWidgetItem* item = CBLAppNot->item(i);
        item->setText(items[size_t(i)].Caption);
        item->setCheckState(items[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    // Called after the flag is cleared, because ShowEnabled sets and clears it itself and would
    // end the guard early.
    ShowEnabled();
}

void TMergeAppDlg::ShowEnabled()
{
    FFilling = true;
    for (int i = 0; i < CBLAppNot->count(); ++i) {
        QListWidgetItem* item = CBLAppNot->item(i);
        // The flags are built anew for each row, so a row that was disabled can come back. Its
        // check mark is not touched. Setting flags emits itemChanged too, hence the guard.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (FModel.IsEnabled(i))
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }
    FFilling = false;
}

void TMergeAppDlg::ItemChanged(QListWidgetItem* item)
{
    if (FFilling || item == nullptr)
        return;
    // The list row is the index of the model's item, so the list must keep the model's order.
    FModel.SetChecked(CBLAppNot->row(item), item->checkState() == Qt::Checked);
}

void TMergeAppDlg::AlgorithmChosen(int32_t algorithm)
{
    FModel.SetAlgorithm(algorithm);
    // The model is asked again which rows are enabled, now under the new algorithm.
    ShowEnabled();
}
