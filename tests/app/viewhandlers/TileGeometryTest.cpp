/*
 * Checks the rectangles worked out for tiled windows and for rows of icons, without opening a
 * window. Each result is turned into text and compared with a written layout, so the order of the
 * rectangles counts as well as their place and size.
 */
#include "app/viewhandlers/TileGeometry.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Writes left, top, width and height, as in "150,0 150x200". An empty list gives an empty text,
// which the case "none" relies on.
QString Dump(const std::vector<QRect>& rects)
{
    QStringList parts;
    for (const QRect& r : rects)
        parts << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(QStringLiteral(" | "));
}

}  // namespace

TEST(TileGeometry, WindowsFillTheAreaInTheTileMode)
{
    // A height of 200 does not divide by three: the rows of the five-window case start at 0, 66
    // and 133 and are 66, 67 and 67 high, so no pixel is left over.
    const QRect area(0, 0, 300, 200);
    struct {
        const char* name;
        int32_t count;
        TTileMode mode;
        const char* want;
    } cases[] = {
        {"one window takes all", 1, TTileMode::Vertical, "0,0 300x200"},
        {"vertical: side by side", 2, TTileMode::Vertical, "0,0 150x200 | 150,0 150x200"},
        {"horizontal: one above the other", 2, TTileMode::Horizontal, "0,0 300x100 | 0,100 300x100"},
        {"three columns, rounding in the last", 3, TTileMode::Vertical, "0,0 100x200 | 100,0 100x200 | 200,0 100x200"},
        {"four: a grid", 4, TTileMode::Vertical, "0,0 150x100 | 0,100 150x100 | 150,0 150x100 | 150,100 150x100"},
        {"five vertically: the later column holds one more", 5, TTileMode::Vertical,
         "0,0 100x200 | 100,0 100x100 | 100,100 100x100 | 200,0 100x100 | 200,100 100x100"},
        {"five horizontally: the later row holds one more", 5, TTileMode::Horizontal,
         "0,0 300x66 | 0,66 150x67 | 150,66 150x67 | 0,133 150x67 | 150,133 150x67"},
        {"none", 0, TTileMode::Vertical, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(TileRects(c.count, area, c.mode)), QString::fromLatin1(c.want));
    }
}

TEST(TileGeometry, IconsRowUpFromTheBottomAndWrap)
{
    // Two icons take 240 of the 300 pixels; a third would end at 360, so it starts a new row 20
    // pixels higher, at 160.
    const std::vector<QSize> icons(3, QSize(120, 20));
    EXPECT_EQ(Dump(IconRects(icons, QRect(0, 0, 300, 200))), QStringLiteral("0,180 120x20 | 120,180 120x20 | 0,160 120x20"));
    EXPECT_EQ(Dump(IconRects({QSize(400, 20)}, QRect(0, 0, 300, 200))), QStringLiteral("0,180 400x20"))
        << "an icon wider than the area still gets the first place of its row";
}
