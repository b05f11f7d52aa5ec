/*
 * Shows four spacings of a format in centimetre boxes and reads them back. Fill and Read pair the
 * same boxes with the same fields, so a new spacing has to be added to both. The tab calls neither
 * itself; its owner decides when.
 */
#include "dialogs/documentformat/TNotesTab.h"

#include "dialogs/documentformat/FormatLengths.h"
#include "document/format/TDateiFormat.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* AddLength(QFormLayout* form, QWidget* parent, const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(80);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("cm"), parent));
    row->addStretch();
    auto* label = new QLabel(caption, parent);
    // The form row holds a layout and not the box itself, so the caption's shortcut needs the
    // buddy set by hand.
    label->setBuddy(edit);
    form->addRow(label, row);
    return edit;
}

}  // namespace

TNotesTab::TNotesTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Spacing"), this);
    auto* form = new QFormLayout(box);
    ESpacing0 = AddLength(form, box, tr("Above &Text Min."));
    ESpacing1 = AddLength(form, box, tr("A&bove Notes Min."));
    ESpacing2 = AddLength(form, box, tr("Between N&otes Min."));
    EMaxSpace = AddLength(form, box, tr("Break if &Free"));
    layout->addWidget(box);
    layout->addStretch();
}

void TNotesTab::Fill(const TDateiFormat& Frm)
{
    LengthToEdit(ESpacing0, Frm.Int0);
    LengthToEdit(ESpacing1, Frm.Int1);
    LengthToEdit(ESpacing2, Frm.Int2);
    LengthToEdit(EMaxSpace, Frm.maxApparatAbstand);
}

void TNotesTab::Read(TDateiFormat& Frm) const
{
    // Typing 1.25 stores 125. Halves go to the even neighbour: 0.125 is 12.5 and stores 12, 0.375
    // is 37.5 and stores 38.
    EditToLength(ESpacing0, Frm.Int0);
    EditToLength(ESpacing1, Frm.Int1);
    EditToLength(ESpacing2, Frm.Int2);
    EditToLength(EMaxSpace, Frm.maxApparatAbstand);
}
