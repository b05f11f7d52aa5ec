/*
 * Builds an SVG text by appending to one string, FR, from the constructor's header to the closing
 * tag that Done writes. A drawing call turns the canvas state into attributes through those of the
 * three Add...Style methods that suit its element, then appends the tag. Open pushes a copy of the
 * canvas for a group or text and Close pops it; the style methods compare with the top copy to
 * leave out what the element inherits. The canvas is read at the moment of each call, so the
 * caller sets it before drawing. Done has to run before SaveAsFile, Copy or R for the text to be
 * complete.
 */
#include "witnesses/svg/TSVGImage.h"

#include "core/files/TempFiles.h"
#include "core/files/XmlText.h"
#include "document/container/SafeFileExchange.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>

namespace svg_image_detail {

using TPen = TSVGCanvas::TPenStyle;
using TBrush = TSVGCanvas::TBrushStyle;

// Attribute values are escaped here, so a font name with "&" or a quotation
// mark still leaves a well-formed picture.
void SvgSetAttr(QString& style, const QString& name, const QString& value)
{
    SetXmlAttr(style, name, XmlEscapeAttribute(value));
}

QString SvgAnchor(uint32_t ta)
{
    // TaCenter (6) contains the bit of TaRight (2), so the flags are masked and compared as a
    // field, not tested bit by bit. TaRight | TaBaseline is 26: 26 & 6 is 2, hence "end".
    switch (ta & TSVGCanvas::TaCenter) {
    case TSVGCanvas::TaCenter: return QStringLiteral("middle");
    case TSVGCanvas::TaRight: return QStringLiteral("end");
    default: return QStringLiteral("start");
    }
}

QString SvgBaseline(uint32_t ta)
{
    // The vertical field works the same way: TaBaseline (24) includes TaBottom (8). For 26, 26 &
    // 24 is 24, hence "baseline".
    switch (ta & TSVGCanvas::TaBaseline) {
    case TSVGCanvas::TaBaseline: return QStringLiteral("baseline");
    case TSVGCanvas::TaBottom: return QStringLiteral("after-edge");
    default: return QStringLiteral("before-edge");
    }
}

// The lengths are picture units and do not pass through Num, so the factor does not change them:
// "5 3" is a 5 mm dash and a 3 mm gap at any scale.
QString SvgDashArray(TPen style)
{
    switch (style) {
    case TPen::Dash: return QStringLiteral("5 3");
    case TPen::Dot: return QStringLiteral("2 2");
    case TPen::DashDot: return QStringLiteral("5 2 2 2");
    case TPen::DashDotDot: return QStringLiteral("5 2 2 2 2 2");
    default: return QStringLiteral("none");
    }
}

// The pattern a hatched brush names; empty for the brushes painted solid.
QString SvgPatternName(TBrush style)
{
    switch (style) {
    case TBrush::Horizontal: return QStringLiteral("horizontal-stripe-1");
    case TBrush::Vertical: return QStringLiteral("vertical-stripe-1");
    case TBrush::FDiagonal: return QStringLiteral("diagonal-stripe-1");
    case TBrush::Cross: return QStringLiteral("houndstooth");
    case TBrush::DiagCross: return QStringLiteral("crosshatch");
    default: return QString();
    }
}

// The five patterns the brush styles name, 4 units square, black lines.
constexpr const char* SvgPatternDefs =
    "<defs>"
    "<pattern id=\"horizontal-stripe-1\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">"
    "<rect x=\"0\" y=\"0\" width=\"4\" height=\"1\" fill=\"#000000\" /></pattern>"
    "<pattern id=\"vertical-stripe-1\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">"
    "<rect x=\"0\" y=\"0\" width=\"1\" height=\"4\" fill=\"#000000\" /></pattern>"
    "<pattern id=\"diagonal-stripe-1\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">"
    "<path d=\"M 0,4 4,0\" stroke=\"#000000\" stroke-width=\"1\" /></pattern>"
    "<pattern id=\"houndstooth\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">"
    "<rect x=\"0\" y=\"0\" width=\"4\" height=\"1\" fill=\"#000000\" />"
    "<rect x=\"0\" y=\"0\" width=\"1\" height=\"4\" fill=\"#000000\" /></pattern>"
    "<pattern id=\"crosshatch\" patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"4\">"
    "<path d=\"M 0,4 4,0 M 0,0 4,4\" stroke=\"#000000\" stroke-width=\"1\" /></pattern>"
    "</defs>";

QString SvgFixed(double v, int decimals)
{
    // QString::number ignores the locale: "." always.
    return QString::number(v, 'f', decimals);
}

}  // namespace svg_image_detail


QString FormatAsMM(double v) { return svg_image_detail::SvgFixed(v * 10, 1); }

QString FormatAsMMLength(double v)
{
    // The sign is taken from v before rounding: -1.25 gives "(12.5)", and -0.001 still gives
    // "(0.0)".
    const QString s = FormatAsMM(std::fabs(v));
    return v < 0 ? QStringLiteral("(%1)").arg(s) : s;
}

QString FormatMAsMM(double v) { return FormatAsMM(v * 100); }
QString FormatMAsMMLength(double v) { return FormatAsMMLength(v * 100); }
QString FormatAngle(double v) { return svg_image_detail::SvgFixed(v, 0); }

QString SvgColor(uint32_t color)
{
    // Swaps the red and blue bytes and drops the top byte: 0x112233 has red 0x33 and blue 0x11 and
    // becomes "#332211". The padding to six digits matters for dark reds and blacks, where 0 must
    // give "#000000".
    const uint32_t rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// Meant for element content, so quotation marks stay as they are; attribute values go through
// XmlEscapeAttribute instead. It works on UTF-16 units, and surrogate pairs pass through
// unchanged.
QString SvgEscape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        // The continue belongs to the for loop: it skips the append below, so the entity replaces
        // the character.
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        // Form feed too: XML 1.0 cannot hold it, and the picture must parse.
        const bool control = (u < 32 && u != 9 && u != 10 && u != 13) || (u >= 127 && u <= 159);
        if (!control && u != 0xFFFE && u != 0xFFFF)
            out += c;
    }
    return out;
}

// Only the pointer to the canvas is kept, so the canvas must outlive the drawing calls. Its state
// should be set before construction, because the outer group opened here already writes it. That
// group counts in nGroups; one EndGroup more than the caller's own BeginGroup calls closes it
// early.
TSVGImage::TSVGImage(const TSVGCanvas* ACanvas, double Width, double Height, double AFactor, const QString& Style)
    : FFactor(AFactor), FCanvas(ACanvas)
{
    FR = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n");
    FR += QStringLiteral("<svg xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                         " xmlns:cc=\"http://creativecommons.org/ns#\""
                         " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                         " xmlns:svg=\"http://www.w3.org/2000/svg\""
                         " xmlns=\"http://www.w3.org/2000/svg\""
                         " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    // The viewBox and the size in millimetres carry the same numbers, which makes one picture unit
    // one millimetre. A width of 2100 with factor 0.1 gives "210.00" in both.
    FR += QStringLiteral(" viewBox=\"0 0 %1 %2\"").arg(Num(Width), Num(Height));
    FR += QStringLiteral(" width=\"%1mm\" height=\"%2mm\"").arg(Num(Width), Num(Height));
    FR += QStringLiteral(" id=\"svg2\" version=\"1.1\">");
    BeginGroup(Style);
}

QString TSVGImage::Num(double v) const
{
    // Coordinates and sizes are scaled here and nowhere else, then rounded to hundredths: 123 with
    // factor 0.254 is 31.242 and is written "31.24".
    return svg_image_detail::SvgFixed(v * FFactor, 2);
}

void TSVGImage::AddFontStyle(QString& style)
{
    const TStoreCanvas* s = Saved();
    // Glyphs are painted with the fill, so a clear brush, which sets the fill opacity to 0, would
    // hide the text without this.
    if (FCanvas == nullptr || FCanvas->BrushStyle == TSVGCanvas::TBrushStyle::Clear)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("fill-opacity"), QStringLiteral("1"));
    // Keeps the pen from outlining the glyphs. With a clear pen the opacity is already 0,
    // inherited or set by AddStrokeStyle.
    if (FCanvas == nullptr || FCanvas->PenStyle != TSVGCanvas::TPenStyle::Clear)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke-opacity"), QStringLiteral("0"));
    if (FCanvas == nullptr)
        return;
    const TSVGCanvas& c = *FCanvas;
    if (c.FontColor != c.BrushColor)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("fill"), SvgColor(c.FontColor));
    if (s == nullptr || (s->TA & TSVGCanvas::TaCenter) != (c.TextAlign & TSVGCanvas::TaCenter))
        svg_image_detail::SvgSetAttr(style, QStringLiteral("text-anchor"), svg_image_detail::SvgAnchor(c.TextAlign));
    // Written without comparing, because SVG does not inherit alignment-baseline from the
    // enclosing element.
    svg_image_detail::SvgSetAttr(style, QStringLiteral("alignment-baseline"), svg_image_detail::SvgBaseline(c.TextAlign));
    if (s == nullptr || s->C.FontName != c.FontName)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("font-family"), c.FontName);
    // Heights are compared without sign, as they are written: -12 inside a group with 12 adds
    // nothing.
    if (s == nullptr || std::fabs(s->C.FontHeight) != std::fabs(c.FontHeight))
        svg_image_detail::SvgSetAttr(style, QStringLiteral("font-size"), Num(std::fabs(c.FontHeight)));
    if (s == nullptr || s->C.Bold != c.Bold)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("font-weight"), c.Bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (s == nullptr || s->C.Italic != c.Italic)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("font-style"), c.Italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    if (s == nullptr || s->C.Underline != c.Underline)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("text-decoration"),
                   c.Underline ? QStringLiteral("underline") : QStringLiteral("none"));
}

void TSVGImage::AddStrokeStyle(QString& style)
{
    if (FCanvas == nullptr)
        return;
    const TStoreCanvas* s = Saved();
    const TSVGCanvas& c = *FCanvas;
    if (s == nullptr || s->C.PenColor != c.PenColor)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke"), SvgColor(c.PenColor));
    if (s == nullptr || s->C.PenWidth != c.PenWidth)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke-width"), Num(c.PenWidth));
    // Colour and width are handled above this return, so a change in them is written even when the
    // pen style stays the same.
    if (s != nullptr && s->C.PenStyle == c.PenStyle)
        return;
    if (c.PenStyle == TSVGCanvas::TPenStyle::Clear) {
        svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke-opacity"), QStringLiteral("0"));
        return;
    }
    // With nothing saved the opacity is needed too: in Open, AddFontStyle has just set it to 0
    // among the same attributes.
    if (s == nullptr || s->C.PenStyle == TSVGCanvas::TPenStyle::Clear)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke-opacity"), QStringLiteral("1"));
    svg_image_detail::SvgSetAttr(style, QStringLiteral("stroke-dasharray"), svg_image_detail::SvgDashArray(c.PenStyle));
}

void TSVGImage::AddFillStyle(QString& style)
{
    if (FCanvas == nullptr)
        return;
    const TStoreCanvas* s = Saved();
    const TSVGCanvas& c = *FCanvas;
    if (s == nullptr || s->C.BrushColor != c.BrushColor)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("fill"), SvgColor(c.BrushColor));
    if (s != nullptr && s->C.BrushStyle == c.BrushStyle)
        return;
    if (c.BrushStyle == TSVGCanvas::TBrushStyle::Clear) {
        svg_image_detail::SvgSetAttr(style, QStringLiteral("fill-opacity"), QStringLiteral("0"));
        return;
    }
    // With nothing saved no value is needed, as SVG starts from a fill opacity of 1.
    if (s != nullptr && s->C.BrushStyle == TSVGCanvas::TBrushStyle::Clear)
        svg_image_detail::SvgSetAttr(style, QStringLiteral("fill-opacity"), QStringLiteral("1"));
    const QString pattern = svg_image_detail::SvgPatternName(c.BrushStyle);
    if (pattern.isEmpty()) {
        svg_image_detail::SvgSetAttr(style, QStringLiteral("style"), QStringLiteral("fill: solid"));
    } else {
        // A style property outranks the fill attribute, so the hatch is used instead of the brush
        // colour set above. The flag only requests the definitions; FlushPatterns writes them once
        // the caller reaches a point between tags.
        svg_image_detail::SvgSetAttr(style, QStringLiteral("style"), QStringLiteral("fill: url(#%1)").arg(pattern));
        FPatternsWanted = true;
    }
}

// The patterns go out once, before the first element that names one.
void TSVGImage::FlushPatterns()
{
    // Appends straight to FR, so it must run before the "<" of the next tag. Writing the
    // definitions once also keeps their ids unique in the picture.
    if (!FPatternsWanted || FPatternsWritten)
        return;
    FR += QLatin1String(svg_image_detail::SvgPatternDefs);
    FPatternsWritten = true;
}

void TSVGImage::Open(const char* element, const QString& Style)
{
    QString attrs;
    AddFontStyle(attrs);
    AddStrokeStyle(attrs);
    AddFillStyle(attrs);
    FlushPatterns();
    FR += QLatin1Char('<');
    FR += QLatin1String(element);
    FR += attrs;
    // Style is appended as it is, without merging. It must not repeat a name the style methods
    // wrote, since XML forbids the same attribute twice in a tag.
    if (!Style.isEmpty()) {
        FR += QLatin1Char(' ');
        FR += Style;
    }
    FR += QLatin1Char('>');
    // Pushed only after the attributes are worked out; earlier, the canvas would be compared with
    // its own copy and no change would show. Without a canvas a default state is pushed, so the
    // stack still has one entry per open element.
    FCanvasses.push_back({FCanvas != nullptr ? *FCanvas : TSVGCanvas{},
                          FCanvas != nullptr ? FCanvas->TextAlign : 0});
}

void TSVGImage::Close(const char* element)
{
    FR += QLatin1String("</");
    FR += QLatin1String(element);
    FR += QLatin1Char('>');
    // From here on the comparisons are with the enclosing element again, whose attributes are in
    // force once more.
    if (!FCanvasses.empty())
        FCanvasses.pop_back();
}

void TSVGImage::BeginGroup(const QString& Style)
{
    Open("g", Style);
    ++FnGroups;
}

void TSVGImage::EndGroup()
{
    // A surplus call is ignored, so no stray closing tag is written and the count cannot go below
    // zero.
    if (FnGroups == 0)
        return;
    Close("g");
    --FnGroups;
}

void TSVGImage::BeginText(const QString& Style)
{
    Open("text", Style);
    ++FnTexts;
}

void TSVGImage::EndText()
{
    if (FnTexts == 0)
        return;
    Close("text");
    --FnTexts;
}

void TSVGImage::TextElement(const QString& ID, QString style, const QString& S, const char* xName, double X,
                            const char* yName, double Y)
{
    // The font comes last because it shares fill, fill-opacity and stroke-opacity with the brush
    // and pen, and for text its values have to be the final ones.
    AddStrokeStyle(style);
    AddFillStyle(style);
    AddFontStyle(style);
    FlushPatterns();
    // Inside an open BeginText the piece becomes a tspan of that text; otherwise it stands as a
    // text of its own.
    const QLatin1String name(FnTexts == 0 ? "text" : "tspan");
    FR += QLatin1Char('<');
    FR += name;
    if (!ID.isEmpty())
        FR += XmlAttr(QStringLiteral("id"), XmlEscapeAttribute(ID));
    if (!style.isEmpty()) {
        FR += QLatin1Char(' ');
        FR += style;
    }
    FR += QStringLiteral(" %1=\"%2\" %3=\"%4\">").arg(QLatin1String(xName), Num(X), QLatin1String(yName), Num(Y));
    FR += SvgEscape(S);
    FR += QLatin1String("</");
    FR += name;
    FR += QLatin1Char('>');
}

void TSVGImage::Text(const QString& ID, QString style, const QString& S, double X, double Y)
{
    TextElement(ID, std::move(style), S, "x", X, "y", Y);
}

// dX and dY are offsets from the current text position, not coordinates, and are scaled by the
// factor like them. This lets a run follow earlier text whose width the caller does not know.
void TSVGImage::TextCont(const QString& ID, QString style, const QString& S, double dX, double dY)
{
    TextElement(ID, std::move(style), S, "dx", dX, "dy", dY);
}

// Callers add their styles first, so a pattern request is already known when FlushPatterns runs.
// The geometry is appended directly and has to bring its own leading space.
void TSVGImage::SingleElement(const char* element, const QString& ID, const QString& style, const QString& geometry)
{
    FlushPatterns();
    FR += QLatin1Char('<');
    FR += QLatin1String(element);
    if (!ID.isEmpty())
        FR += XmlAttr(QStringLiteral("id"), XmlEscapeAttribute(ID));
    if (!style.isEmpty()) {
        FR += QLatin1Char(' ');
        FR += style;
    }
    FR += geometry;
    FR += QLatin1String(" />");
}

void TSVGImage::Line(const QString& ID, QString style, double X1, double Y1, double X2, double Y2)
{
    // No fill attributes here: a line has no interior.
    AddStrokeStyle(style);
    SingleElement("line", ID, style,
                  QStringLiteral(" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"").arg(Num(X1), Num(Y1), Num(X2), Num(Y2)));
}

void TSVGImage::Rect(const QString& ID, QString style, double X, double Y, double Width, double Height)
{
    AddStrokeStyle(style);
    AddFillStyle(style);
    SingleElement("rect", ID, style,
                  QStringLiteral(" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                      .arg(Num(X), Num(Y), Num(Width), Num(Height)));
}

void TSVGImage::Ellipse(const QString& ID, QString style, double cx, double cy, double rx, double ry)
{
    AddStrokeStyle(style);
    AddFillStyle(style);
    SingleElement("ellipse", ID, style,
                  QStringLiteral(" cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"").arg(Num(cx), Num(cy), Num(rx), Num(ry)));
}

void TSVGImage::Path(const QString& ID, QString style, const std::vector<QPointF>& Pts)
{
    AddStrokeStyle(style);
    AddFillStyle(style);
    // One "M" is enough, since SVG reads further pairs after a move as line ends. Points (0,0),
    // (10,0), (10,5) with factor 1 give "M 0.00,0.00 10.00,0.00 10.00,5.00 ". No closing command
    // is written, so the outline stays open.
    QString d = QStringLiteral("M ");
    for (const QPointF& p : Pts)
        d += QStringLiteral("%1,%2 ").arg(Num(p.x()), Num(p.y()));
    SingleElement("path", ID, style, XmlAttr(QStringLiteral("d"), d));
}

void TSVGImage::Done()
{
    // Texts close before groups, which fits the nesting as long as no group was opened inside a
    // text. Call this once, after the last drawing call, because nothing may follow the closing
    // tag.
    while (FnTexts > 0)
        EndText();
    while (FnGroups > 0)
        EndGroup();
    FR += QLatin1String("</svg>");
}

void TSVGImage::SaveAsFile(const QString& FN) const
{
    const QString temp = NewTempFileNameIn(QFileInfo(FN).absolutePath());
    QFile file(temp);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + FR.toUtf8();
    // A short write counts as failure as well as an error, and the flush brings out errors still
    // held back by buffering. FN is not touched until all three steps succeed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        // Closed before removal, because Windows does not delete a file that is still open.
        file.close();
        QFile::remove(temp);
        throw EFileError("the picture could not be written", EIO);
    }
    file.close();
    ExchangeSavedFile(temp, FN, QString());
}

bool TSVGImage::Copy() const
{
    TClipboard& clip = TAppContext::Current().Clipboard();
    // Returning before Empty leaves the present clipboard contents alone when it cannot be opened.
    if (!clip.Open())
        return false;
    clip.Empty();
    clip.SetData(QStringLiteral("text/plain"), FR.toUtf8(), false);
    clip.Close();
    return true;
}
