/*
 * Shows a paragraph's tab stops in a list and edits them through a position field and two radio
 * groups. The constructor copies part 0 into Abs, the buttons change that copy and FillList then
 * rebuilds the list from it. Selecting a row runs the other way and loads the stop into the
 * controls. Only OKBtnClick writes to the caller's paragraph, which must therefore outlive the
 * dialog.
 */
#include "dialogs/tabstops/TTabulatorDlg.h"

#include "core/format/TAbsatz.h"
#include "dialogs/launchers/DialogButtons.h"
#include "platform/TAppContext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The id of "Vertical Line" in RGTabItems; it must match the caption order in BuildControls and
// the letter order in TTabStopList.
constexpr int32_t TabVerticalItem = 3;

}  // namespace

TTabulatorDlg::TTabulatorDlg(QWidget* AOwner, TAbsatz& AAbsatz, bool DelTabs)
    : QDialog(AOwner), Absatz(AAbsatz), Abs(AAbsatz.A[0], DelTabs)
{
    setWindowTitle(tr("Tab Stops"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Abs is already initialised at this point, which the "Align" captions need, since they depend
    // on the text direction.
    BuildControls();
    FillList(-1);
}

QGroupBox* TTabulatorDlg::RadioGroup(const QString& Caption, const QStringList& Items, QButtonGroup*& Group)
{
    auto* box = new QGroupBox(Caption, this);
    auto* layout = new QVBoxLayout(box);
    Group = new QButtonGroup(box);
    for (int32_t i = 0; i < Items.size(); ++i) {
        auto* radio = new QRadioButton(Items[i], box);
        // The id is the item's index, so checkedId can go to TTabStopList unchanged. No button
        // starts checked, and until one is, checkedId is -1.
        Group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

void TTabulatorDlg::BuildControls()
{
    LBTab = new QListWidget(this);
    LBTab->setObjectName(QStringLiteral("LBTab"));
    LBTab->setMinimumSize(150, 180);
    ETab = new QLineEdit(this);
    ETab->setObjectName(QStringLiteral("ETab"));
    auto* tabLabel = new QLabel(tr("c&m"), this);
    tabLabel->setBuddy(ETab);

    RGTab = RadioGroup(tr("Align"),
                       {Abs.AlignCaption(0), Abs.AlignCaption(1), tr("&Center"), tr("&Vertical Line")}, RGTabItems);
    RGTyp = RadioGroup(tr("Fill"),
                       {tr("&Blank"), tr("&Justify"), tr("&1 ......"), tr("&2 ------"), tr("&3 ___"),
                        QStringLiteral("&4 \u00B7\u00B7\u00B7\u00B7\u00B7\u00B7")},
                       RGTypItems);
    RGTab->setObjectName(QStringLiteral("RGTab"));
    RGTyp->setObjectName(QStringLiteral("RGTyp"));

    BAdd = new QPushButton(tr("&Add"), this);
    BDelete = new QPushButton(tr("&Delete"), this);
    BReplace = new QPushButton(tr("R&eplace"), this);
    // Push buttons in a QDialog are auto-default, so a focused one would otherwise take the Enter
    // key for itself.
    for (QPushButton* b : {BAdd, BDelete, BReplace})
        b->setAutoDefault(false);
    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* position = new QHBoxLayout;
    position->addWidget(ETab);
    position->addWidget(tabLabel);
    auto* left = new QVBoxLayout;
    left->addLayout(position);
    left->addWidget(LBTab);
    auto* groups = new QVBoxLayout;
    groups->addWidget(RGTab);
    groups->addWidget(RGTyp);
    auto* edits = new QVBoxLayout;
    edits->addWidget(BAdd);
    edits->addWidget(BDelete);
    edits->addWidget(BReplace);
    edits->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(groups);
    body->addLayout(edits);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This signal also follows the arrow keys, so moving through the list loads each stop just as
    // a click does.
    connect(LBTab, &QListWidget::currentRowChanged, this, &TTabulatorDlg::LBTabClick);
    connect(RGTabItems, &QButtonGroup::idClicked, this, &TTabulatorDlg::RGTabClick);
    connect(BAdd, &QPushButton::clicked, this, &TTabulatorDlg::BAddClick);
    connect(BDelete, &QPushButton::clicked, this, &TTabulatorDlg::BDeleteClick);
    connect(BReplace, &QPushButton::clicked, this, &TTabulatorDlg::BReplaceClick);
    connect(OKBtn, &QPushButton::clicked, this, &TTabulatorDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTabulatorDlg::FillList(int32_t Line)
{
    // Clearing and selecting would emit currentRowChanged, and LBTabClick would then overwrite
    // what the user has typed.
    const QSignalBlocker blocker(LBTab);
    LBTab->clear();
    LBTab->addItems(Abs.Lines());
    LBTab->setCurrentRow(Line);
}

void TTabulatorDlg::Choose(QButtonGroup* Group, int32_t Item)
{
    if (QAbstractButton* button = Group->button(Item))
        button->setChecked(true);
}

// The current row is read before FillList clears the list, so the same row number is selected
// again. A refused entry only beeps; in both cases the text is selected, ready to be typed over.
void TTabulatorDlg::BAddClick()
{
    if (Abs.Add(ETab->text(), RGTabItems->checkedId(), RGTypItems->checkedId()))
        FillList(LBTab->currentRow());
    else
        TAppContext::Current().UI().Beep();
    ETab->setFocus();
    ETab->selectAll();
}

void TTabulatorDlg::BDeleteClick()
{
    const int32_t line = LBTab->currentRow();
    if (line < 0)
        return;
    FillList(Abs.Delete(line));
}

// This works because deleting leaves the position field and the radio groups alone: FillList
// selects the next row silently, and BAddClick still reads the user's values. With no row selected
// it simply adds.
void TTabulatorDlg::BReplaceClick()
{
    BDeleteClick();
    BAddClick();
}

void TTabulatorDlg::LBTabClick()
{
    const TTabStopList::TChoice choice = Abs.Choice(LBTab->currentRow());
    if (choice.Position.isEmpty())
        return;
    ETab->setText(choice.Position);
    // A deletion mark has no "Align" item, so the kind chosen before stays checked.
    if (choice.AlignItem != TTabStopList::NoChoice)
        Choose(RGTabItems, choice.AlignItem);
    Choose(RGTypItems, choice.FillItem);
    // Checking a button in code does not emit idClicked, so the state of the "Fill" group has to
    // be updated by hand.
    RGTabClick();
}

void TTabulatorDlg::RGTabClick()
{
    // With no kind chosen the id is -1 and "Fill" stays enabled.
    RGTyp->setEnabled(RGTabItems->checkedId() != TabVerticalItem);
}

void TTabulatorDlg::OKBtnClick()
{
    // The whole part is assigned, not just its tab stops.
    Absatz.A[0] = Abs.Part();
    accept();
}
