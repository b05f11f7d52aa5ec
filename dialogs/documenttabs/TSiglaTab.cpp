/*
 * Builds the controls of the tab from top to bottom and leaves them without values or connections.
 * The presenter connects, fills and reads them through the public pointers. Every widget has the
 * tab or one of its group boxes as parent, so Qt deletes them all with the tab.
 */
#include "dialogs/documenttabs/TSiglaTab.h"

#include "dialogs/documenttabs/TabControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSiglaTab::TSiglaTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* security = new QGroupBox(tr("&Security"), this);
    // The order of the captions is the meaning of the stored value: the presenter copies the ids
    // to and from the format unchanged, so moving a caption changes what existing values select.
    RGSecSigla = AddRadioGroup(security, {tr("Low (allow global changes)"), tr("Medium (local changes only)"),
                                          tr("High (no auto build and solve)")});
    layout->addWidget(security);
    auto* except = new QGroupBox(tr("\"&Except\""), this);
    auto* exceptRow = new QHBoxLayout(except);
    ESiglumMinus = new QLineEdit(except);
    BSiglaMinusFont = new QPushButton(tr("&Font"), except);
    exceptRow->addWidget(ESiglumMinus, 1);
    exceptRow->addWidget(BSiglaMinusFont);
    layout->addWidget(except);
    BWantPresent1 = new QCheckBox(tr("\"&Want\" value uses present witnesses"), this);
    BWantPresent2 = new QCheckBox(tr("&Only for more than one witnesses"), this);
    BSiglaAcceptInNotes = new QCheckBox(tr("&Accept sigla in notes as well"), this);
    // The row is indented because its box depends on the one above it.
    auto* want = new QHBoxLayout;
    want->addSpacing(20);
    want->addWidget(BWantPresent2);
    layout->addWidget(BWantPresent1);
    layout->addLayout(want);
    layout->addWidget(BSiglaAcceptInNotes);
    BSiglaEdit = new QPushButton(tr("E&dit Sigla"), this);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(BSiglaEdit);
    editRow->addStretch();
    layout->addLayout(editRow);
    layout->addStretch();
}
