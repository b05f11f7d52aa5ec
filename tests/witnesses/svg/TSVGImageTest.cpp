// The SVG writer: exact texts of its elements, and every picture checked by
// outside judges (xmllint, the SVG 1.1 DTD, rsvg-convert).
#include "witnesses/svg/TSVGImage.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <functional>

#include <gtest/gtest.h>

namespace svg_image_test {

using TPen = TSVGCanvas::TPenStyle;
using TBrush = TSVGCanvas::TBrushStyle;

// A copy of the DTD installed on the machine, so validation needs no network. SvgJudge pulls it in
// through a small wrapper.
const QString SvgDtd = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd");

// Runs a tool; its exit status, -1 when it did not start. Output in out.
int SvgRunTool(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    // Tools such as xmllint report errors on the error channel; merged, these texts land in out
    // and so in the test's failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Also false when the tool runs longer than 30 seconds. In that case, too, the result is -1
    // and out keeps its old content.
    if (!p.waitForFinished(30000))
        return -1;
    if (out)
        *out = QString::fromUtf8(p.readAll());
    // A crashed tool yields -1 as well, so a result of 0 means that it ran to its end and reported
    // success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A 100 x 50 picture at factor 1 on canvas c, drawn by draw, finished.
QString SvgPicture(TSVGCanvas* c, const std::function<void(TSVGImage&, TSVGCanvas*)>& draw)
{
    TSVGImage svg(c, 100, 50, 1, QString());
    draw(svg, c);
    // Must come before R() is read: Done closes what is still open and completes the document.
    svg.Done();
    return svg.R();
}

// What lies after the root element's start tag.
QString SvgBody(const QString& r)
{
    const qsizetype start = r.indexOf(QLatin1String("version=\"1.1\">"));
    // 14 is the length of the text searched for, so the body begins right after its closing
    // bracket. Without a match the whole text is returned, which then shows up in the failure
    // message.
    return start < 0 ? r : r.mid(start + 14);
}

// Checks the picture with xmllint (well formed; with the DTD when asked)
// and renders it with rsvg-convert at the expected size.
void SvgJudge(const QString& folder, const QString& name, const TSVGImage& svg, bool validate, int wantW, int wantH)
{
    const QString file = folder + u'/' + name + QStringLiteral(".svg");
    // The tools read the picture from disk, so the saved form with its byte order mark is what
    // gets judged.
    svg.SaveAsFile(file);
    QString out;
    EXPECT_EQ(SvgRunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &out), 0) << out.toStdString();
    if (validate) {
        // The header's further namespace declarations enter through the
        // DTD's own extension point.
        const QString dtd = folder + QStringLiteral("/svg11-extended.dtd");
        // In XML the first declaration of an entity counts. The wrapper therefore declares the
        // namespace attributes first and only then includes the real DTD, whose own declaration of
        // that entity no longer takes effect.
        WriteAll(dtd, "<!ENTITY % SVG.xmlns.attrib \"xmlns CDATA #FIXED 'http://www.w3.org/2000/svg' "
                      "xmlns:xlink CDATA #FIXED 'http://www.w3.org/1999/xlink' xmlns:dc CDATA #IMPLIED "
                      "xmlns:cc CDATA #IMPLIED xmlns:rdf CDATA #IMPLIED xmlns:svg CDATA #IMPLIED\">\n"
                      "<!ENTITY % svg11 SYSTEM \"" + SvgDtd.toUtf8() + "\">\n%svg11;\n");
        EXPECT_EQ(SvgRunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                                                         dtd, file}, &out), 0)
            << out.toStdString();
    }
    const QString png = folder + u'/' + name + QStringLiteral(".png");
    // Without a PNG there is nothing to measure. The assertion leaves only this function; the
    // calling test goes on.
    ASSERT_EQ(SvgRunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, file}, &out), 0)
        << out.toStdString();
    QString info;
    // For a PNG, file prints the pixel size in the form "378 x 189", which is compared as text.
    SvgRunTool(QStringLiteral("file"), {QStringLiteral("-b"), png}, &info);
    EXPECT_TRUE(info.contains(QStringLiteral("%1 x %2").arg(wantW).arg(wantH))) << info.toStdString();
}

}  // namespace svg_image_test

using svg_image_test::SvgBody;
using svg_image_test::SvgPicture;

TEST(TSVGImage, ElementTexts)
{
    using TPen = TSVGCanvas::TPenStyle;
    // Each case draws one small picture and names a piece that must occur in its body. The pieces
    // are exact down to double blanks, which arise where an empty ID or style is put between two
    // blanks.
    struct {
        const char* name;
        std::function<void(TSVGImage&, TSVGCanvas*)> draw;
        QString want;  // a piece of the body
    } cases[] = {
        {"a line with an empty ID and a style has two blanks",
         [](TSVGImage& s, TSVGCanvas*) { s.Line(QString(), QStringLiteral(" data-x=\"1\""), 1, 2, 3, 4); },
         QStringLiteral("<line  data-x=\"1\" x1=\"1.00\" y1=\"2.00\" x2=\"3.00\" y2=\"4.00\" />")},
        {"a text inside BeginText is a tspan without family and size",
         [](TSVGImage& s, TSVGCanvas*) {
             // Text behaves differently between BeginText and EndText: it writes a tspan inside
             // the open text element instead of an element of its own.
             s.BeginText(QString());
             s.Text(QString(), QString(), QStringLiteral("a"), 1, 2);
             s.EndText();
         },
         QStringLiteral("<tspan  stroke-opacity=\"0\" fill=\"#000000\" alignment-baseline=\"before-edge\" x=\"1.00\" y=\"2.00\">a</tspan>"
                        "</text>")},
        {"a dotted pen after a clear pen",
         [](TSVGImage& s, TSVGCanvas* c) {
             // The group is opened with the clear pen and the line drawn with the dotted one. The
             // line has to state stroke-opacity 1 itself, since in SVG it would otherwise inherit
             // the group's value.
             c->PenStyle = TPen::Clear;
             s.BeginGroup(QString());
             c->PenStyle = TPen::Dot;
             s.Line(QStringLiteral("l"), QString(), 0, 0, 1, 1);
         },
         QStringLiteral("<line id=\"l\"  stroke-opacity=\"1\" stroke-dasharray=\"2 2\" x1=")},
        {"< and & are escaped, a TAB stays",
         [](TSVGImage& s, TSVGCanvas*) { s.Text(QString(), QString(), QStringLiteral("a<b&c\td\x01"), 0, 0); },
         QStringLiteral(">a&lt;b&amp;c\td</text>")},
        {"centred baseline text",
         [](TSVGImage& s, TSVGCanvas* c) {
             // One flag for the horizontal and one for the vertical alignment are combined; they
             // end up in two separate attributes.
             c->TextAlign = TSVGCanvas::TaCenter | TSVGCanvas::TaBaseline;
             s.Text(QString(), QString(), QStringLiteral("x"), 0, 0);
         },
         QStringLiteral("text-anchor=\"middle\" alignment-baseline=\"baseline\"")},
        {"right and top text",
         [](TSVGImage& s, TSVGCanvas* c) {
             c->TextAlign = TSVGCanvas::TaRight | TSVGCanvas::TaTop;
             s.Text(QString(), QString(), QStringLiteral("x"), 0, 0);
         },
         QStringLiteral("text-anchor=\"end\" alignment-baseline=\"before-edge\"")},
        {"a font name with & and a quotation mark is escaped",
         [](TSVGImage& s, TSVGCanvas* c) {
             // The name stands inside a quoted attribute, so a plain quotation mark would end the
             // value early and a plain & would break the XML.
             c->FontName = QStringLiteral("A&B \"C\"");
             s.Text(QString(), QString(), QStringLiteral("x"), 0, 0);
         },
         QStringLiteral("font-family=\"A&amp;B &quot;C&quot;\"")},
        {"a path through its points",
         [](TSVGImage& s, TSVGCanvas*) { s.Path(QString(), QString(), {{1, 2}, {3.5, 4}}); },
         QStringLiteral(" d=\"M 1.00,2.00 3.50,4.00 \" />")},
        {"a hatched brush defines its pattern before the element",
         [](TSVGImage& s, TSVGCanvas* c) {
             // The expected piece has the end of the definitions directly followed by the
             // rectangle, so the pattern stands ahead of the element that uses it.
             c->BrushStyle = TSVGCanvas::TBrushStyle::Cross;
             s.Rect(QString(), QString(), 0, 0, 10, 10);
         },
         QStringLiteral("</pattern></defs><rect ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change pen, brush, font or alignment, so each starts from a canvas with
        // default settings.
        TSVGCanvas canvas;
        // The picture is drawn a second time only when the check fails, for the message. Each case
        // sets what it needs before drawing, so the second picture does not depend on the first.
        EXPECT_TRUE(SvgBody(SvgPicture(&canvas, c.draw)).contains(c.want)) << SvgBody(SvgPicture(&canvas, c.draw)).toStdString();
    }
}

TEST(TSVGImage, TspanRepeatsNeitherFamilyNorSize)
{
    TSVGCanvas canvas;
    const QString body = SvgBody(SvgPicture(&canvas, [](TSVGImage& s, TSVGCanvas*) {
        // The text is left open here; Done has to close it.
        s.BeginText(QString());
        s.Text(QString(), QString(), QStringLiteral("a"), 1, 2);
    }));
    const qsizetype tspan = body.indexOf(QLatin1String("<tspan"));
    ASSERT_GE(tspan, 0);
    // Everything from the first tspan to the end is searched. The family and size belong to the
    // enclosing text element, from which the tspan inherits them, and the last check finds the
    // family there.
    EXPECT_FALSE(body.mid(tspan).contains(QLatin1String("font-family")));
    EXPECT_FALSE(body.mid(tspan).contains(QLatin1String("font-size")));
    EXPECT_TRUE(body.left(tspan).contains(QLatin1String("font-family")));
}

TEST(TSVGImage, RootUnderEveryLocale)
{
    // Called with a null pointer, setlocale only reports the current setting. The result is copied
    // into a string because later calls may overwrite its storage.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // German writes a decimal comma, which would spoil the numbers in the viewBox and sizes. The
    // output must be the same under both.
    for (const char* name : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(name);
        std::setlocale(LC_ALL, name);
        // The C library and Qt keep separate locales, so both are switched. Cutting to five
        // characters turns "de_DE.UTF-8" into "de_DE" and leaves "C" as it is.
        QLocale::setDefault(QLocale(QString::fromLatin1(name).left(5)));
        TSVGImage svg(nullptr, 100, 50, 1, QString());
        svg.Done();
        EXPECT_TRUE(svg.R().contains(QLatin1String("viewBox=\"0 0 100.00 50.00\" width=\"100.00mm\" height=\"50.00mm\"")))
            << svg.R().toStdString();
        EXPECT_TRUE(svg.R().startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n")));
    }
    // Both settings apply to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, before.c_str());
    QLocale::setDefault(QLocale::c());
}

TEST(TSVGImage, NumberForms)
{
    // The input is taken in centimetres: 1.25 becomes 12.5 with one decimal place.
    EXPECT_EQ(FormatAsMM(1.25), QStringLiteral("12.5"));
    // A negative length is shown in brackets instead of with a minus sign.
    EXPECT_EQ(FormatAsMMLength(-1), QStringLiteral("(10.0)"));
    // Here the input is in metres, so the factor is 1000.
    EXPECT_EQ(FormatMAsMM(0.5), QStringLiteral("500.0"));
    EXPECT_EQ(FormatAngle(44.6), QStringLiteral("45"));
    // The lowest byte of the number is red and the highest blue, the reverse of SVG's notation:
    // 0xABCDEF is written as EF, CD, AB.
    EXPECT_EQ(SvgColor(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(SvgColor(0xABCDEF), QStringLiteral("#EFCDAB"));
}

// Every element kind on one picture, with and without patterns: parsed by
// xmllint, valid against the SVG 1.1 DTD, rendered by rsvg-convert at
// 100 x 50 millimetres (378 x 189 pixels at 96 dpi).
TEST(TSVGImage, OutsideJudgesAcceptThePictures)
{
    TTestContext context;
    QTemporaryDir dir;
    TSVGCanvas canvas;
    // The ampersand checks the escaping with real tools: written plainly it would make the file
    // ill-formed.
    canvas.FontName = QStringLiteral("Liberation Serif & Co");
    TSVGImage svg(&canvas, 100, 50, 1, QStringLiteral(" stroke-linecap=\"round\""));
    canvas.PenWidth = 3;
    canvas.PenColor = 0x0000FF;
    svg.Line(QStringLiteral("l1"), QString(), 5, 5, 95, 5);
    canvas.PenStyle = TSVGCanvas::TPenStyle::DashDot;
    svg.BeginGroup(QString());
    svg.Rect(QString(), QString(), 10, 10, 20, 10);
    // Six hatchings and the clear brush, one ellipse each, so every kind of pattern passes through
    // validation and rendering.
    for (TSVGCanvas::TBrushStyle b : {TSVGCanvas::TBrushStyle::Horizontal, TSVGCanvas::TBrushStyle::Vertical,
                                      TSVGCanvas::TBrushStyle::FDiagonal, TSVGCanvas::TBrushStyle::BDiagonal,
                                      TSVGCanvas::TBrushStyle::Cross, TSVGCanvas::TBrushStyle::DiagCross,
                                      TSVGCanvas::TBrushStyle::Clear}) {
        canvas.BrushStyle = b;
        svg.Ellipse(QString(), QString(), 50, 25, 10, 5);
    }
    svg.Path(QString(), QString(), {{0, 0}, {10, 40}, {20, 10}});
    svg.EndGroup();
    canvas.TextAlign = TSVGCanvas::TaCenter | TSVGCanvas::TaBaseline;
    canvas.Bold = true;
    svg.BeginText(QString());
    // The form feed at the end is not allowed in XML 1.0, not even escaped. The picture can only
    // pass xmllint if the writer drops it.
    svg.Text(QStringLiteral("t1"), QString(), QStringLiteral("a<b & \"c\"\x0C"), 50, 40);
    svg.TextCont(QString(), QString(), QStringLiteral("d"), 0, 0);
    svg.Done();
    // The group was ended by hand, but the text was not: Done must bring both counts down to 0.
    EXPECT_EQ(svg.nGroups(), 0);
    EXPECT_EQ(svg.nTexts(), 0);
    // 100 mm / 25.4 * 96 is 377.95 and 50 mm gives 188.98, rounded to 378 x 189 pixels.
    svg_image_test::SvgJudge(dir.path(), QStringLiteral("all"), svg, true, 378, 189);

    TSVGImage bare(nullptr, 10, 10, 2, QString());
    bare.Text(QString(), QString(), QStringLiteral("x"), 1, 1);
    bare.Done();
    // Without a canvas the writer must still produce a valid picture. A size of 10 at factor 2 is
    // 20 mm, or 75.6 pixels, rounded to 76.
    svg_image_test::SvgJudge(dir.path(), QStringLiteral("bare"), bare, true, 76, 76);
}

TEST(TSVGImage, SavedFileHasByteOrderMarkAndCopyGoesToTheClipboard)
{
    TTestContext context;
    TRecordingClipboard& clip = context.UseClipboard();
    QTemporaryDir dir;
    TSVGImage svg(nullptr, 1, 1, 1, QString());
    // A letter outside ASCII takes two bytes in UTF-8, so a wrong encoding would show in both
    // comparisons below.
    svg.Text(QString(), QString(), QStringLiteral("\u00E4"), 0, 0);
    svg.Done();
    const QString file = dir.path() + QStringLiteral("/p.svg");
    svg.SaveAsFile(file);
    // Compared byte for byte, so the line ends must also reach the file unchanged.
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF") + svg.R().toUtf8());
    EXPECT_TRUE(svg.Copy());
    // The clipboard gets the same text without the byte order mark, which belongs to the file
    // only.
    EXPECT_EQ(clip.Data(QStringLiteral("text/plain")), svg.R().toUtf8());
}
