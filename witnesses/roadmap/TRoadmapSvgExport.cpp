/*
 * Turns a built road map model into one SVG text. Picture goes through the columns and their
 * lanes; WriteLane draws a lane's witness lines and its label, except that the first lane's label
 * is left to WriteMainText, which cuts the main text at the sync commands. The methods share
 * FCanvas, whose pen colour changes from witness to witness, and pass their x values through MapX
 * last, so the layout itself is reckoned left to right. SaveAsFile writes the picture last made.
 */
#include "witnesses/roadmap/TRoadmapSvgExport.h"

#include "convert/tei/TTEIServices.h"
#include "core/markup/TCommandStr.h"
#include "core/files/XmlText.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "witnesses/svg/TSVGImage.h"
#include "witnesses/roadmap/TRoadmapModel.h"

namespace roadmap_svg_detail {

constexpr int32_t RoadmapSvgConnector = 10;  // pixels before a column where connectors start
constexpr char16_t RoadmapSvgEmptyPiece = u'\u00B7';

QString RoadmapSvgAttr(const char* name, const QString& value)
{
    return XmlAttr(QLatin1String(name), XmlEscapeAttribute(value));
}

}  // namespace roadmap_svg_detail

TRoadmapSvgExport::TRoadmapSvgExport(const TRoadmapModel& AModel, bool ARtl, const QString& FontName,
                                     int32_t FontHeight, int32_t Height)
    : FModel(AModel), FRtl(ARtl), FHeight(Height)
{
    // As the window paints: transparent text background, text centred on
    // its baseline, a pen 3 pixels wide.
    FCanvas.FontName = FontName;
    FCanvas.FontHeight = FontHeight;
    FCanvas.PenWidth = 3;
    FCanvas.BrushStyle = TSVGCanvas::TBrushStyle::Clear;
    FCanvas.TextAlign = TSVGCanvas::TaCenter | TSVGCanvas::TaBaseline;
}

TRoadmapSvgExport::~TRoadmapSvgExport() = default;

int32_t TRoadmapSvgExport::MapX(int32_t x) const
{
    return FRtl ? FModel.PaintWidth() - x : x;
}

QString TRoadmapSvgExport::Picture()
{
    const auto& rr = FModel.RR();
    const int32_t width = rr.empty() ? 0 : rr.back().X;
    // The image holds the address of FCanvas, so the pen colours WriteLane sets later reach it. A
    // model without columns gives width 0.
    FImage = std::make_unique<TSVGImage>(&FCanvas, width, FHeight, 1,
                                         roadmap_svg_detail::RoadmapSvgAttr("stroke-linecap", "round"));
    TSVGImage& svg = *FImage;
    for (size_t c = 0; c < rr.size(); ++c)
        for (size_t lane = 0; lane < rr[c].V.size(); ++lane)
            if (rr[c].V[lane].Y >= 0)
                WriteLane(svg, c, lane);
    svg.Done();
    return svg.R();
}

void TRoadmapSvgExport::SaveAsFile(const QString& FN)
{
    // A picture made earlier is written as it stands; after a change to the model, Picture has to
    // run first.
    if (!FImage)
        Picture();
    FImage->SaveAsFile(FN);
}

void TRoadmapSvgExport::WriteLane(TSVGImage& svg, size_t c, size_t laneIndex)
{
    const auto& rr = FModel.RR();
    const TRoadmapColumn& column = rr[c];
    const TRoadmapLane& lane = column.V[laneIndex];
    // Without a measuring function each character counts 7 pixels, so a label of 5 characters is
    // 35 wide.
    const int32_t labelWidth = FModel.MeasureLabel ? FModel.MeasureLabel(lane.T) : int32_t(lane.T.size()) * 7;
    // A lane's lines stop where the next connectors start: with the next column at 200 they end at
    // 190, and the connectors span 190 to 200. The last column has no successor and ends with its
    // label.
    const int32_t e = c + 1 < rr.size() ? rr[c + 1].X - roadmap_svg_detail::RoadmapSvgConnector
                                        : column.X + labelWidth;
    for (const TMs& ms : lane.Src) {
        const int32_t y = FModel.WitnessY(lane, ms);
        if (y < 0)
            continue;
        FCanvas.PenColor = FModel.MssToColor(ms);
        const QString style = roadmap_svg_detail::RoadmapSvgAttr("data-wit", QString::fromUtf8(TeiWitnessId(ms)));
        if (c > 0)
            for (const TRoadmapLane& before : rr[c - 1].V) {
                // The first lane of the previous column that shows the witness gives the
                // connector's start; the break keeps a second one from being drawn. A witness
                // missing there gets no connector.
                const int32_t yBefore = FModel.WitnessY(before, ms);
                if (yBefore >= 0) {
                    svg.Line(QString(), style, MapX(column.X - roadmap_svg_detail::RoadmapSvgConnector), yBefore,
                             MapX(column.X), y);
                    break;
                }
            }
        svg.Line(QString(), style, MapX(column.X), y, MapX(e), y);
    }
    // The middle is taken before mirroring: at paint width 500, a lane from 100 to 190 has its
    // middle at 145, which becomes 355.
    const int32_t x = MapX((column.X + e) / 2);
    if (laneIndex > 0)
        svg.Text(QString(), QString(), lane.T, x, lane.Y);
    else
        WriteMainText(svg, c, x, lane.Y);
}

// The column's main text in pieces between the synchronisation commands;
// a piece after a command that has nothing to show is written as "·".
void TRoadmapSvgExport::WriteMainText(TSVGImage& svg, size_t c, int32_t x, int32_t y)
{
    const auto& rr = FModel.RR();
    TTxtFile& text = FModel.Text();
    const int32_t words = FModel.Words();
    const int32_t w1 = rr[c].W1;
    const int32_t w2 = c + 1 < rr.size() ? rr[c + 1].W1 - 1 : words;
    svg.BeginText(QString());
    // An empty word range still writes the text element, with nothing in it.
    if (w2 >= w1 && w1 < words) {
        int32_t a1 = 0, a2 = 0;
        text.Wort2Pos(w1, std::min(w2, words - 1), a1, a2);
        TMarkupWalker walker(text);
        int32_t from = a1;
        QString marker;  // the sync value of the command before the piece
        auto piece = [&](int32_t to) {
            // "to" is the first position after the piece, while GetPlainString takes its last one,
            // hence the minus 1.
            QString plain = to > from ? QString::fromUtf8(text.GetPlainString(from, to - 1, 0)) : QString();
            if (marker.isEmpty()) {
                if (!plain.trimmed().isEmpty())
                    svg.Text(QString(), QString(), plain, x, y);
                return;
            }
            // Pieces after a sync command are written even when blank, so that each command leaves
            // a marked span.
            if (plain.trimmed().isEmpty())
                plain = QString(QChar(roadmap_svg_detail::RoadmapSvgEmptyPiece));
            svg.TextCont(QString(), roadmap_svg_detail::RoadmapSvgAttr("data-sync", marker), plain, 0, 0);
        };
        for (int32_t q = text.SearchUntil(from, a2, "{Q\\"); q >= 0; q = text.SearchUntil(q + 1, a2, "{Q\\")) {
            TCommandStr command;
            if (!walker.GetCommand(q + 1, command) || (command.Command != "s+" && command.Command != "s"))
                continue;
            piece(q);
            marker = command.Command == "s+" ? QStringLiteral("sync1") : QStringLiteral("sync2");
            // The next piece starts behind the three characters of the closing "\Q}" or, when none
            // is found, behind the three of "{Q\".
            const int32_t close = text.SearchUntil(q, a2 + 1, "\\Q}");
            from = close >= 0 ? close + 3 : q + 3;
        }
        // a2 is itself part of the range, so the last piece ends at a2 + 1.
        piece(a2 + 1);
    }
    svg.EndText();
}
