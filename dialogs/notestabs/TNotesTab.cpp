/*
 * Builds the notes tab from five group boxes: four stacked on the left and the order of the notes
 * on the right. Each Make function creates one box and sets the members for its controls, so those
 * are null until the constructor has run it. AddLength and CountBox keep the length and count
 * fields alike. Apart from the two footnote position lists, the lists, the table and the menu
 * start empty, and no button is connected here. Showing the tab runs OnShow.
 */
#include "dialogs/notestabs/TNotesTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The upper limit for notes and for apparatus, each counted on its own; the lower limit is 1.
constexpr int MaxParts = 24;

// The box takes any text, as "cm" is only a label beside it; whoever reads it must parse the
// number. The label is made by hand because a form row whose field is a layout gets no buddy by
// itself, and the shortcut in the caption needs one.
QLineEdit* AddLength(QFormLayout* form, QWidget* parent, const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(80);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("cm"), parent));
    row->addStretch();
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, row);
    return edit;
}

// Typed counts take effect when confirmed, not at every digit: a count
// lowered on the way to another may ask to delete parts.
QSpinBox* CountBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, MaxParts);
    // Otherwise typing 12 would first report 1 and then 12.
    box->setKeyboardTracking(false);
    return box;
}

}  // namespace

TNotesTab::TNotesTab(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeCountsBox(), 0, 0);
    grid->addWidget(MakeSpacingBox(), 1, 0);
    grid->addWidget(MakeReferencesBox(), 2, 0);
    grid->addWidget(MakePrintBox(), 3, 0);
    // Spans the four rows of the left column. Column 1 takes the spare width and the empty row 4
    // the spare height.
    grid->addWidget(MakeOrderBox(), 0, 1, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    PMPrintAs = new QMenu(this);
}

QWidget* TNotesTab::MakeCountsBox()
{
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    NumNot = CountBox(box);
    NumApp = CountBox(box);
    form->addRow(tr("Number of &Notes"), NumNot);
    form->addRow(tr("Number of &Apparatus"), NumApp);
    return box;
}

QWidget* TNotesTab::MakeSpacingBox()
{
    auto* box = new QGroupBox(tr("Spacing"), this);
    auto* form = new QFormLayout(box);
    ESpacing0 = AddLength(form, box, tr("Above &Text Min."));
    ESpacing1 = AddLength(form, box, tr("A&bove Notes Min."));
    ESpacing2 = AddLength(form, box, tr("Between N&otes Min."));
    EMaxSpace = AddLength(form, box, tr("Break if &Free"));
    return box;
}

QWidget* TNotesTab::MakeReferencesBox()
{
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    EKapitelBeistrich = new QLineEdit(box);
    EKapitelBeistrich->setMaximumWidth(120);
    // Left without items here, unlike the footnote lists in MakePrintBox.
    CBMinDigits = new QComboBox(box);
    form->addRow(tr("Bet&ween Chapter and Line"), EKapitelBeistrich);
    form->addRow(tr("Di&gits in Ranges"), CBMinDigits);
    BCleanFootnotes = new QCheckBox(tr("&Delete unused footnote numbers"), box);
    BLineHierarchy = new QCheckBox(tr("Hi&erarchical Separator Lines"), box);
    form->addRow(BCleanFootnotes);
    form->addRow(BLineHierarchy);
    return box;
}

QWidget* TNotesTab::MakePrintBox()
{
    auto* box = new QGroupBox(tr("&Print Footnotes"), this);
    auto* form = new QFormLayout(box);
    CBSpacing = new QComboBox(box);
    CBLastPageSpacing = new QComboBox(box);
    // Both lists get the same three entries in the same order, so an index means the same in each.
    for (QComboBox* list : {CBSpacing, CBLastPageSpacing})
        list->addItems({tr("directly beneath the text"), tr("at the bottom of the page"), tr("distributed evenly")});
    form->addRow(tr("Pages"), CBSpacing);
    form->addRow(tr("Last page"), CBLastPageSpacing);
    EAddSpacing = AddLength(form, box, tr("&If Spacing > "));
    return box;
}

QWidget* TNotesTab::MakeOrderBox()
{
    auto* box = new QGroupBox(tr("Arrange &Notes"), this);
    auto* layout = new QHBoxLayout(box);
    // Starts with three columns and no rows. One whole row is selected at a time and cells cannot
    // be edited in place, so the table serves to choose a row.
    SGNotes = new QTableWidget(0, 3, box);
    SGNotes->horizontalHeader()->hide();
    SGNotes->verticalHeader()->hide();
    SGNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    SGNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGNotes->setShowGrid(false);
    layout->addWidget(SGNotes, 1);
    // Both arrows share this parent, so hiding or disabling it acts on the pair.
    UpDownNotes = new QWidget(box);
    auto* arrows = new QVBoxLayout(UpDownNotes);
    arrows->setContentsMargins(0, 0, 0, 0);
    BNotesUp = new QToolButton(UpDownNotes);
    BNotesUp->setArrowType(Qt::UpArrow);
    BNotesDown = new QToolButton(UpDownNotes);
    BNotesDown->setArrowType(Qt::DownArrow);
    arrows->addWidget(BNotesUp);
    arrows->addWidget(BNotesDown);
    arrows->addStretch();
    layout->addWidget(UpDownNotes);
    return box;
}

// The base class handles the event first; OnShow then runs at each showing, or not at all while it
// is unset.
void TNotesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow)
        OnShow();
}
