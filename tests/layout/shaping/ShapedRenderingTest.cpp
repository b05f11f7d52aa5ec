/*
 * Paints one line per script into an image and compares the picture with a stored one. For each
 * line a format is built, a shaping machine is set to it, optional kashida stretching is added,
 * and the machine prints through a device context in 1/100 mm. Left-to-right lines start at a
 * fixed left edge, right-to-left ones are placed by their measured width.
 */
#include "ShapingSupport.h"

#include "../GoldenImages.h"
#include "../LineDump.h"
#include "core/numbers/Units.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "support/TestSupport.h"

#include <QImage>
#include <cmath>

#include <gtest/gtest.h>

// Smoke tests of shaped text painted at print resolution, compared with
// stored images.

namespace {

constexpr int32_t Dpi = 300;

struct TLine {
    const char* family;
    QString text;
    bool rtl;
    double kashidaShare;  // of a kashida width at the line's one kashida point
};

QImage Render(TShapingContext& context, const std::vector<TLine>& lines)
{
    // The image is 90 mm wide and 12 mm high per line. Four lines at 300 dpi give 1063 by 567
    // pixels, so adding a line changes the size the stored image must have.
    const QSize size(int(std::lround(90 / 25.4 * Dpi)), int(std::lround(12.0 * lines.size() / 25.4 * Dpi)));
    TImageTarget image(size, Dpi);
    auto dc = context.DeviceContext(image);
    // Baselines in 1/100 mm: the first at 9 mm, then one every 12 mm, matching the height reserved
    // per line.
    int32_t y = 900;
    for (const TLine& line : lines) {
        TSchrift format = TShapingContext::Format(line.family, 200);
        if (line.rtl)
            format.SetFontStyle(TSchrift::fsRTL, true);
        TFMUsp10OT m;
        m.SetSchrift(format, line.rtl, 0, true);
        TOpenTypeString text;
        text.Append(line.text);
        if (line.kashidaShare > 0)
            m.SetJust(0, line.kashidaShare * LuToFine(m.GetMinKashidaWidth()), 0);
        // The width comes in fine units and is converted before it is taken from 8500, the right
        // edge at 85 mm. Left-to-right text starts at 3 mm.
        m.Print(*dc, QPoint(line.rtl ? 8500 - FineToLu(m.TextBreite(text, 0)) : 300, y), nullptr, text);
        y += 1200;
    }
    return image.Image();
}

}  // namespace

TEST(ShapedRendering, ScriptsAtPrintResolution)
{
    StartGui();
    TShapingContext context;
    const std::vector<TLine> lines{
        {"Noto Serif", "first office affluent AVA", false, 0},
        {"Noto Sans Arabic", QString::fromUtf16(u"\u0628\u0645 \u0628\u0633\u0645 \u0627\u0644\u0644\u0647"), true, 8},
        {"Ezra SIL", QString::fromUtf16(u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA \u05D1\u05B8\u05BC\u05E8\u05B8\u05D0"),
         true, 0},
        {"Noto Sans Devanagari", QString::fromUtf16(u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0939\u093F\u0928\u094D\u0926\u0940"),
         false, 0},
    };
    CompareWithGolden(Render(context, lines), "shaped-scripts");
}
