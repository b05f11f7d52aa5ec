/*
 * Each primitive is recorded twice, as the item itself and as one line of text. The drawing
 * methods append to both lists together, so the entries at one index describe the same primitive,
 * and Clear empties both at once. The helpers above the class code turn colours, points,
 * rectangles and enumerators into fixed spellings, so that a log can be compared as plain text.
 */
#include "platform/draw/TRecordingTarget.h"

namespace {

QString Color(TColorRef color)
{
    // The lowest byte is written first: the value 0x123456 reads #563412.
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Point(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Right and bottom are exclusive: a rectangle reads left,top-right,bottom.
QString Rect(const QRect& r)
{
    // QRect::right() is left + width - 1, so the edge is worked out from the width: left 0 and
    // width 100 give 100.
    return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height());
}

template <class T>
QString Joined(const std::vector<T>& values)
{
    // No blank follows the comma, so a list stays one word of the log line; an empty list gives an
    // empty string.
    QStringList parts;
    for (const T value : values)
        parts << QString::number(value);
    return parts.join(',');
}

const char* PenName(TPenKind kind)
{
    switch (kind) {
    case TPenKind::Solid: return "solid";
    case TPenKind::Dash: return "dash";
    case TPenKind::Dot: return "dot";
    case TPenKind::DashDot: return "dashdot";
    case TPenKind::DashDotDot: return "dashdotdot";
    case TPenKind::Null: return "null";
    }
    // Reached only by a value outside the enumeration. Without a default label the compiler can
    // warn about an enumerator that has no case.
    return "?";
}

const char* ClipName(TClipOperation operation)
{
    switch (operation) {
    case TClipOperation::None: return "none";
    case TClipOperation::Set: return "set";
    case TClipOperation::Intersect: return "intersect";
    case TClipOperation::Restore: return "restore";
    }
    return "?";
}

}  // namespace

TRecordingTarget::TRecordingTarget(int32_t dpiX, int32_t dpiY)
    : FDpiX(dpiX), FDpiY(dpiY)
{
}

void TRecordingTarget::DrawText(const TTextRun& run)
{
    FItems.emplace_back(run);
    const QString font = QStringLiteral("font=\"%1\" color=%2 at %3")
                             .arg(run.Font.ToString(), Color(run.Color), Point(run.Origin));
    // A run with glyphs but no text shows its glyph ids and each advance; any other run shows its
    // text and only the sum, so advances of 250 and 260 read w=510.
    QString line;
    if (run.Text.isEmpty() && !run.Glyphs.empty())
        line = QStringLiteral("glyphs %1 %2 dx=%3").arg(Joined(run.Glyphs), font, Joined(run.Advances));
    else {
        int32_t width = 0;
        for (const int32_t advance : run.Advances)
            width += advance;
        line = QStringLiteral("text \"%1\" %2 w=%3").arg(run.Text, font).arg(width);
    }
    if (run.Opaque)
        line += QStringLiteral(" opaque ") + Color(run.BackColor);
    FLog << line;
}

void TRecordingTarget::DrawPicture(const TPictureRun& picture)
{
    FItems.emplace_back(picture);
    // Only the size of the image is logged, not its pixels; a null image reads 0x0.
    FLog << QStringLiteral("picture %1 %2 image=%3x%4")
                .arg(picture.Kind, Rect(picture.Logical))
                .arg(picture.Image.width())
                .arg(picture.Image.height());
}

void TRecordingTarget::Fill(const TFill& fill)
{
    FItems.emplace_back(fill);
    FLog << QStringLiteral("fill %1 %2").arg(Rect(fill.Logical), Color(fill.Color));
}

void TRecordingTarget::DrawLines(const TLines& lines)
{
    FItems.emplace_back(lines);
    QStringList points;
    for (const QPoint p : lines.Logical)
        points << Point(p);
    FLog << QStringLiteral("lines %1 w%2 %3 %4")
                .arg(QLatin1String(PenName(lines.Pen.Kind)))
                .arg(lines.Pen.Width)
                .arg(Color(lines.Pen.Color), points.join(' '));
}

void TRecordingTarget::Clip(const TClipChange& clip)
{
    FItems.emplace_back(clip);
    QString line = QStringLiteral("clip ") + QLatin1String(ClipName(clip.Operation));
    // Only these two operations log a rectangle; the stored item keeps the whole change in every
    // case.
    if (clip.Operation == TClipOperation::Set || clip.Operation == TClipOperation::Intersect)
        line += ' ' + Rect(clip.Logical);
    FLog << line;
}

void TRecordingTarget::Clear()
{
    // Both lists go together, or their indexes would no longer agree. The resolution stays.
    FItems.clear();
    FLog.clear();
}
