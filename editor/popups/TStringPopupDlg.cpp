/*
 * Offers strings as radio buttons and writes the chosen index into the caller's variable. The
 * constructor sets it to -1 and CanOK stores the selection, reached by Enter through TPopupFrm or
 * by a double click through eventFilter. Both then end the popup with OK.
 */
#include "editor/popups/TStringPopupDlg.h"

#include "platform/TUserInteraction.h"

#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

TStringPopupDlg::TStringPopupDlg(QWidget* AOwner, const QPoint& Posi, int32_t Align, const QStringList& Items,
                                 int32_t& ARes, const QString& ACaption)
    : TPopupFrm(AOwner, Posi, Align), RGItems(new QGroupBox(this)), Res(ARes)
{
    if (!ACaption.isEmpty())
        RGItems->setTitle(ACaption);
    Res = -1;
    auto* itemLayout = new QVBoxLayout(RGItems);
    for (const QString& item : Items) {
        auto* radio = new QRadioButton(item, RGItems);
        itemLayout->addWidget(radio);
        FItems.push_back(radio);
    }
    if (!FItems.empty())
        FItems.front()->setChecked(true);
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(RGItems);
}

int32_t TStringPopupDlg::SelectedIndex() const
{
    // Radio buttons with the same parent exclude each other, so the first checked one is the only
    // one. An empty list gives -1, even when confirmed.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->isChecked())
            return int32_t(i);
    return -1;
}

// Confirming is the moment the choice is handed over.
bool TStringPopupDlg::CanOK()
{
    Res = SelectedIndex();
    return true;
}

// The designed size holds no items; the form grows by two font heights
// for each.
void TStringPopupDlg::showEvent(QShowEvent* event)
{
    // Grows on the first show only; a later show would add the height again.
    if (!FGrown) {
        FGrown = true;
        const QFont font = RGItems->font();
        // pointSize() is -1 for a font set in pixels, hence the fallback. Three items at size 9
        // add 54 pixels.
        const int fontSize = std::abs(font.pointSize() > 0 ? font.pointSize() : font.pixelSize());
        resize(width(), height() + int(FItems.size()) * 2 * fontSize);
        if (!FItems.empty())
            FItems.front()->setFocus();
    }
    TPopupFrm::showEvent(event);
}

bool TStringPopupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QRadioButton* item : FItems) {
            if (watched != item)
                continue;
            item->setChecked(true);
            // CanOK must run after setChecked, since it stores the index that is checked at that
            // moment.
            if (CanOK())
                SetMyModalResult(MsgBox::IdOk);
            return true;
        }
    }
    return TPopupFrm::eventFilter(watched, event);
}
