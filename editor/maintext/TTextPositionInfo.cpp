/*
 * Shows a small popup with the section and word numbers at the caret or over the marked range of a
 * main-text window. The values are read once, in the constructor, and do not follow later caret
 * moves. The popup closes itself on cancel or when it loses activation, and closing deletes it, so
 * it has to be created with new.
 */
#include "editor/maintext/TTextPositionInfo.h"

#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TTxtWnd.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* ValueLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("-"), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

TTextPositionInfo::TTextPositionInfo(QWidget* AOwner, const QPoint& Posi, int32_t Align, TTxtWnd& AWnd)
    : TPopupFrm(AOwner, Posi, Align, QSize(120, 44))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TextPositionInfo"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(new QLabel(QStringLiteral("Section:"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Word:"), panel), 1, 0);
    LSection = ValueLabel(panel);
    LWord = ValueLabel(panel);
    LSection->setObjectName(QStringLiteral("LSection"));
    LWord->setObjectName(QStringLiteral("LWord"));
    grid->addWidget(LSection, 0, 1);
    grid->addWidget(LWord, 1, 1);
    grid->setColumnStretch(2, 1);

    int32_t N = 0, M = 0;
    // M stays negative when there is no range; both text methods then show a single number.
    AWnd.CaretMarkToNM(N, M);
    LSection->setText(SectionText(AWnd.Text(), N, M));
    LWord->setText(WordText(AWnd.Text(), N, M));

    // The popup is as wide as its longer value needs.
    grid->activate();
    // The positions read below are valid only once the layout has been activated.
    const QSize hint = sizeHint();
    LSection->adjustSize();
    LWord->adjustSize();
    const int32_t right = std::max(LSection->geometry().left() + LSection->sizeHint().width(),
                                   LWord->geometry().left() + LWord->sizeHint().width());
    // With the wider value ending at 80, the width is 80 + 10 + 2 * 6 = 102. This replaces the
    // size given to the base class.
    resize(std::max(right, 0) + 10 + 2 * grid->contentsMargins().left(), hint.height());
}

QString TTextPositionInfo::SectionText(TTxtFile& T, int32_t N, int32_t M)
{
    const int32_t first = T.Pos2nAbschnitt(N);
    if (M < 0)
        return QString::number(first);
    const int32_t last = T.Pos2nAbschnitt(M);
    if (last == first)
        return QString::number(first);
    // A range from section 2 into section 3 gives "2 - 3"; within one section the number stands
    // alone.
    return QStringLiteral("%1 - %2").arg(first).arg(last);
}

QString TTextPositionInfo::WordText(TTxtFile& T, int32_t N, int32_t M)
{
    const int32_t w1 = T.Pos2Wort(N);
    const int32_t w2 = M < 0 ? w1 : T.Pos2Wort(M);
    // Words count from 0 in the text and from 1 for the user: word 4 is shown as 5.
    if (w2 == w1)
        return QString::number(w1 + 1);
    return QStringLiteral("%1 - %2  (%3)").arg(w1 + 1).arg(w2 + 1).arg(w2 - w1);
}

bool TTextPositionInfo::CanCancel()
{
    const bool cancel = TPopupFrm::CanCancel();
    // close only schedules the deletion, so returning from this method afterwards is still valid.
    if (cancel)
        close();
    return cancel;
}

void TTextPositionInfo::changeEvent(QEvent* event)
{
    TPopupFrm::changeEvent(event);
    // The event comes on gaining activation as well, hence the test of isActiveWindow; isVisible
    // keeps a popup that is not yet shown from closing.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        close();
}
