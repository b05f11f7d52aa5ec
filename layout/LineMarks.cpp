/*
 * Draws the marks around a line straight onto the device context it is given. The functions do not
 * depend on each other, and each puts back what it selected, so they can be called in any order
 * between other drawing. Tab fills and the page mark change font, colour and alignment and
 * therefore save the whole context; the bar and the break marks change only the pen and restore
 * just that.
 */
#include "layout/LineMarks.h"

#include "core/format/TAbsatzTeil.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/TLayoutPreferences.h"
#include "layout/TPageBreakRecords.h"
#include "layout/fonts/TextColors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"

#include <QPoint>
#include <algorithm>

namespace {

// Whatever a mark selects is selected back when it is done.
class TKeepDC {
public:
    // The level is taken when the object is made, so it must stand before the first selection that
    // is to be undone.
    explicit TKeepDC(TDeviceContext& dc) : FDC(dc), FLevel(dc.SaveDC()) {}
    ~TKeepDC() { FDC.RestoreDC(FLevel); }

private:
    TDeviceContext& FDC;
    int32_t FLevel;
};

void HorizontalLine(TDeviceContext& dc, const TPen& pen, int32_t x1, int32_t x2, int32_t y)
{
    dc.SelectPen(pen);
    dc.Polyline({QPoint(x1, y), QPoint(x2, y)});
}

}  // namespace

void DrawTabFill(TDeviceContext& DC, const TSchrift& Schrift, int32_t x1, int32_t x2, int32_t Y, char16_t Fill,
                 int32_t AnsichtModus)
{
    if (Fill == 0 || Fill == 1)
        return;
    const TKeepDC keep(DC);
    const TColorRef windowText = TAppContext::Current().Global<TGlobalDrawObjects>().WindowText;
    DC.SelectFont(TDesignSchrift::GetDeviceSchrift(Schrift, 100));
    DC.SetTextColor(ScreenTextColor(Schrift, AnsichtModus, windowText));
    DC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    DC.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline | TDeviceContext::AlignNoUpdateCP);
    // Spacing set for earlier text must not carry over into the fill; the format's own spacing
    // enters through the step instead.
    DC.SetTextCharacterExtra(0);
    const QString text{QChar(Fill)};
    const int32_t wide = Schrift.Wide == FormatAlgebra::NotSetInt ? 0 : DeciPtToLu(Schrift.Wide);
    // The minimum also keeps the step above zero when the character has no width or its spacing is
    // negative; the division and the loop below rely on that.
    const int32_t step = std::max(DC.TextExtent(text) + wide, DeciPtToLu(10));
    const int32_t low = std::min(x1, x2), high = std::max(x1, x2);
    // Starts at the first multiple of step beyond low and stops where a full step no longer fits.
    // With low 105, high 200 and step 20, characters stand at 120, 140, 160 and 180. The 64-bit x
    // cannot overflow near the ends of the coordinate range.
    for (int64_t x = (int64_t(low) / step + 1) * step; x <= int64_t(high) - step; x += step)
        DC.TextOut(int32_t(x), Y, text);
}

void DrawVLine(TDeviceContext& DC, int32_t X, int32_t Y1, int32_t Y2)
{
    const TPen old = DC.SelectPen(TPen{TPenKind::Solid, 0, 0});
    DC.Polyline({QPoint(X, Y1), QPoint(X, Y2)});
    DC.SelectPen(old);
}

void DrawBreakMarks(TDeviceContext& DC, bool Section, const TAbsatzTeil& AbsatzTeil, bool EndsParagraph,
                    int32_t x1, int32_t x2, int32_t Y)
{
    const TGlobalDrawObjects& g = TAppContext::Current().Global<TGlobalDrawObjects>();
    const TPen old = DC.Pen();
    const int32_t mm = TmmToLu(10);
    // A page break hides a column break set on the same paragraph, as both would be drawn at the
    // same height. The section mark is independent and lies lower, so it can appear together with
    // either.
    if (EndsParagraph && AbsatzTeil.Seitenumbruch == 1)
        HorizontalLine(DC, g.DashDotDotPen, x1, x2, Y + mm);
    else if (EndsParagraph && AbsatzTeil.SpaltenUmbruch == 1)
        HorizontalLine(DC, g.DashDotPen, x1, x2, Y + mm);
    if (Section)
        HorizontalLine(DC, g.DashPen, x1, x2, Y + 2 * mm);
    DC.SelectPen(old);
}

void DrawMadeUpPageMark(TDeviceContext& DC, TDCFile& F, int32_t Pos, int32_t x1, int32_t x2, int32_t Y)
{
    TAppContext& context = TAppContext::Current();
    if (!context.Global<TLayoutPreferences>().MadeUpPageNumbers || dynamic_cast<TTxtFile*>(&F) == nullptr)
        return;
    const TPageBreakRecords* pages = context.Global<TPageBreakSource>().For(F);
    if (pages == nullptr)
        return;
    // A page whose first position is equivalent to the line's start starts
    // on this line.
    const int32_t left = F.Pos2LeftPos(Pos), right = F.Pos2RightChar(Pos);
    // EndPos(i) + 1 is where page i + 1 starts, so the first start tested is that of page 2. The
    // last record is left out because no page follows it. If EndPos(3) is 499, page 4 starts at
    // 500.
    for (int32_t i = 1; i < pages->Count(); ++i) {
        const int32_t start = pages->EndPos(i) + 1;
        if (start < left || start > right)
            continue;
        const TGlobalDrawObjects& g = context.Global<TGlobalDrawObjects>();
        // Made only once a page matches, so a line without a mark leaves the context untouched.
        const TKeepDC keep(DC);
        HorizontalLine(DC, g.DotPen, x1, x2, Y);
        DC.SelectFont(g.MarkFont());
        DC.SetTextColor(TGlobalDrawObjects::Grey);
        DC.SetBkMode(TDeviceContext::TBkMode::Transparent);
        DC.SetTextAlign(TDeviceContext::AlignRight | TDeviceContext::AlignBaseline | TDeviceContext::AlignNoUpdateCP);
        DC.TextOut(x1 - TmmToLu(5), Y, pages->FormattedPageNumber(i + 1));
        // The first matching page ends the search, so a line gets at most one mark.
        return;
    }
}
