/*
 * Asks for a signed number of words in a modal dialog and hands it back through the caller's
 * variable. The launchers at the end create the dialog and run it; the constructor clears the
 * variable and BOKClick is the one place that writes the entered number. The second dialog
 * inherits all of this and changes its texts and a help property.
 */
#include "dialogs/references/TRepairDlg.h"

#include "dialogs/launchers/DialogLaunchers.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Far beyond any text's word count, in both directions.
constexpr int32_t MostWords = 99999999;
constexpr int32_t ShiftReferenceHelp = 5073;

// The dialog frees itself when it closes; the variable holds the answer.
template <class TDialog>
bool Run(QWidget* Owner, int32_t& Words)
{
    // WA_DeleteOnClose ends in a delete of the dialog, so it has to live on the heap.
    auto* dialog = new TDialog(Owner, Words);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The result comes back by value and the number lies in the caller's variable, so nothing is
    // read from the dialog after it has closed.
    return dialog->exec() == QDialog::Accepted;
}

}  // namespace

// Enter and Esc typed in the spin box reach the dialog's OK and Close
// buttons: the spin box passes them on after taking the typed number.
TRepairDlg::TRepairDlg(QWidget* AOwner, int32_t& AWords) : QDialog(AOwner), W(&AWords)
{
    // A value the caller passes in is discarded, not offered as the starting number.
    AWords = 0;
    setWindowTitle(tr("Repair References"));
    GroupBox1 = new QGroupBox(this);
    Label1 = new QLabel(tr("Redirect all references after the caret position by the following number of words "
                           "(negative numbers = backwards):"),
                        GroupBox1);
    Label1->setWordWrap(true);
    SEWords = new QSpinBox(GroupBox1);
    SEWords->setRange(-MostWords, MostWords);
    SEWords->setValue(0);
    Label1->setBuddy(SEWords);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(Label1);
    groupLayout->addWidget(SEWords);

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    OkBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(buttons);
    resize(380, sizeHint().height());

    connect(OkBtn, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // With the 0 selected, the first key typed replaces it.
    SEWords->setFocus();
    SEWords->selectAll();
}

void TRepairDlg::BOKClick()
{
    // Text not yet turned into a value is taken over first, so that value() agrees with what was
    // typed.
    SEWords->interpretText();
    *W = SEWords->value();
    accept();
}

TReferenceShiftDlg::TReferenceShiftDlg(QWidget* AOwner, int32_t& AWords) : TRepairDlg(AOwner, AWords)
{
    setWindowTitle(tr("Shift Reference"));
    // This is a dynamic property, so a reader has to ask for it by exactly this name.
    setProperty("HelpContext", ShiftReferenceHelp);
    Label1->setText(tr("Redirect this references by the following number of words (negative numbers = backwards):"));
}

bool ExecuteRepairDlg(QWidget* Owner, int32_t& Shift)
{
    return Run<TRepairDlg>(Owner, Shift);
}

bool ExecuteReferenceShiftDlg(QWidget* Owner, int32_t& Shift)
{
    return Run<TReferenceShiftDlg>(Owner, Shift);
}
