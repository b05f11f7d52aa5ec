/*
 * Checks how colour texts become TColor values and how colours are mixed channel by channel. A
 * TColor holds red in the low byte, then green, then blue, the reverse of the order in a hash
 * text. CssToColor is tested against fixed cases and against Qt's own keyword list, the arithmetic
 * against results worked out by hand.
 */
#include "core/numbers/Colors.h"
#include "support/TestSupport.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// Differs from every colour a readable text below should give, so falling back to the default
// cannot be mistaken for success.
constexpr TColor Default = 0x123456;

TColor Bytes(uint32_t low, uint32_t second, uint32_t third)
{
    return TColor(low | second << 8 | third << 16);
}

}  // namespace

TEST(Colors, CssColors)
{
    // Each rgb channel wraps on its own: 256, 257 and -1 become 0, 1 and 255. Classic names and
    // plain numbers are already in TColor order, so $FF is red. A system colour keeps its high
    // byte.
    struct { const char* name; const char* text; TColor want; } cases[] = {
        {"hash is rrggbb", "#FF0000", 0x0000FF},
        {"hash lower case", "#00ff80", Bytes(0x00, 0xFF, 0x80)},
        {"short hash unsupported", "#F00", Default},
        {"bad hash digit", "#FF00G0", Default},
        {"hash with sign", "#+12345", Default},
        {"rgb", "rgb(255,0,128)", 255 + 128 * 65536},
        {"rgb with blanks", "rgb( 1 , 2 , 3 )", Bytes(1, 2, 3)},
        {"rgba ignores alpha", "rgba(0,0,255,0.5)", 0xFF0000},
        {"rgb modulo 256", "rgb(256,257,-1)", Bytes(0, 1, 255)},
        {"rgb unclosed", "rgb(1,2,3", Bytes(1, 2, 3)},
        {"rgb is case sensitive", "RGB(1,2,3)", Default},
        {"CSS keyword", "navy", 0x800000},
        {"keyword ignores case", "Red", 0x0000FF},
        {"classic name", "clTeal", 0x808000},
        {"classic system colour", "clBtnFace", TColor(0xFF00000Fu)},
        {"decimal value", "65280", 0x00FF00},
        {"hexadecimal value", "$FF", 0xFF},
        {"unknown", "xyz", Default},
        {"empty", "", Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CssToColor(c.text, Default), c.want);
    }
}

// Qt knows the SVG colour keywords too; every one must give the same colour.
TEST(Colors, EveryKeywordMatchesQt)
{
    int32_t checked = 0;
    for (const QString& name : QColor::colorNames()) {
        if (name == u"transparent")
            continue;
        SCOPED_TRACE(name.toStdString());
        const QColor qt(name);
        // The default -1 has its high byte set and so equals no value from Bytes; a keyword
        // missing from the table therefore fails.
        EXPECT_EQ(CssToColor(name, -1), Bytes(qt.red(), qt.green(), qt.blue()));
        ++checked;
    }
    // Without this count an empty list from Qt would let the test pass unchecked.
    EXPECT_GE(checked, 140);
}

TEST(Colors, ChannelArithmetic)
{
    const TColor black = 0, white = 0xFFFFFF;
    // The mix is made on the squares: the root of 255*255/2 is about 180.3, where a plain average
    // would give about 128.
    EXPECT_EQ(BlendColors(black, white, 50), Bytes(180, 180, 180));
    EXPECT_EQ(BlendColors(black, white, 0), black);
    EXPECT_EQ(BlendColors(black, white, 100), white);
    EXPECT_EQ(BlendColors(black, white, 300), white);  // kept within a byte
    EXPECT_EQ(SwapRedBlue(TColor(0x7F332211)), Bytes(0x33, 0x22, 0x11));
    EXPECT_EQ(ColorContrast(Bytes(10, 200, 255), 0), Bytes(128, 128, 128));
    EXPECT_EQ(ColorContrast(Bytes(10, 200, 255), 100), Bytes(10, 200, 255));
    // Contrast scales the distance from 128: 10 lies 118 below, half of that is 59, giving 69. For
    // 255 the result 191.5 is cut to 191.
    EXPECT_EQ(ColorContrast(Bytes(10, 200, 255), 50), Bytes(69, 164, 191));
    // A system colour has no channels to scale and comes back unchanged, even at contrast 0.
    EXPECT_EQ(ColorContrast(TColor(0xFF000005u), 0), TColor(0xFF000005u));
    // A channel that cannot be read counts as 0 and does not disturb the others.
    EXPECT_EQ(RgbTextToColor("1,x,3"), Bytes(1, 0, 3));
    EXPECT_EQ(RgbTextToColor(""), 0);
}
