/*
 * Edits the four guideline lengths of a format in a small modal dialog. The constructor fills the
 * boxes and OK writes them straight into the format it was given. The page tab passes the working
 * copy, so cancelling the outer dialog still discards the change.
 */
#include "dialogs/documentformat/TGuidelinesDlg.h"

#include "dialogs/documentformat/FormatLengths.h"
#include "document/format/TDateiFormat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* AddLength(QFormLayout* form, QWidget* parent, const QString& caption, int32_t length)
{
    auto* edit = new QLineEdit(parent);
    LengthToEdit(edit, length);
    auto* label = new QLabel(caption, parent);
    // The buddy lets the caption's marked letter move the focus to the box, as Alt+O does for
    // "T&op".
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

TGuidelinesDlg::TGuidelinesDlg(QWidget* AOwner, TDateiFormat& AFrm) : QDialog(AOwner), Frm(AFrm)
{
    setWindowTitle(tr("Guidelines"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const TFormatGuidelines& lines = Frm.Guidelines;
    ETop = AddLength(form, this, tr("T&op"), lines.Top);
    EHeight = AddLength(form, this, tr("&Height"), lines.Height);
    EFromMargin = AddLength(form, this, tr("From &Margin"), lines.FromMargin);
    EWidth = AddLength(form, this, tr("&Width"), lines.Width);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TGuidelinesDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TGuidelinesDlg::OKBtnClick()
{
    TFormatGuidelines& lines = Frm.Guidelines;
    // An emptied box does not clear its length: with Top at 250, a blank box leaves 250, while 3
    // stores 300.
    EditToLength(ETop, lines.Top);
    EditToLength(EHeight, lines.Height);
    EditToLength(EFromMargin, lines.FromMargin);
    EditToLength(EWidth, lines.Width);
    accept();
}

bool ExecuteGuidelinesDlg(QWidget* AOwner, TDateiFormat& AFrm)
{
    TGuidelinesDlg dlg(AOwner, AFrm);
    return dlg.exec() == QDialog::Accepted;
}
