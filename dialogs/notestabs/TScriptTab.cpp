/*
 * Builds a page of script and punctuation controls in a grid and reports through OnShow when it
 * comes into view. The controls start without values or list entries, apart from the fixed radio
 * buttons.
 */
#include "dialogs/notestabs/TScriptTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TScriptTab::TScriptTab(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    auto* mechanism = new QGroupBox(tr("&Script Mechanism"), this);
    auto* radios = new QVBoxLayout(mechanism);
    RGRendering = new QButtonGroup(mechanism);
    int id = 0;
    // The position in this list becomes the button id, which the presenter stores as the format's
    // Rendering number; reordering the captions would change what stored numbers mean.
    for (const QString& caption : {tr("QRX Classic"), tr("Complex"), tr("OpenType")}) {
        auto* radio = new QRadioButton(caption, mechanism);
        RGRendering->addButton(radio, id++);
        radios->addWidget(radio);
    }
    grid->addWidget(mechanism, 0, 0);

    auto* references = new QGroupBox(tr("Characters in References"), this);
    auto* form = new QFormLayout(references);
    EInterpunktPlus = new QLineEdit(references);
    EInterpunktMinus = new QLineEdit(references);
    form->addRow(tr("Su&ppress"), EInterpunktPlus);
    form->addRow(tr("&Use"), EInterpunktMinus);
    grid->addWidget(references, 0, 1);

    BOldCodes = new QCheckBox(tr("Use codes U+0080 to U+009F (not recommended!)"), this);
    grid->addWidget(BOldCodes, 1, 0, 1, 2);
    auto* lists = new QFormLayout;
    CBQuotationMarks = new QComboBox(this);
    CBPunctLang = new QComboBox(this);
    CBQuotationMarks->setMaxVisibleItems(18);
    CBPunctLang->setMaxVisibleItems(20);
    lists->addRow(tr("Typographic &Quotation Marks"), CBQuotationMarks);
    lists->addRow(tr("Pu&nctuation"), CBPunctLang);
    grid->addLayout(lists, 2, 0, 1, 2);
    // The empty row 3 takes up spare height and keeps the controls together at the top.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
}

void TScriptTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Calling an empty std::function throws, so the callback is optional through this test.
    if (OnShow)
        OnShow();
}
