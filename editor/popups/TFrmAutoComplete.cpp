#include "editor/popups/TFrmAutoComplete.h"

#include "platform/TTimer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

TFrmAutoComplete::TFrmAutoComplete(QWidget* Owner, QPoint Pos, int32_t Timeout, const QStringList& Items,
                                   int32_t Index)
    : TPopupFrm(Owner, Pos, AlignTop | AlignLeft, QSize(DesignedWidth, DesignedHeight))
{
    LBSuggest = new QComboBox(this);
    LBSuggest->setObjectName(QStringLiteral("LBSuggest"));
    QPalette palette = LBSuggest->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Button, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    LBSuggest->setPalette(palette);
    LBSuggest->addItems(Items);
    LBSuggest->setCurrentIndex(Index >= 0 && Index < Items.size() ? Index : -1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBSuggest);

    TimerSuggest = NewTimer(uint32_t(std::max(Timeout, 0)), [this] { close(); });
    if (Timeout > 0)
        TimerSuggest->Start();
    LBSuggest->installEventFilter(this);
    LBSuggest->view()->installEventFilter(this);
    LBSuggest->view()->viewport()->installEventFilter(this);
}

// The children outlive this part of the destruction: they must not reach
// the filter of a popup that is going.
TFrmAutoComplete::~TFrmAutoComplete()
{
    LBSuggest->removeEventFilter(this);
    LBSuggest->view()->removeEventFilter(this);
    LBSuggest->view()->viewport()->removeEventFilter(this);
}

bool TFrmAutoComplete::TimerActive() const
{
    return TimerSuggest->IsActive();
}

uint32_t TFrmAutoComplete::TimerInterval() const
{
    return TimerSuggest->Interval();
}

void TFrmAutoComplete::Suggest()
{
    // The handler may show a new popup in place of this one: it is called
    // with a copy of the text, and this one closes afterwards.
    const QString text = LBSuggest->currentText();
    const TOnSuggest onSuggest = OnSuggest;
    close();
    if (onSuggest)
        onSuggest(text);
}

void TFrmAutoComplete::showEvent(QShowEvent* event)
{
    TPopupFrm::showEvent(event);
    // Shown beside the document, not modal: the keys come here only when
    // the popup is the active window.
    activateWindow();
    LBSuggest->setFocus();
    LBSuggest->showPopup();
}

void TFrmAutoComplete::closeEvent(QCloseEvent* event)
{
    TimerSuggest->Stop();
    LBSuggest->hidePopup();
    TPopupFrm::closeEvent(event);
}

// The dropped-down list is a window of its own: activation passing to it
// does not count as leaving the popup.
void TFrmAutoComplete::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()
        && QApplication::activePopupWidget() == nullptr)
        close();
    TPopupFrm::changeEvent(event);
}

bool TFrmAutoComplete::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleSuggestKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == LBSuggest->view()->viewport()) {
            const QModelIndex index = LBSuggest->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid())
                LBSuggest->setCurrentIndex(index.row());
            Suggest();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == LBSuggest && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
            && isVisible())
            close();
        break;
    default: break;
    }
    return TPopupFrm::eventFilter(watched, event);
}

bool TFrmAutoComplete::HandleSuggestKey(QKeyEvent* event)
{
    TimerSuggest->SetInterval(KeyTimeoutMs);
    TimerSuggest->Start();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (LBSuggest->view()->isVisible() && LBSuggest->view()->currentIndex().isValid())
            LBSuggest->setCurrentIndex(LBSuggest->view()->currentIndex().row());
        Suggest();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default: return false;
    }
}
