/*
 * Checks two rules for the colour text is drawn in: one for ordinary text, which depends on the
 * view, and one for hidden commands, mixed from the window's text colour and the HiddenText
 * preference. Both use the system palette, which the tests replace through UseWindowText so that
 * the result doesn't depend on the desktop. Colour values keep red in the lowest byte.
 */
#include "core/format/TSchrift.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TSystemPalette.h"
#include "layout/fonts/TextColors.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

TSchrift Coloured(int32_t color)
{
    TSchrift s;
    s.Color = color;
    return s;
}

// Captures color by value, since the stored function is called after this one has returned.
void UseWindowText(QColor color)
{
    SystemColors().Palette = [color] {
        QPalette p;
        p.setColor(QPalette::Active, QPalette::WindowText, color);
        return p;
    };
}

}  // namespace

TEST(TextColors, ScreenTextColor)
{
    TTestContext context;
    UseWindowText(QColor(0x20, 0x30, 0x40));
    const TColorRef windowText = 0x403020;
    const int32_t undefined = int32_t(0x80000001);
    // On screen, text is darkened only if all three channels exceed 208: 0xD1E0F0 changes,
    // 0xD0FFFF doesn't. Printing leaves white alone and makes an undefined colour black.
    struct {
        const char* name;
        int32_t color;
        int32_t mode;
        TColorRef want;
    } cases[] = {
        {"white on screen", 0xFFFFFF, Ansicht::Edit, 0xD0D0D0},
        {"near white on screen", 0xD1E0F0, Ansicht::MadeUp, 0xD0D0D0},
        {"one channel at 208 is kept", 0xD0FFFF, Ansicht::Edit, 0xD0FFFF},
        {"black on screen", 0, Ansicht::Edit, windowText},
        {"undefined on screen", undefined, Ansicht::Edit, windowText},
        {"red on screen", 0x0000FF, Ansicht::Edit, 0x0000FF},
        {"undefined printing", undefined, Ansicht::Printer, 0},
        {"undefined in the preview", undefined, Ansicht::Preview, 0},
        {"white printing", 0xFFFFFF, Ansicht::Printer, 0xFFFFFF},
        {"black printing", 0, Ansicht::Printer, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenTextColor(Coloured(c.color), c.mode), c.want);
    }
}

TEST(TextColors, HiddenCommandColorWrapsEachChannel)
{
    TTestContext context;
    EXPECT_EQ(context.Context().Global<TLayoutPreferences>().HiddenText, 11765394u);  // 146, 134, 179
    // 384 is 3 × 128 and 765 is 3 × 255. Halving drops the fraction towards zero, and the result
    // keeps only its low byte: -73 + 256 = 183.
    struct {
        const char* name;
        QColor windowText;
        TColorRef want;
    } cases[] = {
        // (0 - 146) / 2 = -73 -> 183; (0 - 134) / 2 = -67 -> 189; (0 - 179) / 2 = -89 -> 167
        {"black", QColor(0, 0, 0), 183u | 189u << 8 | 167u << 16},
        // (384 - 146) / 2 = 119; (384 - 134) / 2 = 125; (384 - 179) / 2 = 102
        {"grey", QColor(128, 128, 128), 119u | 125u << 8 | 102u << 16},
        // (765 - 146) / 2 = 309 -> 53; 315 -> 59; 293 -> 37
        {"white", QColor(255, 255, 255), 53u | 59u << 8 | 37u << 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseWindowText(c.windowText);
        EXPECT_EQ(HiddenCommandColor(), c.want);
    }
}
