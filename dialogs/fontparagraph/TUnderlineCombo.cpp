/*
 * Draws underline samples both in the open list and in the closed box. TUnderlineCombo installs a
 * delegate for the list rows and paints its own closed state. Both wrap the painter in a
 * TItemCanvas and hand its device context to DrawUnderlineItem with the same last text index, so a
 * row and the chosen value look alike.
 */
#include "dialogs/fontparagraph/TUnderlineCombo.h"

#include "dialogs/formatdescription/ListItemDrawing.h"
#include "dialogs/formatdescription/TItemCanvas.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

class TUnderlineDelegate : public QStyledItemDelegate {
public:
    // The combo is the delegate's QObject parent too, so it deletes the delegate and FCombo stays
    // valid as long as the delegate is used.
    explicit TUnderlineDelegate(TUnderlineCombo* combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const uint32_t state = ItemStateOf(option);
        TItemCanvas canvas(*painter, option.rect);
        DrawUnderlineItem(*FCombo, canvas.DC(), index.row(), option.rect, state, FCombo->LastTextIndex());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows get at least 18 pixels, so a small font cannot squeeze the samples.
        size.setHeight(std::max(size.height(), 18));
        return size;
    }

private:
    TUnderlineCombo* FCombo;
};

}  // namespace

TUnderlineCombo::TUnderlineCombo(QWidget* parent, int32_t lastTextIndex)
    : QComboBox(parent), FLastTextIndex(lastTextIndex)
{
    setItemDelegate(new TUnderlineDelegate(this));
}

// The closed box shows its choice the way the list draws it.
void TUnderlineCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With no choice the index is -1, which would pass as a text item below.
    if (currentIndex() < 0 || field.isEmpty())
        return;
    TItemCanvas canvas(painter, field);
    DrawUnderlineItem(*this, canvas.DC(), currentIndex(), field, 0, FLastTextIndex);
}
