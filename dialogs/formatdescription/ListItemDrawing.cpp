/*
 * Paints rows of template and underline lists on a device context. Both drawing functions turn the
 * rectangle into edges and use ItemWithText for plain rows. Template rows may add a mark at the
 * right, and underline rows beyond the texts are filled and get a sample line instead.
 */
#include "dialogs/formatdescription/ListItemDrawing.h"

#include "core/TPreferences.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "layout/fonts/Underline.h"
#include "platform/draw/TDeviceContext.h"

#include <QComboBox>

namespace {

struct TEdges {
    int32_t Left, Top, Right, Bottom;
};

TEdges EdgesOf(const QRect& rect)
{
    // QRect's right() and bottom() lie one pixel inside, so the edges are computed: left 10 and
    // width 50 give 60, not 59.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QString KindMark(int32_t kind)
{
    switch (kind) {
    case 1: return QStringLiteral("\u00B6");
    case 2: return QStringLiteral("\u00AA");
    case 3: return QStringLiteral("m");
    default: return QString();
    }
}

// Fills the item and writes its text at its top left.
void ItemWithText(const QComboBox& combo, TDeviceContext& dc, int32_t index, const TEdges& e, uint32_t state)
{
    dc.FillRect(e.Left, e.Top, e.Right, e.Bottom, TBrush{false, ItemFillColor(state)});
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
    dc.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignTop | TDeviceContext::AlignNoUpdateCP);
    dc.SelectFont(ItemFontKey(combo.font()));
    dc.SetTextColor(ItemTextColor(state));
    // An index outside the list leaves just the filled background.
    if (index >= 0 && index < combo.count())
        dc.TextOut(e.Left + 1, e.Top + 1, combo.itemText(index));
}

}  // namespace

void DrawTemplateItem(const QComboBox& Combo, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                      uint32_t State, int32_t Kind)
{
    const TEdges e = EdgesOf(Rect);
    ItemWithText(Combo, DC, Index, e, State);
    const QString mark = KindMark(Kind);
    if (mark.isEmpty())
        return;
    // The font, alignment and background mode set by ItemWithText still hold here. A selected or
    // focused row also keeps its text colour, so the mark stays readable on the highlight.
    if (!(State & (ItemState::Selected | ItemState::Focused)))
        DC.SetTextColor(Preferences().HiddenText);
    DC.TextOut(e.Right - 10, e.Top + 1, mark);
}

void DrawUnderlineItem(const QComboBox& Combo, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                       uint32_t State, int32_t LastTextIndex)
{
    const TEdges e = EdgesOf(Rect);
    if (Index <= LastTextIndex) {
        ItemWithText(Combo, DC, Index, e, State);
        return;
    }
    DC.FillRect(e.Left, e.Top, e.Right, e.Bottom, TBrush{false, ItemFillColor(State)});
    // With a last text index of 1, row 2 is kind 0 and row 3 is kind 1.
    const int32_t kind = Index - LastTextIndex - 1;
    const TColorRef colour = ItemTextColor(State);
    if (kind >= 19 && kind <= 21)
        DrawUnderline(DC, e.Left + 1, e.Right - 1, e.Bottom - 3, 0, e.Bottom - e.Top - 2, kind, colour);
    else
        DrawUnderline(DC, e.Left + 1, e.Right - 1, e.Top + 3, 0, 2 * (e.Bottom - e.Top), kind, colour);
}
