/*
 * Draws the language list with a coloured mark for each language's hyphenation mechanism. For each
 * item, paint takes the language id from the item data, asks HyphMarkOf how to show it, and draws
 * background, name and mark in that order. The mark is looked up again on every paint, so
 * repainting the list is enough to show a changed definition.
 */
#include "dialogs/hyphenation/THyphLangDelegate.h"

#include "layout/hyphenation/THyphenation.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int32_t AutoDictionaryMarkId = 336;
constexpr int32_t LibraryMarkId = 253;
constexpr int32_t TeXMarkId = 254;
constexpr int32_t MarkSizeDecrease = 2;  // points

}  // namespace

// Only the listed definitions are looked at: fetching one through the
// service would reset the spare definition of a language without one.
THyphMark HyphMarkOf(int32_t langID)
{
    // A language without a listed definition keeps this default: plain name, no mark.
    THyphMark mark;
    for (const auto& d : Hyphenation().Definitions()) {
        if (d->LangID != langID)
            continue;
        const int32_t mechanism = d->Mechanism();
        // Mechanism -1, a dictionary found automatically, gets a mark but no bold name; 0 gets
        // neither.
        mark.NameBold = mechanism == 1 || mechanism == 2;
        mark.Bold = d->Auto();
        if (mechanism == -1) {
            mark.Text = LoadStr(AutoDictionaryMarkId);
            mark.Color = Qt::darkGreen;
        } else if (mechanism == 1) {
            mark.Text = LoadStr(LibraryMarkId);
            mark.Color = Qt::red;
        } else if (mechanism == 2) {
            mark.Text = LoadStr(TeXMarkId);
            mark.Color = Qt::blue;
        }
        break;
    }
    return mark;
}

void THyphLangDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString name = item.text;
    // With the text removed, the style draws only the background, selection and focus; the name
    // would otherwise appear twice.
    item.text.clear();
    QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const THyphMark mark = HyphMarkOf(index.data(Qt::UserRole).toInt());
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    QFont font = option.font;
    font.setBold(mark.NameBold);
    painter->setFont(font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The indent keeps the left edge free for the mark.
    painter->drawText(option.rect.adjusted(NameIndent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (!mark.Text.isEmpty()) {
        QFont markFont = option.font;
        // A font sized in pixels reports -1 points and keeps its size; 9 points become 7.
        if (markFont.pointSizeF() > MarkSizeDecrease)
            markFont.setPointSizeF(markFont.pointSizeF() - MarkSizeDecrease);
        markFont.setBold(mark.Bold);
        painter->setFont(markFont);
        // The mark keeps its colour on a selected row too, unlike the name.
        painter->setPen(mark.Color);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, mark.Text);
    }
    painter->restore();
}
