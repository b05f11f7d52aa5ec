/*
 * Lays out the popup's label and edit and reads the entry in two ways, as trimmed text and as a
 * decimal number; the static forms need no dialog and also serve the preview's GotoPrintedPage.
 */
#include "editor/preview/TEnterPageNrDlg.h"

#include "platform/TUserInteraction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

bool Blank(QChar c)
{
    // True for the space and the control characters below it, but not for a no-break space.
    return c.unicode() < 0x21;
}

}  // namespace

TEnterPageNrDlg::TEnterPageNrDlg(QWidget* AOwner, const QPoint& Posi)
    : TPopupFrm(AOwner, Posi, AlignTop | AlignRight, QSize(200, 34))
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    auto* label = new QLabel(QStringLiteral("Go to page"), panel);
    ENr = new QLineEdit(panel);
    ENr->setObjectName(QStringLiteral("ENr"));
    label->setBuddy(ENr);
    row->addWidget(label);
    row->addWidget(ENr, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    ENr->setFocus();
}

QString TEnterPageNrDlg::Text() const
{
    return ENr->text();
}

QString TEnterPageNrDlg::FormattedNrOf(const QString& Text)
{
    qsizetype from = 0;
    qsizetype to = Text.size();
    while (from < to && Blank(Text[from]))
        ++from;
    // Stopping at from lets an entry of nothing but blanks end as an empty string.
    while (to > from && Blank(Text[to - 1]))
        --to;
    return Text.mid(from, to - from);
}

int32_t TEnterPageNrDlg::NrOf(const QString& Text)
{
    bool ok = false;
    const int32_t n = Text.trimmed().toInt(&ok, 10);
    // " 12 " gives 12; "xii" and a number too large for an int both give 0.
    return ok ? n : 0;
}

void TEnterPageNrDlg::mouseDoubleClickEvent(QMouseEvent*)
{
    SetMyModalResult(MsgBox::IdOk);
}
