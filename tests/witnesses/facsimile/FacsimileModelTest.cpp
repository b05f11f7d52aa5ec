/*
 * Checks the viewer rules that work on plain values: names and addresses, the text form of the
 * view settings, the list of recent pictures, zoom arithmetic, and ruler ticks and distances.
 * Several tests run a table of inputs through one function, with SCOPED_TRACE naming the row that
 * fails. The view-text tests go both ways, applying a text and writing it back, so a setting has
 * to survive the round trip. Lengths count in tenths of a millimetre, and zoom is a factor where
 * 1.0 means 100 %.
 */
#include "witnesses/facsimile/FacsimileZoom.h"
#include "witnesses/facsimile/PictureFiles.h"
#include "witnesses/facsimile/RulerScale.h"
#include "witnesses/facsimile/TRecentPictures.h"
#include "witnesses/facsimile/TViewParams.h"

#include "core/files/TQRXIniFile.h"
#include "support/KeptApplication.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cmath>

namespace {

// Switches the C and Qt locales to German for one scope, where installed.
class TFacsimileGermanLocale {
public:
    // The old default is copied in the initialiser list, before the body replaces it. Taken any
    // later, it would already be German and the destructor would restore the wrong locale.
    TFacsimileGermanLocale() : FOld(QLocale())
    {
        // setlocale returns null and changes nothing where the system lacks this locale, so FOk
        // tells whether the C side switched. The Qt side switches either way.
        FOk = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~TFacsimileGermanLocale()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(FOld);
    }
    bool Installed() const { return FOk; }

private:
    QLocale FOld;
    bool FOk = false;
};

}  // namespace

TEST(FacsimilePictureFiles, IsGraphicFile)
{
    KeepApplication();
    // The ending of the last path part decides, in upper or lower case. The dot in "dir.d/noext"
    // belongs to the folder, so that name has no ending.
    struct { const char* name; bool want; } cases[] = {
        {"X.PNG", true}, {"a.jpeg", true}, {"scan.tif", true}, {"p.svg", true},
        {"doc.qrx", false}, {"noext", false}, {"dir.d/noext", false}, {"C:\\scans\\F1.JPG", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsGraphicFile(QString::fromUtf8(c.name)), c.want);
    }
}

// Local paths are never fetched; documents may name http and https only.
TEST(FacsimilePictureFiles, WhichAddressesAreFetched)
{
    struct { const char* address; TAddressOrigin origin; const char* want; } cases[] = {
        {"http://example.org/a.jpg", TAddressOrigin::Document, "http://example.org/a.jpg"},
        {"HTTPS://example.org/a.jpg", TAddressOrigin::AddressBox, "HTTPS://example.org/a.jpg"},
        {"example.org/a.jpg", TAddressOrigin::AddressBox, "http://example.org/a.jpg"},
        {"scan.jpg", TAddressOrigin::Document, ""},
        {"ftp://example.org/a.jpg", TAddressOrigin::AddressBox, ""},
        {"file:///tmp/a.jpg", TAddressOrigin::AddressBox, ""},
        {"/tmp/none/x.png", TAddressOrigin::AddressBox, ""},
        {"./x.png", TAddressOrigin::AddressBox, ""},
        {"../x.png", TAddressOrigin::AddressBox, ""},
        {"~/x.png", TAddressOrigin::AddressBox, ""},
        {"C:\\x.png", TAddressOrigin::AddressBox, ""},
        {"\\\\server\\x.png", TAddressOrigin::AddressBox, ""},
        {"x", TAddressOrigin::AddressBox, ""},
        {"http://", TAddressOrigin::Document, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WebAddressToFetch(QString::fromUtf8(c.address), c.origin), QString::fromUtf8(c.want));
    }
    // The name starts after the last slash or backslash, so web addresses and Windows paths both
    // work.
    EXPECT_EQ(AddressFileName("http://h/p/F1.jpg"), "F1.jpg");
    EXPECT_EQ(AddressFileName("C:\\scans\\F2.jpg"), "F2.jpg");
}

TEST(FacsimileViewParams, ReadWriteAndApply)
{
    const QString full = "Z150|PL10|PT20|PW300|PH200|PI1|SH5|SV7|DC-16777201|R-";
    TViewParams p;
    p.Apply(full);
    EXPECT_DOUBLE_EQ(p.Zoom, 1.5);
    EXPECT_EQ(QRect(p.Left, p.Top, p.Width, p.Height), QRect(10, 20, 300, 200));
    EXPECT_TRUE(p.InvertColors);
    EXPECT_EQ(p.ScrollH, 5);
    EXPECT_EQ(p.ScrollV, 7);
    EXPECT_EQ(p.LineColor, -16777201);
    EXPECT_FALSE(p.Rulers);
    // Writing gives back the very text that was applied, in the same key order; the table below
    // relies on this to show what a partial text changed.
    EXPECT_EQ(p.Text(), full);

    const QByteArray fullText = full.toUtf8();
    // Each row is applied to a copy of p, so keys missing from the text keep their values from
    // full. A zoom without a number ends at the lower limit, Z1, and 20000 at the upper one,
    // Z10000. Other numbers are read as far as they go: "12x" gives 12, "-4.5" gives -4 and "x"
    // gives 0. DH and DV are written only while their lines show.
    struct { const char* name; const char* text; const char* want; } cases[] = {
        {"unknown key ignored", "Z200|Q9|SH3", "Z200|PL10|PT20|PW300|PH200|PI1|SH3|SV7|DC-16777201|R-"},
        {"zoom not a number", "Zabc", "Z1|PL10|PT20|PW300|PH200|PI1|SH5|SV7|DC-16777201|R-"},
        {"zoom too large", "Z20000", "Z10000|PL10|PT20|PW300|PH200|PI1|SH5|SV7|DC-16777201|R-"},
        {"lines shown", "DH12|DV-3|R1", "Z150|PL10|PT20|PW300|PH200|PI1|SH5|SV7|DH12|DV-3|DC-16777201|R+"},
        {"readable prefix", "SH12x|SV-4.5|PIx", "Z150|PL10|PT20|PW300|PH200|PI0|SH12|SV-4|DC-16777201|R-"},
        {"empty fields", "||", fullText.constData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TViewParams q = p;
        q.Apply(QString::fromUtf8(c.text));
        EXPECT_EQ(q.Text(), QString::fromUtf8(c.want));
    }
}

// "W" only when the width differs from the file's, with "." whatever the
// locale; lines hidden by every Apply unless the text shows them.
TEST(FacsimileViewParams, PhysicalWidthAndLines)
{
    // German writes a decimal comma, so a reader or writer that followed the locale would stop at
    // the point in "2033.25" or put out "2033,25000".
    TFacsimileGermanLocale german;
    TViewParams p;
    p.PhysWidthTmm = p.PhysWidthTmmOrg = 2032;
    EXPECT_EQ(p.Text().contains("|W"), false);
    p.Apply("W2033.25");
    EXPECT_DOUBLE_EQ(p.PhysWidthTmm, 2033.25);
    EXPECT_TRUE(p.Text().endsWith("|R+|W2033.25000")) << p.Text().toStdString();
    // The width a density gives, and the same width typed: no "W".
    p.PhysWidthTmmOrg = 2400 / (300 / 254.0);
    // The division above may miss 2032 by a rounding error in the last bits, so the two widths
    // have to be compared with some tolerance, not for exact equality.
    p.PhysWidthTmm = 2032;
    EXPECT_FALSE(p.Text().contains("|W")) << p.Text().toStdString();
    p.HLineVisible = p.VLineVisible = true;
    p.Apply("Z100");
    EXPECT_FALSE(p.HLineVisible);
    EXPECT_FALSE(p.Text().contains("DH"));
}

TEST(FacsimileRecentPictures, KeepsTheLast24MostRecentFirst)
{
    TTestContext test;
    TRecentPictures list;
    // With a limit of 24, thirty additions leave p29 down to p6. Moving p10 and then p29 to the
    // top gives p29, p10, p28 as the first three.
    for (int i = 0; i < 30; ++i)
        list.MoveToTop(QStringLiteral("/scans/p%1.jpg").arg(i), QStringLiteral("Z%1").arg(100 + i));
    list.MoveToTop("/scans/p10.jpg", "Z55");  // already gone: comes back first
    list.MoveToTop("/scans/p29.jpg", "Z77");
    list.MoveToTop("", "Z1");
    const QStringList addresses = list.Addresses();
    ASSERT_EQ(addresses.size(), 24);
    EXPECT_EQ(addresses[0], "/scans/p29.jpg");
    EXPECT_EQ(addresses[1], "/scans/p10.jpg");
    EXPECT_EQ(addresses[2], "/scans/p28.jpg");
    // Moving a known address replaces its entry and its parameters instead of adding a second one.
    EXPECT_EQ(addresses.count("/scans/p29.jpg"), 1);
    EXPECT_EQ(list.ParamsOf("/scans/p29.jpg"), "Z77");
    EXPECT_EQ(list.ParamsOf("/scans/p0.jpg"), "");

    // A later start reading the same settings offers the same list.
    list.Write(Settings());
    TRecentPictures again;
    again.Read(Settings());
    EXPECT_EQ(again.Addresses(), addresses);
    EXPECT_EQ(again.ParamsOf("/scans/p10.jpg"), "Z55");
    // The empty address passed to MoveToTop was ignored, so no entry with an empty name reaches
    // the settings.
    EXPECT_FALSE(Settings().SectionValueExists("GraphicFiles", ""));
}

TEST(FacsimileZoom, Rules)
{
    EXPECT_DOUBLE_EQ(ClampZoom(200.0), 100.0);
    EXPECT_DOUBLE_EQ(ClampZoom(0.005), 0.01);
    // Comparisons with NaN are false, so a plain minimum and maximum could let it through; it has
    // to end at the lower limit.
    EXPECT_DOUBLE_EQ(ClampZoom(std::nan("")), 0.01);
    double z = 1.0;
    // Four steps double the zoom. Rounding to whole percent absorbs the error of the repeated
    // multiplication.
    for (int i = 0; i < 4; ++i)
        z = ClampZoom(z * ZoomStepFactor);
    EXPECT_EQ(RoundFacsimile(z * 100), 200);
    // Text without a number means 100 % here, unlike a view text, where "Zabc" ends at 1 %.
    EXPECT_DOUBLE_EQ(ZoomFromBoxText("abc"), 1.0);
    EXPECT_DOUBLE_EQ(ZoomFromBoxText("250"), 2.5);
    // The tighter direction wins: 500 / 2000 is 0.25, while 500 / 1000 would be 0.5.
    EXPECT_DOUBLE_EQ(FitPictureZoom(500, 500, 2000, 1000), 0.25);
    // Margins of client div 25: 500 / (100 + 20) and 400 / (50 + 16).
    EXPECT_DOUBLE_EQ(*FitSelectionZoom(500, 400, TRect{10, 10, 110, 60}), std::min(500.0 / 120, 400.0 / 66));
    // A selection without width has no zoom that fits it, so the result is empty and must be
    // tested before use.
    EXPECT_FALSE(FitSelectionZoom(500, 400, TRect{10, 10, 10, 60}));
    // The point under the mouse stays within a pixel.
    const int32_t scroll = AnchoredScroll(100, 37, 1.0, ZoomStepFactor);
    EXPECT_NEAR((scroll + 37) / ZoomStepFactor, 100 + 37, 1.0);
    // The margin is again 500 / 25 = 20 pixels. A selection at the origin asks for -20 even from
    // scroll position 0, so the result is not limited to the scroll range; one ending at 1000
    // needs 1000 + 20 - 500 = 520.
    EXPECT_EQ(SelectionScrollDelta(TRect{0, 0, 10, 10}, 1.0, {0, 0}, 500, 500), QPoint(-20, -20));
    EXPECT_EQ(SelectionScrollDelta(TRect{100, 100, 200, 200}, 1.0, {0, 0}, 500, 500), QPoint(0, 0));
    EXPECT_EQ(SelectionScrollDelta(TRect{100, 900, 200, 1000}, 1.0, {0, 0}, 500, 500), QPoint(0, 520));
}

TEST(FacsimileRuler, ScaleTicksAndDistances)
{
    // The unit grows until neighbouring ticks stand far enough apart. At 0.2 pixels per tenth,
    // millimetres would be 2 pixels apart, so centimetres with 20 are taken; at 0.38, millimetres
    // with 3.8 are enough.
    struct { double perTmm; double step; const char* unit; } cases[] = {
        {0.38, 3.8, "mm"}, {0.2, 20, "cm"}, {4, 4, "1/10mm"}, {0.0005, 5, "m"}, {0.00005, 5, "0m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto scale = RulerScaleOf(c.perTmm);
        ASSERT_TRUE(scale);
        EXPECT_NEAR(scale->Step, c.step, 1e-9);
        EXPECT_EQ(scale->Unit, c.unit);
    }
    EXPECT_FALSE(RulerScaleOf(0));

    const TRulerScale scale{4, -1, "1/10mm"};
    const std::vector<TRulerTick> ticks = RulerTicks(scale, 22, 0, 70);
    // Tick k stands at 22 + 4k, starting with k = 1. Every fifth is longer and the tenth is
    // flagged as well. Tick 12 would fall on 70, the end of the range, which is excluded.
    const std::vector<TRulerTick> want = {{26, 3, false, 1},  {30, 3, false, 2},  {34, 3, false, 3},
                                          {38, 3, false, 4},  {42, 6, false, 5},  {46, 3, false, 6},
                                          {50, 3, false, 7},  {54, 3, false, 8},  {58, 3, false, 9},
                                          {62, 6, true, 10},  {66, 3, false, 11}};
    EXPECT_EQ(ticks, want);
    // Scrolled far: the ticks start near the ruler, not at k = 1.
    const auto far = RulerTicks(scale, 0, 400000, 400100);
    ASSERT_FALSE(far.empty());
    // At 4 pixels a tick, position 400000 belongs to tick 100000.
    EXPECT_GT(far.front().Number, 99000);

    // 100 zoomed pixels of a 1000-pixel box showing 2000 tenths of a mm.
    EXPECT_EQ(DistanceText(100, 1000, 2000, QLocale::c()), "20.00mm");
    // This is 2000 tenths, or 200 mm, and is shown in centimetres; the 20 mm above stay in
    // millimetres. A physical width of 0 gives no text.
    EXPECT_EQ(DistanceText(100, 1000, 20000, QLocale::c()), "20.00cm");
    EXPECT_EQ(DistanceText(100, 1000, 0, QLocale::c()), "");
    EXPECT_EQ(DistanceText(10, 1000, 250, QLocale::c()), "0.25mm");
    EXPECT_EQ(DistanceText(100, 1000, 2000, QLocale(QLocale::German, QLocale::Germany)), "20,00mm");
}
