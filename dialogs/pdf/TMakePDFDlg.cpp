/*
 * Builds the PDF print dialog and carries a settings record through it. Execute loads the record
 * into the controls, runs the dialog modally and copies the controls back. The file chooser is a
 * callback that is held only while the dialog is shown, because the dialog object can outlive the
 * call. Small handlers keep the page range choice and the two number fields in step.
 */
#include "dialogs/pdf/TMakePDFDlg.h"

#include "print/pdf/TMakePDFSettings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TMakePDFDlg::TMakePDFDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Create PDF File"));
    auto* buttons = new QDialogButtonBox(this);
    BOptions = buttons->addButton(tr("PDF &Options"), QDialogButtonBox::ActionRole);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    OKBtn->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help)->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeRangeGroup());
    layout->addWidget(MakePagesGroup());
    layout->addWidget(buttons);

    // textEdited fires for typing but not for setText, so Load can fill in the stored numbers
    // without switching the range to BPages.
    connect(EFrom, &QLineEdit::textEdited, this, [this](const QString& t) { EFromChange(t); });
    connect(ETo, &QLineEdit::textEdited, this, [this](const QString& t) { EFromChange(t); });
    connect(BPages, &QRadioButton::clicked, this, [this] { BPagesClick(); });
    connect(BOptions, &QPushButton::clicked, this, [this] {
        if (FChooseFile)
            FChooseFile();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The three range buttons exclude one another because they share the group box as parent; no
// button group is needed.
QWidget* TMakePDFDlg::MakeRangeGroup()
{
    auto* box = new QGroupBox(tr("Print Range"), this);
    BAll = new QRadioButton(tr("&All"), box);
    BPages = new QRadioButton(tr("Pa&ges:"), box);
    BSelectedPages = new QRadioButton(tr("&Selected Pages"), box);
    EFrom = new QLineEdit(box);
    ETo = new QLineEdit(box);
    for (QLineEdit* edit : {EFrom, ETo})
        edit->setMaximumWidth(60);
    auto* from = new QLabel(tr("Fro&m:"), box);
    from->setBuddy(EFrom);
    auto* to = new QLabel(tr("&To:"), box);
    to->setBuddy(ETo);
    BAll->setChecked(true);

    auto* grid = new QGridLayout(box);
    grid->addWidget(BAll, 0, 0, 1, 5);
    grid->addWidget(BPages, 1, 0);
    grid->addWidget(from, 1, 1);
    grid->addWidget(EFrom, 1, 2);
    grid->addWidget(to, 1, 3);
    grid->addWidget(ETo, 1, 4);
    grid->addWidget(BSelectedPages, 2, 0, 1, 5);
    return box;
}

QWidget* TMakePDFDlg::MakePagesGroup()
{
    auto* box = new QGroupBox(tr("Pages"), this);
    auto* row = new QHBoxLayout(box);
    RGPages = new QButtonGroup(box);
    const QString items[] = {tr("A&ll"), tr("O&dd"), tr("E&ven"), tr("L&eft"), tr("R&ight")};
    // The ids 0 to 4 are the values kept in the settings' Pages, so the order of the captions must
    // not change without converting stored values.
    for (int id = 0; id < 5; ++id) {
        auto* item = new QRadioButton(items[id], box);
        RGPages->addButton(item, id);
        row->addWidget(item);
    }
    RGPages->button(0)->setChecked(true);
    return box;
}

// Typing a page number chooses the page range.
void TMakePDFDlg::EFromChange(const QString& Text)
{
    // Emptying a field leaves the range choice as it is.
    if (!Text.isEmpty())
        BPages->setChecked(true);
}

// Runs on a real click only. The setChecked call in EFromChange emits no clicked signal, so typing
// in ETo does not lose the focus to EFrom.
void TMakePDFDlg::BPagesClick()
{
    EFrom->setFocus();
}

void TMakePDFDlg::Load(const TMakePDFSettings& S)
{
    QRadioButton* range = S.PrintRange == TMakePDFSettings::RangePages       ? BPages
                          : S.PrintRange == TMakePDFSettings::RangeSelection ? BSelectedPages
                                                                             : BAll;
    range->setChecked(true);
    EFrom->setText(S.From);
    ETo->setText(S.To);
    // A stored id without a button yields null, and the choice already shown then stays.
    if (QAbstractButton* item = RGPages->button(S.Pages))
        item->setChecked(true);
}

void TMakePDFDlg::Store(TMakePDFSettings& S) const
{
    S.PrintRange = BPages->isChecked()           ? TMakePDFSettings::RangePages
                   : BSelectedPages->isChecked() ? TMakePDFSettings::RangeSelection
                                                 : TMakePDFSettings::RangeAll;
    S.From = EFrom->text();
    S.To = ETo->text();
    // checkedId() is -1 when no button is checked; that is stored as 0, the first item.
    S.Pages = std::max(RGPages->checkedId(), 0);
}

bool TMakePDFDlg::Execute(TMakePDFSettings& S, const std::function<void()>& ChooseFile)
{
    Load(S);
    FChooseFile = ChooseFile;
    const bool ok = exec() == QDialog::Accepted;
    // Dropped once the dialog closes, since whatever the callback captured may not live longer
    // than this call.
    FChooseFile = nullptr;
    Store(S);
    return ok;
}
