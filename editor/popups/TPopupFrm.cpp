/*
 * Runs a small frameless dialog that ends with a number. Keys reach HandleKey through the filter
 * that showEvent puts on the child widgets, or through keyPressEvent. HandleKey asks CanOK or
 * CanCancel and, if allowed, calls SetMyModalResult, which stores the number and ends the dialog.
 */
#include "editor/popups/TPopupFrm.h"

#include "editor/popups/TZKForm.h"
#include "platform/TUserInteraction.h"

#include <QKeyEvent>

TPopupFrm::TPopupFrm(QWidget* AOwner, const QPoint& Posi, int32_t Align, const QSize& designed)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    resize(designed);
    PlaceAt(Posi, Align);
}

// With bit 4, a height of 120 and Posi.y of 500, the top goes to 380 before the screen limit
// applies. If both bits of a pair are set, top or left wins; with neither, that coordinate stays.
void TPopupFrm::PlaceAt(const QPoint& Posi, int32_t Align)
{
    QPoint place = pos();
    if (Align & AlignTop)
        place.setY(Posi.y());
    else if (Align & AlignBottom)
        place.setY(Posi.y() - height());
    if (Align & AlignLeft)
        place.setX(Posi.x());
    else if (Align & AlignRight)
        place.setX(Posi.x() - width());
    const QSize screen = ScreenSize();
    move(KeepInside(place.x(), screen.width() - width()), KeepInside(place.y(), screen.height() - height()));
}

void TPopupFrm::SetMyModalResult(int32_t value)
{
    FMyModalResult = value;
    setResult(value);
    if (value == 0)
        return;
    if (FShowingModal)
        done(value);
    else
        close();
}

int32_t TPopupFrm::ShowModal()
{
    // A run that ends without SetMyModalResult thus returns 0, not an earlier answer.
    FMyModalResult = 0;
    FShowingModal = true;
    exec();
    FShowingModal = false;
    return FMyModalResult;
}

// Key preview: the controls of the popup would otherwise take Enter first.
void TPopupFrm::showEvent(QShowEvent* event)
{
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    QDialog::showEvent(event);
}

bool TPopupFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TPopupFrm::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TPopupFrm::HandleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter:
        if (CanOK())
            SetMyModalResult(MsgBox::IdOk);
        // Handled even when CanOK refuses, so neither the control nor QDialog acts on Enter.
        return true;
    case Qt::Key_Escape:
        if (CanCancel())
            SetMyModalResult(MsgBox::IdCancel);
        return true;
    default:
        return false;
    }
}
