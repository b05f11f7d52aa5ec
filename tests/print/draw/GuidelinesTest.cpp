/*
 * Checks which strokes the page guidelines produce for each Use value, mirrored and unmirrored.
 * The first two tests draw straight onto a recording target through one helper and compare the
 * strokes as text, in drawing order. The last goes through a whole page draw and only counts
 * strokes.
 */
#include "print/draw/Guidelines.h"

#include "DrawHarness.h"
#include "core/formatpart/TFormatGuidelines.h"
#include "document/format/TDateiFormat.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString> Guidelines(int32_t Use, int32_t Mirror)
{
    TDocumentTest test;
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, test.Test().Context().Global<TFontStore>());
    // The order is top, height, left, width: the lower edge is 200 + 2500 = 2700, the right edge
    // 150 + 1800 = 1950.
    const TFormatGuidelines g{200, 2500, 150, 1800, Use};
    DrawGuidelines(dc, g, Mirror, 2100, 2970);
    return DrawnStrokes(target);
}

}  // namespace

// The rectangle (150, 200)-(1950, 2700) tmm.
TEST(Guidelines, CropMarksStandOutsideTheCornersAndMirror)
{
    // Strokes are in tenths of the format's unit, so left edge 150 appears as 1500. Each mark is
    // 500 long and stops 200 short of its corner: 800 to 1300 before 1500.
    const std::vector<QString> plain{
        "800,2000 1300,2000 w20 solid",   "19700,2000 20200,2000 w20 solid",
        "800,27000 1300,27000 w20 solid", "19700,27000 20200,27000 w20 solid",
        "1500,1300 1500,1800 w20 solid",  "1500,27200 1500,27700 w20 solid",
        "19500,1300 19500,1800 w20 solid", "19500,27200 19500,27700 w20 solid",
    };
    EXPECT_EQ(Guidelines(1, 0), plain);
    // Mirroring turns x into 21000 - x, so 800 becomes 20200. The side margins are equal, so only
    // stroke order and direction differ from the plain list.
    const std::vector<QString> mirrored{
        "20200,2000 19700,2000 w20 solid", "1300,2000 800,2000 w20 solid",
        "20200,27000 19700,27000 w20 solid", "1300,27000 800,27000 w20 solid",
        "19500,1300 19500,1800 w20 solid", "19500,27200 19500,27700 w20 solid",
        "1500,1300 1500,1800 w20 solid",   "1500,27200 1500,27700 w20 solid",
    };
    EXPECT_EQ(Guidelines(1, 21000), mirrored);
}

TEST(Guidelines, LinesRunDottedAcrossTheWholePageAndMirror)
{
    EXPECT_EQ(Guidelines(2, 0), (std::vector<QString>{
                                    "0,2000 21000,2000 w1 dot",
                                    "0,27000 21000,27000 w1 dot",
                                    "1500,0 1500,29700 w1 dot",
                                    "19500,0 19500,29700 w1 dot",
                                }));
    EXPECT_EQ(Guidelines(2, 21000), (std::vector<QString>{
                                        "21000,2000 0,2000 w1 dot",
                                        "21000,27000 0,27000 w1 dot",
                                        "19500,0 19500,29700 w1 dot",
                                        "1500,0 1500,29700 w1 dot",
                                    }));
    // Use selects one style by exact value; 3 does not combine 1 and 2.
    for (const int32_t use : {0, 3})
        EXPECT_TRUE(Guidelines(use, 0).empty()) << use;
}

TEST(Guidelines, ThePageDrawsTheFormatsGuidelines)
{
    TDrawPage page(LetterParagraphs(1, 4));
    page.Format().Guidelines = {200, 2500, 150, 1800, 2};
    EXPECT_EQ(DrawnStrokes(page.Draw(Ansicht::Printer)).size(), 4u);
    page.Format().Guidelines.Use = 0;
    EXPECT_TRUE(DrawnStrokes(page.Draw(Ansicht::Printer)).empty());
}
