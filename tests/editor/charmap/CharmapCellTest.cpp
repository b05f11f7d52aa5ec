/*
 * Checks the text a character map cell shows and the drawing it produces. CellText is tested on
 * its own; the drawing goes through a device context onto a recording target, whose log lines are
 * then searched for the text run and the background fill. The drawing test sets up a test context
 * before the first draw, because the font store is taken from the current application context.
 */
#include "editor/charmap/CharmapCell.h"

#include "core/numbers/Colors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TTestContext.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The log of one cell drawn at 96 dpi.
QStringList DrawnCell(char32_t c, TCellLook look)
{
    TRecordingTarget target(96, 96);
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    look.Font.FaceName = "DejaVu Sans";
    DrawCharCell(dc, QRect(0, 0, 24, 24), c, look);
    return target.Log();
}

// Returns the first text or glyph run of the log. If nothing was drawn the result is empty, so the
// prefix checks of the callers fail instead of reading a missing line.
QString TextLine(const QStringList& log)
{
    for (const QString& line : log)
        if (line.startsWith("text ") || line.startsWith("glyphs "))
            return line;
    return {};
}

}  // namespace

TEST(CharmapCell, TextOfTheC1Cells)
{
    // 0x80 and 0x9F show their Windows-1252 characters, while 0x85 shows the newline symbol
    // U+2424. 0xFF is already outside the C1 range and stands for itself.
    struct {
        char32_t c;
        QString text;
    } cases[] = {
        {0x80, QString::fromUtf8("€")}, {0x85, QString(QChar(0x2424))}, {0x9F, QString::fromUtf8("Ÿ")},
        {0xFF, QString::fromUtf8("ÿ")}, {0x41, "A"}, {0x1F600, QString::fromUcs4(U"\U0001F600", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellText(c.c), c.text) << uint32_t(c.c);
}

TEST(CharmapCell, DrawnThroughTheDeviceContext)
{
    TTestContext t;
    TCellLook look;
    look.FontHeight = 24;
    look.ItemHeight = 24;
    look.Background = MakeColorRef(0xFF, 0xFF, 0xFF);
    const QString euro = TextLine(DrawnCell(0x80, look));
    EXPECT_TRUE(euro.startsWith(QString::fromUtf8("text \"€\""))) << euro.toStdString();
    EXPECT_TRUE(euro.contains("h-18")) << euro.toStdString();  // 24 pixels at 96 dpi: 18 points
    // Centred on the cell, the baseline a quarter of the cell above its bottom.
    const QRegularExpressionMatch at = QRegularExpression(" at (\\d+),(\\d+) w=(\\d+)").match(euro);
    ASSERT_TRUE(at.hasMatch()) << euro.toStdString();
    // Left edge plus half the width must hit the middle of the 24 pixel cell: a run 14 wide has to
    // start near 5. The tolerance of 1 absorbs rounding to whole pixels.
    EXPECT_NEAR(at.captured(1).toInt() + at.captured(3).toInt() / 2.0, 12, 1);
    // 24 - 24 / 4 = 18.
    EXPECT_EQ(at.captured(2).toInt(), 18);
    EXPECT_TRUE(TextLine(DrawnCell(0x85, look)).startsWith(QString("text \"") + QChar(0x2424)));

    const QString white = QStringLiteral("fill 0,0-24,24 #FFFFFF");
    EXPECT_TRUE(DrawnCell('A', look).contains(white));
    look.HasGlyph = false;
    const TColor c = ColorContrast(0xFFFFFF, 70);
    // The low byte of the colour is red, so the bytes are written from low to high to give
    // #RRGGBB. toUpper also changes the word "fill", which is then put back to match the log.
    const QString contrasted = QStringLiteral("fill 0,0-24,24 #%1%2%3")
                                   .arg(c & 0xFF, 2, 16, QChar('0'))
                                   .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                                   .arg((c >> 16) & 0xFF, 2, 16, QChar('0'))
                                   .toUpper()
                                   .replace("FILL", "fill");
    // If the contrast colour were white as well, the next check would pass on the ordinary
    // background and prove nothing.
    EXPECT_NE(c & 0xFFFFFF, 0xFFFFFF);
    EXPECT_TRUE(DrawnCell('A', look).contains(contrasted));
}
