/*
 * Computes the layout of the template hierarchy once, in the constructor, and keeps it as boxes
 * and connector lines for others to draw and hit-test. DrawChildren places the children of one
 * parent side by side and calls itself for the row below each of them; the width it returns tells
 * the caller how far to move the next sibling.
 */
#include "dialogs/formattemplates/TParaVorlTree.h"

#include "core/format/TParaVorl.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "document/format/TDateiFormat.h"
#include "document/format/templates/TemplateStore.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int32_t Origin = 5;
constexpr int32_t RowGap = 15;
constexpr int32_t ColumnGap = 10;
constexpr int32_t MinBoxWidth = 30;

}  // namespace

TParaVorlTree::TParaVorlTree(TDateiFormat& Frm, const std::vector<int32_t>& used, const QFont& nameFont,
                             const QFont& textFont)
    : FFrm(Frm), FUsed(used), FNameFont(nameFont), FTextFont(textFont)
{
    FNameFont.setBold(true);
    // The top level has parent id 0 and no parent format, so its boxes describe their whole
    // format.
    DrawChildren(0, Origin, Origin, nullptr, 0);
}

// A based-on chain is walked at most as far as the stores allow, so a
// damaged format cannot recurse without end.
int32_t TParaVorlTree::DrawChildren(int32_t parentID, int32_t x, int32_t y, const TAbsatz* parentFormat, int32_t depth)
{
    if (depth > TemplateStore::MaxChainSteps)
        return 0;
    const int32_t x0 = x;
    const QFontMetrics names(FNameFont);
    const QFontMetrics texts(FTextFont);
    for (int32_t i = 0; i < FFrm.AllParagraphTemplatesCount(); ++i) {
        const TParaVorl v = FFrm.GetAllParagraphTemplates(i);
        // The second test keeps an entry from becoming its own child.
        if (v.BasedOn != parentID || v.ID == parentID)
            continue;
        // Three strokes in the gap above the box: with y at 100, down from 88 to 93, across to
        // this child's column, then down to 97.
        FLines.push_back(QLine(x0 + 15, y - 12, x0 + 15, y - 7));
        FLines.push_back(QLine(x0 + 15, y - 7, x + 15, y - 7));
        FLines.push_back(QLine(x + 15, y - 7, x + 15, y - 3));
        TAbsatz own = v.A;
        // Works on a copy; the children below need the full v.A as their parent format.
        if (parentFormat != nullptr)
            own.Subtract(*parentFormat, true);
        TBox box;
        box.Index = i;
        box.Name = v.Name;
        box.Description = DescribeFormat(QString(), QString(), &own, &own.A[0].Schrift, false, true);
        // Only positive ids can be grey.
        box.Grey = v.ID > 0 && std::find(FUsed.begin(), FUsed.end(), v.ID) == FUsed.end();
        const int32_t descWidth = std::min(texts.horizontalAdvance(box.Description), MaxDescriptionWidth);
        // The cap of 200 applies to the description, which wraps; a longer name still widens the
        // box.
        const int32_t w = std::max({names.horizontalAdvance(box.Name), descWidth, MinBoxWidth});
        box.NameHeight = names.height();
        const int32_t descHeight =
            texts.boundingRect(QRect(0, 0, w, MaxDescriptionHeight), Qt::TextWordWrap, box.Description).height();
        box.Rect = QRect(x, y, w, box.NameHeight + descHeight);
        Grow(box.Rect);
        // QRect's bottom() is the last row inside the box, hence the 1.
        const int32_t below = box.Rect.bottom() + 1 + RowGap;
        FBoxes.push_back(box);
        const int32_t childWidth = DrawChildren(v.ID, x, below, &v.A, depth + 1);
        // The wider of box and subtree counts: a box of 60 above a single childless box of 80,
        // which returns 90 with its gap, moves the next sibling by 100.
        x += std::max(w, childWidth) + ColumnGap;
    }
    return x - x0;
}

void TParaVorlTree::Grow(const QRect& r)
{
    // Grows with room to spare: a box ending at 300 sets the width to 350, which then lasts until
    // one ends beyond 330.
    if (r.right() + 20 > FSize.width())
        FSize.setWidth(r.right() + 50);
    if (r.bottom() + 20 > FSize.height())
        FSize.setHeight(r.bottom() + 50);
}

int32_t TParaVorlTree::IndexAt(const QPoint& p) const
{
    for (const TBox& box : FBoxes)
        if (box.Rect.contains(p))
            return box.Index;
    return -1;
}
