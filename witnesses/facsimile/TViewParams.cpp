/*
 * Converts a picture's view state to and from its one-line text. Apply splits the text at the bars
 * and overwrites just the members whose keys occur, so what the text omits keeps its earlier
 * value, apart from the guide lines. The two number readers accept a valid beginning and fall back
 * to 0, so malformed values raise no error.
 */
#include "witnesses/facsimile/TViewParams.h"

#include "witnesses/facsimile/FacsimileZoom.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Optional "-" and digits up to the first other character; 0 when none.
int32_t ViewParamsInteger(QStringView text)
{
    // Eleven characters hold the longest int32_t, "-2147483648"; longer values are clamped, so
    // 99999999999 becomes 2147483647. A lone "-" gives 0.
    qsizetype end = text.startsWith(u'-') ? 1 : 0;
    while (end < text.size() && text[end].isDigit() && end < 11)
        ++end;
    bool ok = false;
    const int64_t value = text.left(end).toLongLong(&ok);
    return ok ? int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)) : 0;
}

// At most the first 15 characters, the longest prefix that reads as a
// number with "."; 0 when none does.
double ViewParamsNumber(QStringView text)
{
    text = text.left(15);
    for (qsizetype n = text.size(); n > 0; --n) {
        bool ok = false;
        const double value = text.left(n).toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
    }
    return 0;
}

QString ViewParamsDecimal(double value)
{
    return QString::number(value, 'f', 5);
}

}  // namespace

bool SamePhysicalWidth(double a, double b)
{
    // Half a unit of the fifth decimal.
    return std::abs(a - b) < 0.5e-5;
}

int32_t RoundFacsimile(double value)
{
    // Relies on the default rounding mode: 2.5 gives 2, 3.5 gives 4. The value must fit int32_t.
    return int32_t(std::nearbyint(value));
}

void TViewParams::Apply(const QString& text)
{
    // Text writes DH and DV only for visible lines, so a missing key has to mean hidden.
    HLineVisible = false;
    VLineVisible = false;
    for (const QString& field : text.split(QLatin1Char('|'))) {
        const QStringView f(field);
        if (f.startsWith(u"PL"))
            Left = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"PT"))
            Top = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"PW"))
            Width = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"PH"))
            Height = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"PI"))
            InvertColors = ViewParamsInteger(f.mid(2)) > 0;
        else if (f.startsWith(u"SH"))
            ScrollH = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"SV"))
            ScrollV = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"DH")) {
            // The key alone shows the line; without a readable number it stands at 0.
            HLineTop = ViewParamsInteger(f.mid(2));
            HLineVisible = true;
        } else if (f.startsWith(u"DV")) {
            VLineLeft = ViewParamsInteger(f.mid(2));
            VLineVisible = true;
        } else if (f.startsWith(u"DC"))
            LineColor = ViewParamsInteger(f.mid(2));
        else if (f.startsWith(u"Z"))
            Zoom = ClampZoom(ViewParamsNumber(f.mid(1)) / 100);
        else if (f.startsWith(u"R"))
            Rulers = f.mid(1).startsWith(u'+') || f.mid(1).startsWith(u'1');
        else if (f.startsWith(u"W"))
            PhysWidthTmm = ViewParamsNumber(f.mid(1));
    }
}

QString TViewParams::Text() const
{
    QStringList fields;
    // Whole percent only: a zoom of 0.333 is written as Z33 and comes back as 0.33.
    fields << QStringLiteral("Z%1").arg(RoundFacsimile(Zoom * 100));
    fields << QStringLiteral("PL%1").arg(Left) << QStringLiteral("PT%1").arg(Top)
           << QStringLiteral("PW%1").arg(Width) << QStringLiteral("PH%1").arg(Height);
    fields << QStringLiteral("PI%1").arg(InvertColors ? 1 : 0);
    fields << QStringLiteral("SH%1").arg(ScrollH) << QStringLiteral("SV%1").arg(ScrollV);
    if (HLineVisible)
        fields << QStringLiteral("DH%1").arg(HLineTop);
    if (VLineVisible)
        fields << QStringLiteral("DV%1").arg(VLineLeft);
    fields << QStringLiteral("DC%1").arg(LineColor);
    fields << (Rulers ? QStringLiteral("R+") : QStringLiteral("R-"));
    // A width equal to the file's own is left out, so reading the text back does not override the
    // derived one.
    if (!SamePhysicalWidth(PhysWidthTmm, PhysWidthTmmOrg))
        fields << QStringLiteral("W") + ViewParamsDecimal(PhysWidthTmm);
    return fields.join(QLatin1Char('|'));
}
