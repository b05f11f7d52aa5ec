/*
 * Builds the controls of the tab in two group boxes, one for the document's own settings and one
 * for those of a master document. No signal is connected and no format is read here; the presenter
 * does both through the public pointers. Two things it relies on are settled here: the order of
 * the captions, since it stores list indexes as values, and the parent of each control, since it
 * enables the master group by walking the direct children of GBMaster.
 */
#include "dialogs/documenttabs/TAssociatedTab.h"

#include "dialogs/documenttabs/CombineLayouts.h"
#include "dialogs/documenttabs/TabControls.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAssociatedTab::TAssociatedTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakeDocumentBox());
    // The stretch gives spare width to the master box, where the file list is.
    layout->addWidget(MakeMasterBox(), 1);
}

QWidget* TAssociatedTab::MakeDocumentBox()
{
    auto* box = new QGroupBox(tr("Document Settings"), this);
    auto* layout = new QVBoxLayout(box);
    auto* strictness = new QGroupBox(tr("&Sync. Strictness"), box);
    // The order of the captions matters: the presenter stores the id of the checked button as
    // FileSyncStrictness.
    RGSyncStrictness = AddRadioGroup(strictness, {tr("Dont' synchronize"), tr("Strict"), tr("Fill space")});
    layout->addWidget(strictness);
    BSyncMaster = new QCheckBox(tr("Use as &reference text"), box);
    layout->addWidget(BSyncMaster);
    // The presenter reads the index as a level from 0 to 3, where a higher level includes the
    // options of those below. The entries must therefore stay in rising order.
    CBVertSyncMode = AddLabelledCombo(layout, box, tr("A&pply"),
                                      {tr("not at all"), tr("at sv: commands"), tr("at paragraph breaks"),
                                       tr("everywhere")});
    BExpandInternal = new QCheckBox(tr("E&xpand Internally"), box);
    BExemptFromAlign = new QCheckBox(tr("Ex&clude from bottom alignment"), box);
    BSharedPageLines = new QCheckBox(tr("Share Pa&ge Lines"), box);
    BSharedChapterLines = new QCheckBox(tr("Share Chapter Lines"), box);
    BPropagateChanges = new QCheckBox(tr("Propagate Format Changes"), box);
    for (QWidget* check : {BExpandInternal, BExemptFromAlign, BSharedPageLines, BSharedChapterLines, BPropagateChanges})
        layout->addWidget(check);
    layout->addStretch();
    return box;
}

QWidget* TAssociatedTab::MakeMasterBox()
{
    GBMaster = new QGroupBox(tr("Master Document Settings"), this);
    auto* layout = new QVBoxLayout(GBMaster);
    auto* filesLabel = new QLabel(tr("Associated &Documents"), GBMaster);
    layout->addWidget(filesLabel);
    // The list and its buttons sit in a widget of their own, which the presenter leaves enabled so
    // that "Add" works while the rest of the group is off.
    layout->addWidget(MakeFilesRow(GBMaster));
    // LBCombineFiles is null until MakeFilesRow has run, so the buddy is set after it.
    filesLabel->setBuddy(LBCombineFiles);
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    QStringList captions;
    // Walking the table makes the combo index equal to the list position. Position 2 holds code 7
    // and so takes string 807.
    for (uint8_t code : CombineLayouts::CodesInListOrder)
        captions << LoadStr(CombineLayouts::FirstCaption + code);
    CombineType = AddLabelledCombo(left, GBMaster, tr("Page &Layout"), captions);
    for (int i = 0; i < CombineType->count(); ++i) {
        const int32_t code = CombineLayouts::CodeAtPosition(i);
        // The delegate finds the picture through this code. The icon set next to it is for the
        // closed box, which the delegate does not paint.
        CombineType->setItemData(i, code);
        CombineType->setItemIcon(i, CombineLayouts::Picture(code));
    }
    // All pictures have the same size, so that of code 0 serves for all; without it the icons
    // would be fitted to the style's own icon size.
    CombineType->setIconSize(CombineLayouts::Picture(0).size());
    // The combo box is the delegate's parent and deletes it with itself.
    CombineType->setItemDelegate(new TCombineTypeDelegate(CombineType));
    // As many rows as the code table has entries, so the list opens without scrolling.
    CombineType->setMaxVisibleItems(13);
    // The index is stored as FileSync, so the order of the entries is part of the file's meaning.
    CombineSync = AddLabelledCombo(left, GBMaster, tr("S&ynchronize"),
                                   {tr("None"), tr("Paragraphs"), tr("Chapters"), tr("\"s:\" Commands")});
    auto* right = new QVBoxLayout;
    BOpenCombFiles = new QCheckBox(tr("Op&en && Close Always"), GBMaster);
    BFloatingHeader = new QCheckBox(tr("&Floating Header"), GBMaster);
    BRestartPageLine = new QCheckBox(tr("Res&tart Page Line"), GBMaster);
    for (QWidget* check : {BOpenCombFiles, BFloatingHeader, BRestartPageLine})
        right->addWidget(check);
    right->addWidget(MakeFloatingPanel(GBMaster));
    right->addStretch();
    row->addLayout(left, 1);
    row->addLayout(right);
    layout->addLayout(row);
    return GBMaster;
}

QWidget* TAssociatedTab::MakeFilesRow(QWidget* parent)
{
    auto* files = new QWidget(parent);
    auto* row = new QHBoxLayout(files);
    row->setContentsMargins(0, 0, 0, 0);
    LBCombineFiles = new QListWidget(files);
    row->addWidget(LBCombineFiles, 1);
    auto* buttons = new QVBoxLayout;
    BCombineFilesAdd = new QPushButton(tr("&Add"), files);
    BFilesCombineUp = new QPushButton(tr("&Up"), files);
    BBFilesCombineDown = new QPushButton(tr("Do&wn"), files);
    BCombineFilesDelete = new QPushButton(tr("Delete"), files);
    for (QWidget* button : {BCombineFilesAdd, BFilesCombineUp, BBFilesCombineDown, BCombineFilesDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    row->addLayout(buttons);
    return files;
}

QWidget* TAssociatedTab::MakeFloatingPanel(QWidget* parent)
{
    // A panel of its own lets the presenter switch the direction list and the balance box
    // together.
    PFloating = new QWidget(parent);
    auto* layout = new QVBoxLayout(PFloating);
    layout->setContentsMargins(0, 0, 0, 0);
    // The index is stored as FloatDirection.
    CBFloatDirection = AddLabelledCombo(layout, PFloating, tr("&Float"),
                                        {tr("Both ways"), tr("Even to odd"), tr("Odd to even")});
    BBalancedFloatingNotes = new QCheckBox(tr("&Balanced Floating"), PFloating);
    layout->addWidget(BBalancedFloatingNotes);
    return PFloating;
}
