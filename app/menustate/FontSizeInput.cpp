/*
 * Reads the text of a font size box and turns it into a number of tenths of a point, or into the
 * index of a list entry. Points does the parsing for all of them; Tenths scales and rounds its
 * result, and FromList and FromEnter then apply their own limits. EntryForTyped skips the tenths
 * and rounds to whole points instead.
 */
#include "app/menustate/FontSizeInput.h"

#include <cmath>
#include <cstdlib>

namespace FontSizeInput {

namespace {

std::optional<double> Points(const QString& text, QChar decimalPoint, int32_t maxChars)
{
    // The cut comes before the trimming, so leading blanks use up some of maxChars.
    QString read = text.left(maxChars).trimmed();
    if (read.isEmpty())
        return std::nullopt;
    if (decimalPoint != u'.') {
        if (read.contains(u'.'))
            return std::nullopt;  // not this locale's separator
        read.replace(decimalPoint, u'.');
    }
    bool ok = false;
    const double points = read.toDouble(&ok);
    if (!ok || !std::isfinite(points))
        return std::nullopt;
    return points;
}

// Halves go to the even neighbour, whatever the rounding mode in force.
double RoundHalfEven(double x)
{
    // floor makes rest lie from 0 up to 1 for negative values too. 102.5 gives 102 and 107.5 gives
    // 108; for -2.5, down is -3, which is odd, so the result is -2.
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

std::optional<int32_t> Tenths(const QString& text, QChar decimalPoint, int32_t maxChars)
{
    const std::optional<double> points = Points(text, decimalPoint, maxChars);
    if (!points)
        return std::nullopt;
    const double tenths = RoundHalfEven(*points * 10);
    if (std::fabs(tenths) > 1e9)
        return std::nullopt;  // far beyond any size, and beyond 32 bits
    return int32_t(tenths);
}

std::optional<int32_t> FromList(const QString& text, QChar decimalPoint)
{
    const std::optional<int32_t> tenths = Tenths(text, decimalPoint, ListReadChars);
    if (!tenths)
        return std::nullopt;
    // "-12" gives 120, "200" is capped from 2000 to 1600, and "2" gives 20, below ListMin, so
    // there is no value.
    const int32_t value = std::min(std::abs(*tenths), ListMax);
    if (value < ListMin)
        return std::nullopt;
    return value;
}

int32_t FromEnter(const QString& text, QChar decimalPoint)
{
    const std::optional<int32_t> tenths = Tenths(text, decimalPoint, EnterReadChars);
    // A small size passes here: "2" gives 20.
    return tenths ? std::min(std::abs(*tenths), ListMax) : 0;
}

QStringList DesignSizes(QChar decimalPoint)
{
    static const char* const sizes[] = {"3",  "4",  "5",    "6",  "7",    "7.5", "8",  "8.5", "9",  "9.5", "10",
                                        "10.5", "11", "11.5", "12", "12.5", "13", "14", "15", "16", "18", "20",
                                        "22", "24", "26", "28", "30", "36", "40", "48", "60", "72"};
    QStringList list;
    for (const char* size : sizes)
        list << QString::fromLatin1(size).replace(u'.', decimalPoint);
    return list;
}

int32_t EntryForTyped(const QString& text, const QStringList& entries, QChar decimalPoint)
{
    const std::optional<double> points = Points(text, decimalPoint, EnterReadChars);
    if (!points)
        return -1;
    // The match is on leading characters, not on value, so the order of the entries decides. In
    // the design list "10.5" rounds to "10" and finds index 10, and "1" finds the same entry
    // because "10" is the first to begin with it.
    const QString whole = QString::number(int64_t(RoundHalfEven(*points)));
    for (int32_t i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(whole))
            return i;
    return -1;
}

}  // namespace FontSizeInput
