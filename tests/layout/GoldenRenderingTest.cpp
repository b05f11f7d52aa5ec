/*
 * Paints sample lines, underlines and a margin column on an image in memory and passes the result
 * to CompareWithGolden. Most tests set up a TLayoutFixture with its font and paragraph values,
 * then let Render lay it out on an image target. The underline sampler draws straight on a device
 * context instead, so it has to set up the fonts and the unit mapping itself.
 */
#include "GoldenImages.h"
#include "LineDump.h"

#include "core/format/TMargin.h"
#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/fonts/Underline.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

// Smoke tests of real painting: a few lines rendered on an off-screen image
// and compared with stored images. Antialiasing and rasteriser versions
// move edges a little, so a pixel counts as different only beyond a
// channel tolerance, and a few of those are allowed. LECTIORA_UPDATE_GOLDENS
// set writes the images instead.

namespace {

constexpr int32_t Dpi = 120;

QSize PixelsOfMm(int32_t w, int32_t h)
{
    // At 120 dpi, 100 mm by 20 mm becomes 472 by 94 pixels, rounded from 472.44 and 94.49.
    return QSize(int(std::lround(w / 25.4 * Dpi)), int(std::lround(h / 25.4 * Dpi)));
}

QImage Render(TLayoutFixture& f, TDumpSettings s, QSize size)
{
    StartGui();
    TImageTarget image(size, Dpi);
    // The settings came by value, so the pointer to this local image does not outlast the call in
    // the caller's copy. The lines that Lines returns are dropped, since only the painting
    // matters.
    s.Target = &image;
    s.Dpi = Dpi;
    f.Lines(s);
    return image.Image();
}

QByteArray Utf8(const std::u32string& s)
{
    return QString::fromUcs4(s.data(), qsizetype(s.size())).toUtf8();
}

QByteArray Area(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

}  // namespace

TEST(GoldenRendering, Latin)
{
    TSchrift italic = TSchrift::UndefinedInstance();
    italic.SetFontStyle(TSchrift::fsItalic, true);
    TSchrift underlined = TSchrift::UndefinedInstance();
    underlined.Underline = 13;
    TLayoutFixture f("Lorem ipsum " + Area(italic, "dolor sit amet,") + " consectetur " +
                     Area(underlined, "adipiscing elit") + ", sed do eiusmod tempor incididunt ut labore.\r\n");
    f.UseFont("Liberation Serif", 120);
    f.Para().Left = 50;
    f.Para().Right = 950;
    f.Para().Zeile = -160;
    f.Para().Align = 'B';
    TDumpSettings s;
    s.Modus = 1;
    s.Flags = PrintFlags::Position;
    CompareWithGolden(Render(f, s, PixelsOfMm(100, 20)), "latin");
}

TEST(GoldenRendering, HebrewWithPoints)
{
    TSchrift rtl = TSchrift::UndefinedInstance();
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    // Letters carry up to two combining marks each, and the parentheses have to be mirrored in
    // right-to-left text.
    TLayoutFixture f(Area(rtl, Utf8(U"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD (\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA) \u05D3\u05B9\u05BC")) + "\r\n");
    f.UseFont("DejaVu Sans", 200);
    f.Para().Right = 800;
    f.Para().Zeile = -280;
    f.Para().Align = 'R';
    TDumpSettings s;
    s.Modus = 2;
    s.Flags = PrintFlags::Position;
    CompareWithGolden(Render(f, s, PixelsOfMm(85, 15)), "hebrew-points");
}

TEST(GoldenRendering, UnderlineSampler)
{
    StartGui();
    // No TLayoutFixture is made here to choose the test fonts, so the variable is set before the
    // font store is asked for.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    TTestContext test;
    TImageTarget image(PixelsOfMm(60, 90), Dpi);
    TDeviceContext dc(image, test.Context().Global<TFontStore>());
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    // 32766 units become 1548 pixels at 120 dpi, which makes one unit a hundredth of a millimetre.
    dc.SetViewportExt(int32_t(std::lround(Dpi * 32766 / 25.4 / 100)), int32_t(std::lround(Dpi * 32766 / 25.4 / 100)));
    // The vertical value runs from 300 to 8490 in steps of 390, so all 22 kinds fit in the 9000
    // units of a 90 mm high image.
    for (int32_t kind = 0; kind <= 21; ++kind)
        DrawUnderline(dc, 500, 5500, 300 + kind * 390, 0, 400, kind, kind % 3 == 0 ? 0x0000C0 : 0);
    CompareWithGolden(image.Image(), "underlines");
}

TEST(GoldenRendering, MarginColumn)
{
    TMargin note;
    note.Undefine();
    QByteArray params;
    note.ToString(nullptr, nullptr, 0, params);
    QByteArray text;
    for (int n = 1; n <= 11; ++n)
        text += "Line of the main text" + (n == 5 ? "{O" + params + "\\a note\\O}" : QByteArray()) + "\r\n";
    TLayoutFixture f(text);
    f.UseFont("Liberation Sans", 100);
    f.Para().Left = 100;
    f.Para().Right = 500;
    TAbsatzTeil& column = f.Margin(2);
    // VonRand lies beyond the main text's right edge of 500, while the column's own Left and Right
    // span 0 to 150, the same as its Breite.
    column.VonRand = 520;
    column.Breite = 150;
    column.Left = 0;
    column.Right = 150;
    column.Align = 'L';
    column.Zeile = -120;
    column.AbstVor = 0;
    column.Schrift = DefaultSchrift;
    column.Schrift.Size = 80;
    f.DocumentFormat().LineNumbers.Outer.Art = TLineNumbers::lnPage;
    f.DocumentFormat().LineNumbers.Outer.WieOft = "05";
    f.DocumentFormat().LineNumbers.Outer.Shift = 2;
    TDumpSettings s;
    s.Modus = 2;
    s.Flags = PrintFlags::Position;
    // Without this a layout with engine 0 would take the bare format and miss the line number
    // settings made above.
    s.WithDocumentFormat = true;
    s.CountLines = true;
    CompareWithGolden(Render(f, s, PixelsOfMm(70, 50)), "margin-column");
}
