/*
 * Builds the controls of the page tab and lays them out, without document values or signal
 * connections. The constructor calls one Make method for each block; these create the controls,
 * keep them in the public members and return the block for the grid. The presenter and the dialog
 * then work on those members. Item positions are part of the contract with the presenter, which
 * stores several of them as numbers in the format.
 */
#include "dialogs/documentformat/TPageTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The box is created apart from its row so that the caller can keep it in a member.
QLineEdit* LengthBox(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(80);
    return edit;
}

// A length box with its caption and the unit behind it.
void AddLengthRow(QFormLayout* form, const QString& caption, QLineEdit* edit)
{
    // The labels take their parent from the box, so the box must already have been created inside
    // its group.
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("cm"), edit->parentWidget()));
    row->addStretch();
    auto* label = new QLabel(caption, edit->parentWidget());
    label->setBuddy(edit);
    form->addRow(label, row);
}

}  // namespace

TPageTab::TPageTab(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeMarginsBox(), 0, 0);
    grid->addWidget(MakePaperBox(), 0, 1);
    grid->addWidget(MakePageNumberBox(), 1, 0);
    grid->addWidget(MakeMirrorBox(), 1, 1);
    grid->addWidget(MakeOutputBox(), 2, 0, 1, 2);
    // Row 3 is empty and takes the spare height, so the blocks above stay together at the top when
    // the dialog grows.
    grid->setRowStretch(3, 1);
}

QWidget* TPageTab::MakeMarginsBox()
{
    auto* box = new QGroupBox(tr("Margins"), this);
    auto* form = new QFormLayout(box);
    EHeader = LengthBox(box);
    EPageTop = LengthBox(box);
    EPageBottom = LengthBox(box);
    EFooter = LengthBox(box);
    AddLengthRow(form, tr("He&ader"), EHeader);
    AddLengthRow(form, tr("T&op"), EPageTop);
    AddLengthRow(form, tr("&Bottom"), EPageBottom);
    AddLengthRow(form, tr("Foot&er"), EFooter);
    return box;
}

QWidget* TPageTab::MakePaperBox()
{
    auto* box = new QGroupBox(tr("&Paper Size"), this);
    auto* layout = new QVBoxLayout(box);
    // Stays empty here; the presenter adds the papers with their ids as item data.
    CBPaperSize = new QComboBox(box);
    CBPaperSize->setMaxVisibleItems(20);
    layout->addWidget(CBPaperSize);
    auto* form = new QFormLayout;
    EPaperWidth = LengthBox(box);
    EPaperHeight = LengthBox(box);
    AddLengthRow(form, tr("&Width"), EPaperWidth);
    AddLengthRow(form, tr("&Height"), EPaperHeight);
    layout->addLayout(form);
    auto* orientation = new QHBoxLayout;
    // Radio buttons with the same parent exclude each other, so these two need no button group and
    // reading one of them is enough to know the orientation.
    BPaperPortrait = new QRadioButton(tr("Portrait"), box);
    BPaperLandscape = new QRadioButton(tr("Landscape"), box);
    orientation->addWidget(BPaperPortrait);
    orientation->addWidget(BPaperLandscape);
    layout->addLayout(orientation);
    BPaperSizePrinter = new QCheckBox(tr("Suggest to printer"), box);
    BPaperSizePDF = new QCheckBox(tr("Suggest for PDF"), box);
    layout->addWidget(BPaperSizePrinter);
    layout->addWidget(BPaperSizePDF);
    return box;
}

QWidget* TPageTab::MakeMirrorBox()
{
    auto* box = new QGroupBox(tr("M&irror"), this);
    auto* layout = new QVBoxLayout(box);
    RGMirror = new QButtonGroup(box);
    const QString captions[] = {tr("Never"), tr("Even Pages"), tr("Odd Pages"), tr("All Pages")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(captions[i], box);
        // The id is the position in captions and also the value stored as the format's Mirror:
        // "Odd Pages" is 2. Reordering the captions would change what existing formats mean.
        // Without an explicit id Qt would hand out negative ones, which the presenter takes for no
        // choice.
        RGMirror->addButton(button, i);
        layout->addWidget(button);
    }
    auto* marks = new QHBoxLayout;
    CBGuidelines = new QComboBox(box);
    // The index is stored as Guidelines.Use, from 0 for "None" to 2 for "Lines". The presenter
    // shows no choice above 2, so a further item needs a change there too.
    CBGuidelines->addItems({tr("None"), tr("Crop Marks"), tr("Lines")});
    auto* label = new QLabel(tr("&Trim Marks"), box);
    label->setBuddy(CBGuidelines);
    BSetGuidelines = new QPushButton(tr("Set"), box);
    marks->addWidget(label);
    marks->addWidget(CBGuidelines);
    marks->addWidget(BSetGuidelines);
    layout->addLayout(marks);
    return box;
}

QWidget* TPageTab::MakePageNumberBox()
{
    auto* box = new QGroupBox(tr("Page Number"), this);
    auto* form = new QFormLayout(box);
    EPageX = LengthBox(box);
    EPageY = LengthBox(box);
    EPageOffset = LengthBox(box);
    AddLengthRow(form, tr("&X"), EPageX);
    AddLengthRow(form, tr("&+"), EPageOffset);
    AddLengthRow(form, tr("&Y"), EPageY);
    // Filled by the presenter, one item for each alignment letter.
    CBPageAlign = new QComboBox(box);
    auto* alignLabel = new QLabel(tr("Ali&gn"), box);
    alignLabel->setBuddy(CBPageAlign);
    form->addRow(alignLabel, CBPageAlign);
    auto* font = new QHBoxLayout;
    BPageFont = new QPushButton(tr("&Font"), box);
    PageFontShow = new QLabel(box);
    // The frame and the minimum width keep the sample visible while it has no text, as happens
    // when the font has no size set.
    PageFontShow->setFrameShape(QFrame::StyledPanel);
    PageFontShow->setMinimumWidth(60);
    font->addWidget(BPageFont);
    font->addWidget(PageFontShow, 1);
    form->addRow(font);
    return box;
}

QWidget* TPageTab::MakeOutputBox()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    // This block is a plain widget without a frame, so its own margins would only indent it
    // against the group boxes above.
    layout->setContentsMargins(0, 0, 0, 0);
    BSwitchFacingPages = new QCheckBox(tr("&Switch facing pages"), box);
    CBPDFBookmarks = new QComboBox(box);
    // The index is the number of levels itself, 0 to 4, and has to agree with the presenter's
    // MaxBookmarkLevels.
    CBPDFBookmarks->addItems({tr("None"), tr("1 level"), tr("2 levels"), tr("3 levels"), tr("4 levels")});
    auto* label = new QLabel(tr("P&DF Bookmarks"), box);
    label->setBuddy(CBPDFBookmarks);
    layout->addWidget(BSwitchFacingPages);
    layout->addStretch();
    layout->addWidget(label);
    layout->addWidget(CBPDFBookmarks);
    return box;
}
