/*
 * Lays out a bibliography chooser with a reload button beside it and a row of three action buttons
 * below. It connects no signals; the widgets are public members, so a presenter can attach to them
 * once the constructor has created them all.
 */
#include "dialogs/documenttabs/TBibliographyTab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TBibliographyTab::TBibliographyTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Bibliography currently used for new citations:"), this);
    auto* row = new QHBoxLayout;
    CBBiblio = new QComboBox(this);
    // The ampersand in the label's text moves the focus to the box only through this buddy link.
    label->setBuddy(CBBiblio);
    BRefresh = new QToolButton(this);
    BRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BRefresh->setToolTip(tr("Retrieves the latest version of the bibliography"));
    row->addWidget(CBBiblio, 1);
    row->addWidget(BRefresh);
    layout->addWidget(label);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    BNewBiblio = new QPushButton(tr("&Add Bibliography"), this);
    BBiblioSettings = new QPushButton(tr("&Settings"), this);
    BDeleteBibliography = new QPushButton(tr("Delete Bibliography"), this);
    for (QWidget* button : {BNewBiblio, BBiblioSettings, BDeleteBibliography})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
}
