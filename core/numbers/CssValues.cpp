#include "core/numbers/CssValues.h"

#include "core/format/FormatAlgebra.h"
#include "core/numbers/NumberParsing.h"
#include "core/numbers/Units.h"
#include "core/text/ValueRoutines.h"

#include <cstdlib>

namespace {

using FormatAlgebra::NotSetInt;

// Units' TmmFloatToDeciPt keeps the low 32 bits, as the layout's arithmetic
// does; a length read from an imported file saturates instead, so that an
// absurd length becomes the largest one and not an arbitrary one.
int32_t SaturatedTmmFloatToDeciPt(double x)
{
    return RoundToInt(x * 720 / 254);
}

// v / 10 with at most one decimal, without a trailing ".0".
QByteArray TenthsText(int32_t v)
{
    const int64_t magnitude = std::llabs(int64_t(v));
    QByteArray text = v < 0 ? "-" : "";
    text += QByteArray::number(qlonglong(magnitude / 10));
    if (magnitude % 10 != 0)
        text += '.' + QByteArray::number(qlonglong(magnitude % 10));
    return text;
}

int32_t LengthInUnit(double x, const QString& unit, int32_t ref)
{
    if (unit == u"pt")
        return RoundToInt(x * 10);
    if (unit == u"mm")
        return SaturatedTmmFloatToDeciPt(x * 10);
    if (unit == u"cm")
        return SaturatedTmmFloatToDeciPt(x * 100);
    if (unit == u"in")
        return SaturatedTmmFloatToDeciPt(x * 254);
    if (unit == u"pc")
        return RoundToInt(x * 120);
    if (unit == u"em")
        return RoundToInt(x * 100);
    if (unit == u"ex")
        return RoundToInt(x * 50);
    if (unit == u"px")
        return RoundToInt(x * 30 / 4);
    if (ref == NotSetInt)
        return ref;
    if (unit == u"%")
        return RoundToInt(ref * x / 100);
    return RoundToInt(ref * x);  // a bare factor
}

}  // namespace

bool NextCssDeclaration(QString& style, QString& name, QString& value)
{
    qsizetype start = 0;
    while (start < style.size() && style[start].isSpace())
        ++start;
    const qsizetype semicolon = style.indexOf(u';', start);
    const qsizetype end = semicolon < 0 ? style.size() : semicolon;
    const QString declaration = style.mid(start, end - start);
    style = semicolon < 0 ? QString() : style.mid(semicolon + 1);
    const qsizetype colon = declaration.indexOf(u':');
    name = declaration.left(colon).trimmed();
    value = colon < 0 ? QString() : declaration.mid(colon + 1).trimmed();
    return !name.isEmpty() && !value.isEmpty();
}

QByteArray CssDeclaration(const QByteArray& name, const QByteArray& value)
{
    return name + ':' + value.trimmed() + ';';
}

QByteArray DeciPtToCss(int32_t v)
{
    return v == NotSetInt ? QByteArray() : TenthsText(v) + "pt";
}

QByteArray TmmToCss(int32_t v)
{
    return v == NotSetInt ? QByteArray() : TenthsText(v) + "mm";
}

int32_t CssLengthToDeciPt(const QString& text, int32_t ref, const QString& defaultUnit)
{
    const QByteArray bytes = text.trimmed().toUtf8();
    if (bytes.isEmpty())
        return ref;
    double x = 0;
    int32_t failPos = 0;
    if (TryTextToFloat(bytes.constData(), int32_t(bytes.size()), x, failPos))
        return LengthInUnit(x, defaultUnit, ref);
    if (failPos == 0)
        return ref;
    // The number reader never takes a lone "e" as an exponent, so "2em" and
    // "2ex" already fail before their unit.
    const int32_t unitStart = failPos;
    if (!TryTextToFloat(bytes.constData(), unitStart, x, failPos))
        return ref;
    return LengthInUnit(x, QString::fromUtf8(bytes.mid(unitStart)), ref);
}

int32_t CssLengthToTmm(const QString& text, int32_t ref, const QString& defaultUnit)
{
    return DeciPtToTmm(CssLengthToDeciPt(text, TmmToDeciPt(ref), defaultUnit));
}
