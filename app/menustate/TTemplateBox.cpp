/*
 * Shows a document's template names in a combo box that reports choices through callbacks. Fill
 * puts an empty entry at index 0, and SelectName and Chosen both rely on that position. Selecting
 * from the program is silent; a user's choice arrives in Chosen and goes out through OnChoose.
 */
#include "app/menustate/TTemplateBox.h"

#include "dialogs/formatdescription/ListItemDrawing.h"
#include "dialogs/formatdescription/TItemCanvas.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Each entry is drawn with the template mark of its kind.
class TTemplateItemDelegate : public QStyledItemDelegate {
public:
    TTemplateItemDelegate(QComboBox& box, int32_t kind) : QStyledItemDelegate(&box), FBox(box), FKind(kind) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const uint32_t state = ItemStateOf(option);
        TItemCanvas canvas(*painter, option.rect);
        DrawTemplateItem(FBox, canvas.DC(), index.row(), option.rect, state, FKind);
    }

private:
    QComboBox& FBox;
    int32_t FKind;
};

}  // namespace

TTemplateBox::TTemplateBox(int32_t kind, QWidget* parent) : QComboBox(parent), FKind(kind)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(14);
    // The box is the delegate's parent and so deletes it.
    setItemDelegate(new TTemplateItemDelegate(*this, kind));
    connect(this, qOverload<int>(&QComboBox::activated), this, &TTemplateBox::Chosen);
}

void TTemplateBox::Fill(const QStringList& names)
{
    QSignalBlocker quiet(this);
    clear();
    addItem(QString());
    for (const QString& name : names)
        addItem(name.left(NameShown));
}

void TTemplateBox::SelectName(const QString& name)
{
    QSignalBlocker quiet(this);
    // The name is cut just as Fill cut it, or a long one would never match. A missing name gives
    // -1, which selects nothing.
    setCurrentIndex(name.isEmpty() ? 0 : findText(name.left(NameShown), Qt::MatchExactly));
}

void TTemplateBox::Chosen(int index)
{
    if (index < 0 || !OnChoose)
        return;
    // A name of 40 characters is listed with 32 and sent with 31.
    OnChoose(index == 0 ? QString(QChar(NoTemplate)) : itemText(index).left(NameSent));
}

void TTemplateBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && PopupMenu != nullptr) {
        // Returning without the base call keeps the right button from also dropping the list.
        PopupMenu->popup(mapToGlobal(QPoint(0, height())));
        return;
    }
    QComboBox::mousePressEvent(event);
}

void TTemplateBox::hidePopup()
{
    // The list is closed before the callback runs, so the focus can move on from a closed box.
    QComboBox::hidePopup();
    if (OnCloseUp)
        OnCloseUp();
}
