/*
 * Arranges the HTML export options, the bidirectional text switch and the choice of file version
 * from top to bottom. The widgets start without document values, which a presenter sets later.
 */
#include "dialogs/documenttabs/TLegacyTab.h"

#include "dialogs/documenttabs/TabControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TLegacyTab::TLegacyTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* html = new QGroupBox(tr("HTML Export"), this);
    auto* htmlLayout = new QVBoxLayout(html);
    BHTMLChapter = new QCheckBox(tr("&Write Chapters"), html);
    htmlLayout->addWidget(BHTMLChapter);
    auto* before = new QGroupBox(tr("&Before Lines"), html);
    // The order matters: the checked button's id is stored as the format's number, so "Chapter &&
    // Line", shown with a single ampersand, is 2.
    RGHTMLChapterLine = AddRadioGroup(before, {tr("None"), tr("Chapter"), tr("Chapter && Line"), tr("Line")});
    htmlLayout->addWidget(before);
    layout->addWidget(html);
    auto* combine = new QGroupBox(tr("Layout"), this);
    auto* combineLayout = new QVBoxLayout(combine);
    BRedirect0901 = new QCheckBox(tr("Combine bidirectional text as before v. 9.2"), combine);
    combineLayout->addWidget(BRedirect0901);
    layout->addWidget(combine);
    auto* versionRow = new QHBoxLayout;
    // Created empty, because the versions on offer depend on the document.
    CBSavedVersion = AddLabelledCombo(versionRow, this, tr("Save as &Version"), {});
    versionRow->addStretch();
    layout->addLayout(versionRow);
    layout->addStretch();
}
