/*
 * Builds the controls and passes the show event on; it neither reads nor checks any setting.
 * MakeMarginBox is run once for each margin and returns its button group and two number boxes
 * through references, which sets the members. The widgets belong to their Qt parents, so the
 * member pointers are valid only as long as the tab lives.
 */
#include "dialogs/notestabs/TMarginsTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Digits only: other characters are dropped as they are typed or pasted.
QLineEdit* DigitBox(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(60);
    edit->setMaxLength(maxLength);
    // The pattern also matches empty text, so a box can be left blank and readers must handle
    // that.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Eight and nine digits stay below the int32_t limit: the largest shift, 999999999, still converts
// without overflow.
constexpr int WieOftLength = 8;
constexpr int ShiftLength = 9;

}  // namespace

TMarginsTab::TMarginsTab(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeMarginBox(tr("&Inner Margin"), RGInner, EIWieOft, EMrgShiftI), 0, 0);
    grid->addWidget(MakeMarginBox(tr("&Outer Margin"), RGOuter, EOWieOft, EMrgShiftO), 0, 1);
    BLineNumbersInNotes = new QCheckBox(tr("&Page line numbers in notes"), this);
    CBLineNrTyp = new QComboBox(this);
    grid->addWidget(BLineNumbersInNotes, 1, 0);
    grid->addWidget(CBLineNrTyp, 1, 1);
    auto* sepLabel = new QLabel(tr("&Separator between margin entries for the same line"), this);
    EMarginSep = new QLineEdit(this);
    EMarginSep->setMaximumWidth(160);
    sepLabel->setBuddy(EMarginSep);
    grid->addWidget(sepLabel, 2, 0);
    grid->addWidget(EMarginSep, 2, 1);
    BShiftMargins = new QCheckBox(tr("O&verlap Control"), this);
    grid->addWidget(BShiftMargins, 3, 0);
    // The empty row 4 takes the spare height, which keeps the controls together at the top.
    grid->setRowStretch(4, 1);
}

QWidget* TMarginsTab::MakeMarginBox(const QString& caption, QButtonGroup*& kinds, QLineEdit*& every,
                                    QLineEdit*& shift)
{
    auto* box = new QGroupBox(caption, this);
    auto* layout = new QVBoxLayout(box);
    kinds = new QButtonGroup(box);
    // The ids are the stored kinds and not the order shown: "None" comes last but has id 0.
    // Changing an id changes what is saved.
    const std::pair<const char*, int> items[] = {{"Page", 1}, {"Chapter", 2}, {"Column", 3}, {"None", 0}};
    for (const auto& [text, id] : items) {
        auto* radio = new QRadioButton(tr(text), box);
        kinds->addButton(radio, id);
        layout->addWidget(radio);
    }
    every = DigitBox(box, WieOftLength);
    shift = DigitBox(box, ShiftLength);
    auto* everyRow = new QHBoxLayout;
    auto* everyLabel = new QLabel(tr("&Every"), box);
    everyLabel->setBuddy(every);
    everyRow->addWidget(everyLabel);
    everyRow->addWidget(every);
    everyRow->addWidget(new QLabel(tr("line"), box));
    everyRow->addStretch();
    auto* shiftRow = new QHBoxLayout;
    auto* shiftLabel = new QLabel(tr("Shi&ft up to"), box);
    shiftLabel->setBuddy(shift);
    shiftRow->addWidget(shiftLabel);
    shiftRow->addWidget(shift);
    shiftRow->addWidget(new QLabel(tr("lines"), box));
    shiftRow->addStretch();
    layout->addLayout(everyRow);
    layout->addLayout(shiftRow);
    return box;
}

// Runs again each time the tab is shown, so OnShow must bear repeated calls. It may be left unset.
void TMarginsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow)
        OnShow();
}
