/*
 * Paints one row of the list: it fills the background, then writes the item's text without the
 * leading parts it repeats from the row above, indented by their width.
 */
#include "dialogs/indexentry/IndexEntryDrawing.h"

#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/indexentry/TIndexEntries.h"
#include "platform/draw/TDeviceContext.h"

#include <QListWidget>

void DrawIndexEntryItem(const QListWidget& List, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                        uint32_t State)
{
    const int32_t right = Rect.left() + Rect.width();
    const int32_t bottom = Rect.top() + Rect.height();
    DC.FillRect(Rect.left(), Rect.top(), right, bottom, TBrush{false, ItemFillColor(State)});
    if (Index < 0 || Index >= List.count())
        return;
    DC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    DC.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignTop | TDeviceContext::AlignNoUpdateCP);
    DC.SelectFont(ItemFontKey(List.font()));
    DC.SetTextColor(ItemTextColor(State));
    const QString text = List.item(Index)->text();
    // With "A:B" under "A", shared is 2, so only "B" is written, moved right by the width of "A:";
    // row 0 has nothing above it and is written whole.
    const int32_t shared = Index > 0 ? SharedEntryParts(text, List.item(Index - 1)->text()) : 0;
    const int32_t indent = shared > 0 ? DC.TextExtent(text.left(shared)) : 0;
    DC.TextOut(Rect.left() + 1 + indent, Rect.top() + 1, text.mid(shared));
}
