/*
 * Gathers outline entries while pages are drawn. The constructor builds a table of styles by
 * template id, Level finds a paragraph's heading level in it, and Placed copies that level's style
 * and adds title, page and top. SetPage has to run before a page's headings are placed, since
 * Placed uses the values stored last.
 */
#include "print/pdf/TPdfHeadings.h"

#include "core/format/TParaVorl.h"
#include "core/format/TSchrift.h"
#include "document/format/TDateiFormat.h"

namespace {

// A colour left unset draws black, which an outline shows without one.
uint32_t ColorOf(const TSchrift& S)
{
    return S.Color == FormatAlgebra::NotSetInt || S.Color < 0 ? 0 : uint32_t(S.Color) & 0xFFFFFF;
}

}  // namespace

TPdfHeadings::TPdfHeadings(const TDateiFormat* Format) : FFormat(Format)
{
    if (Format == nullptr)
        return;
    for (int32_t h = 1; h <= Format->PDFBookmarks; ++h) {
        TParaVorl vorl;
        const int32_t id = Format->HeaderNrToParaVorlage(h, &vorl);
        // A template that serves two levels keeps the first, outer one.
        if (id <= 0 || FLevels.count(id) != 0)
            continue;
        const TSchrift& s = vorl.A.A[0].Schrift;
        TPdfBookmark style;
        style.Level = h;
        style.Bold = s.GetFontStyle(TSchrift::fsBold) == 1;
        style.Italic = s.GetFontStyle(TSchrift::fsItalic) == 1;
        style.Color = ColorOf(s);
        FLevels.emplace(id, style);
    }
}

int32_t TPdfHeadings::Level(const TDateiFormat& Format, int32_t TemplateID) const
{
    // Formats are compared by address, as template ids mean something only within their own
    // format.
    if (&Format != FFormat)
        return 0;
    const auto found = FLevels.find(TemplateID);
    return found != FLevels.end() ? found->second.Level : 0;
}

void TPdfHeadings::Placed(int32_t Level, const QString& Text, double TopPx)
{
    for (const auto& [id, style] : FLevels) {
        if (style.Level != Level)
            continue;
        TPdfBookmark mark = style;
        mark.Title = Text;
        mark.Page = FPage;
        // At 1200 pixels per inch a point is 16.67 pixels, so a top of 1200 becomes 72 points.
        mark.TopPt = TopPx / FPixelsPerPoint;
        FBookmarks.push_back(mark);
        return;
    }
}

void TPdfHeadings::SetPage(int32_t Page, double PixelsPerPoint)
{
    FPage = Page;
    // Placed divides by this value, so it must stay above zero.
    FPixelsPerPoint = PixelsPerPoint > 0 ? PixelsPerPoint : 1;
}
