/*
 * Follows picture objects from import to output: natural size, storage, the cache of decoded
 * pictures, painting, metafile baselines, and TEI and HTML in both directions. A fixture supplies
 * a temporary folder and an object list; small helpers write files, import them and record what is
 * painted. Object sizes are in ten-thousandths of a millimetre, while the painting tests work in
 * hundredths. Preferences, download hook and the shared picture cache outlive a single test, so
 * changes to them can reach later ones.
 */
#include "tests/editor/WidgetTestSupport.h"

#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "core/files/TXMLFile.h"
#include "document/objects/TImportElement.h"
#include "document/objects/TQRXObjects.h"
#include "editor/objects/EditorObjectClasses.h"
#include "editor/objects/Metafiles.h"
#include "editor/objects/PictureData.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/objects/TQRXOLEObject.h"
#include "editor/objects/TQRXObjectPictures.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TPictureObjects {
    // The body runs after the members below have been constructed, so none of them may need these
    // two calls for its own construction.
    TPictureObjects()
    {
        PrepareWidgetTests();
        InstallEditorObjectClasses();
    }

    // A picture file of the given pixel size in the test folder.
    QString WritePng(const QString& name, QSize size, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The file is closed when f goes out of scope, so its content is on disk by the time the
    // caller gets the path.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The object joins the list before its file is read, and stays there if the import fails.
    // Callers keep the returned reference across further imports, so the list must not move its
    // objects.
    TQRXImageObject& Import(const QString& file, bool embed)
    {
        auto& O = static_cast<TQRXImageObject&>(list.AddObject(std::make_unique<TQRXImageObject>()));
        EXPECT_TRUE(O.ImportFile(file, embed)) << file.toStdString();
        return O;
    }

    // Copies the natural size, so the reference shows the object unscaled until a test changes SX
    // or SY. It holds a plain pointer and must not be used after the object is deleted.
    static TQRXObjRef RefOf(TQRXObject& O)
    {
        TQRXObjRef ref;
        ref.ID = O.ID;
        ref.SX = O.CX();
        ref.SY = O.CY();
        ref.DBaseLine = O.BaseLine();
        ref.O = &O;
        return ref;
    }

    // Members are destroyed in reverse order: the list goes first, while the folder with its files
    // and the context still exist.
    TTestContext context;
    QTemporaryDir dir;
    TQRXObjects list{nullptr};
};

// Makes one logical unit a hundredth of a millimetre. The window spans 32766 units, and the
// viewport gets the pixels for the same length: at 600 dpi, 600 * 32766 / 2540 = 7740.
void SetUpHundredths(TDeviceContext& dc)
{
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100)));
}

// What a paint left on the recording device: "picture" with its logical
// box, or "frame" with the corners of the outline.
QString Painted(const TRecordingTarget& target)
{
    // The first picture or outline decides the result; items of other kinds are passed over.
    for (const auto& item : target.Items()) {
        if (const auto* run = std::get_if<TPictureRun>(&item)) {
            const QRect r = run->Logical;
            return QStringLiteral("picture %1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
        }
        if (const auto* lines = std::get_if<TLines>(&item)) {
            // The third point lies diagonally opposite the first, so an outline needs at least
            // three points here.
            const QPoint a = lines->Logical.front(), b = lines->Logical[2];
            return QStringLiteral("frame %1,%2 %3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
        }
    }
    return QStringLiteral("nothing");
}

// Paints with the left edge at 100 and the baseline at 5000. Object sizes are divided by 100 on
// the way to these units, so 100000 becomes 1000.
QString PaintAt(TPaintedObject& O, const TQRXObjRef& ref, TFontStore& fonts)
{
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, fonts);
    SetUpHundredths(dc);
    O.Paint(dc, ref, 100, 5000);
    return Painted(target);
}

// A Windows metafile: the standard header, the records given, the end.
QByteArray Wmf(const QByteArray& records)
{
    // The header is 18 bytes, given in its second field as 9 words. The fields not set below stay
    // zero, among them the file size, so the reader has to manage without them.
    QByteArray b(18, '\0');
    qToLittleEndian<uint16_t>(1, b.data());
    qToLittleEndian<uint16_t>(9, b.data() + 2);
    qToLittleEndian<uint16_t>(0x300, b.data() + 4);
    b += records;
    b += QByteArray::fromHex("030000000000");  // end record
    return b;
}

// Builds one escape record holding a MathType comment. The first field counts 16-bit words: 4 + 2
// + 2 + 2 bytes of head plus 12 bytes of data make 22 bytes, or 11 words. A change to the data
// must be carried into both counts.
QByteArray MathTypeComment(uint16_t value)
{
    QByteArray r(10, '\0');
    qToLittleEndian<uint32_t>(11, r.data());
    qToLittleEndian<uint16_t>(0x0626, r.data() + 4);
    qToLittleEndian<uint16_t>(15, r.data() + 6);  // comment
    // Bytes of comment data: 8 for the name, 2 zero bytes and 2 for the value.
    qToLittleEndian<uint16_t>(12, r.data() + 8);
    r += "MathType";
    r += QByteArray(2, '\0');
    QByteArray v(2, '\0');
    qToLittleEndian<uint16_t>(value, v.data());
    return r + v;
}

// Runs a shell command with the input on its standard input and returns its output followed by its
// error text. It waits at most 30 seconds, and the tools named in the command must be installed.
QString Shell(const QString& command, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    p.write(input);
    // Signals the end of input; without it a tool that reads to the end would wait until the
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace

// Sizes come from the pixels at 96 per inch, a JPEG's own density, or an
// SVG's attributes.
TEST(PictureObjects, NaturalSizes)
{
    TPictureObjects f;
    TQRXImageObject& png = f.Import(f.WritePng(QStringLiteral("wide.png"), QSize(960, 480)), true);
    // 960 pixels give 100 mm, so 96 pixels count as 10 mm.
    EXPECT_EQ(png.CX(), 1000000);
    EXPECT_EQ(png.CY(), 500000);

    QImage photo(300, 150, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // 300 dots per inch, given per metre as Qt wants it and rounded to 11811. At that density 300
    // pixels make one inch, 25.4 mm or 254000 units; the tolerance below takes up the rounding.
    photo.setDotsPerMeterX(int(std::lround(300 / 0.0254)));
    photo.setDotsPerMeterY(int(std::lround(300 / 0.0254)));
    const QString jpeg = f.dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    TQRXImageObject& j = f.Import(jpeg, false);
    EXPECT_NEAR(j.CX(), 254000, 100);  // one inch
    EXPECT_NEAR(j.CY(), 127000, 100);

    const QString svg = f.WriteFile(QStringLiteral("square.svg"),
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='50mm' viewBox='0 0 10 10'>"
                                    "<rect width='10' height='10' fill='green'/></svg>");
    TQRXImageObject& s = f.Import(svg, true);
    EXPECT_EQ(s.CX(), 500000);
    // The SVG gives no height, and the result is 100 mm: neither the width of 50 mm nor the square
    // viewBox is carried over to it.
    EXPECT_EQ(s.CY(), 1000000);
}

// The same file is imported both ways. Embedding copies its bytes into the list's data file, while
// linking stores just the path, so after both imports the data file holds the picture once.
TEST(PictureObjects, EmbeddedAndLinkedKeepTheirBytesAndHints)
{
    TPictureObjects f;
    const QString file = f.WritePng(QStringLiteral("leaf.png"), QSize(20, 10));
    TQRXImageObject& embedded = f.Import(file, true);
    TQRXImageObject& linked = f.Import(file, false);
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    EXPECT_EQ(ReadAll(f.list.DataFile()), bytes);
    EXPECT_EQ(embedded.A1, 0);
    EXPECT_EQ(embedded.A2, bytes.size());
    // A start of -1 marks an object without bytes in the data file.
    EXPECT_EQ(linked.A1, -1);
    EXPECT_EQ(linked.Source, file);
    EXPECT_EQ(embedded.Hint(), QStringLiteral("leaf (embedded png)"));
    EXPECT_EQ(linked.Hint(), file + QStringLiteral(" (linked)"));
    // The sizes are rounded to whole units: 20 * 100000 / 96 = 20833.3 becomes 20833, and 10
    // pixels give 10416.7, hence 10417.
    EXPECT_EQ(embedded.WriteData(), QByteArray("|X20833|Y10417|N0|M") + QByteArray::number(bytes.size()) + "|Fleaf|Epng");
    TQRXImageObject copy;
    // Reads the record into an object that belongs to no list, so source and extension must come
    // from the record alone.
    copy.ReadData(linked.WriteData());
    EXPECT_EQ(copy.Source, file);
    EXPECT_EQ(copy.Extension, QStringLiteral("png"));
}

// Text needs a path somewhere before it. If none precedes the text, a tiny white one goes in
// directly after the opening svg tag; a path that follows the text does not count.
TEST(PictureObjects, SvgTextGetsAPathInFront)
{
    struct {
        const char* name;
        QByteArray svg;
        bool changed;
    } cases[] = {
        {"text only", "<?xml version='1.0'?><svg width='1'><text>a</text></svg>", true},
        {"path after text", "<svg><text>a</text><path d='m0 0'/></svg>", true},
        {"path before text", "<svg><path d='m0 0'/><text>a</text></svg>", false},
        {"no text", "<svg><rect/></svg>", false},
    };
    const QByteArray path = R"(<path d="m0 0--1 1" stroke="#ffffff" stroke-width=".0001"/>)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = CorrectSvg(c.svg);
        // The search for the closing bracket starts at the svg tag, so the one ending the XML
        // declaration is not taken: in the first case the path goes in at position 36, not 21. The
        // copy is needed because insert changes its array in place.
        const QByteArray want =
            c.changed ? QByteArray(c.svg).insert(c.svg.indexOf('>', c.svg.indexOf("<svg")) + 1, path) : c.svg;
        EXPECT_EQ(out, want);
    }
}

// Five decoded pictures at most: a sixth takes the entry loaded longest
// ago, unless every entry is locked; a freed object gives its entry back.
TEST(PictureObjects, CacheOfFive)
{
    TPictureObjects f;
    TQRXObjectPictures cache;
    TQRXObject objects[7];
    // Serves as a key by its address alone; the cache tells entries apart by document and object.
    int document = 0;
    // Requests an object and fills its entry if the cache reports it as new, returning that
    // report. The clock moves on before each request, so no two entries share a loading time and
    // the oldest is unambiguous.
    const auto load = [&](int i) {
        f.context.Clock().Advance(10);
        bool neuLaden = false;
        TPicture& P = cache.GetPicture(&document, &objects[i], neuLaden);
        if (neuLaden)
            P.Image = QImage(1, 1, QImage::Format_RGB32);
        return neuLaden;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(load(i));
    EXPECT_EQ(cache.Count(), 5u);
    // A hit does not make the entry younger. Object 1 is requested twice from here on and is still
    // the one replaced when 0 comes back, because the time of loading counts and not the last use.
    EXPECT_FALSE(load(1));  // shown again: still there
    EXPECT_TRUE(load(5));   // takes the entry of 0, loaded first
    EXPECT_EQ(cache.Count(), 5u);
    EXPECT_FALSE(load(1));
    EXPECT_TRUE(load(0));   // back again: loaded anew, in the place of 1 (loaded longest ago)
    EXPECT_FALSE(load(3));

    // These are the five objects now in the cache; 1 has been replaced. With all of them locked no
    // entry may be reused, so the next load has to enlarge the cache.
    for (int i : {0, 2, 3, 4, 5})
        cache.Lock(cache.GetPicture(&document, &objects[i]), true);
    EXPECT_TRUE(load(6));
    EXPECT_EQ(cache.Count(), 6u);  // every entry in use: one more

    TPictureObjects g;
    TQRXImageObject& picture = g.Import(g.WritePng(QStringLiteral("p.png"), QSize(4, 4)), true);
    // This is the cache shared by the program, not the local one above. The reference is read
    // again after the object has gone, so deleting must empty the entry without removing or moving
    // it.
    TPicture& entry = TQRXObjectPictures::ObjectPictures().GetPicture(nullptr, &picture);
    ASSERT_TRUE(HasGraphic(*picture.EnsurePicture()));
    g.list.DeleteObject(picture.ID);
    EXPECT_FALSE(HasGraphic(entry));
}

TEST(PictureObjects, PaintingScaledOrAsFrame)
{
    TPictureObjects f;
    TFontStore& fonts = f.context.Context().Global<TFontStore>();
    TQRXImageObject& picture = f.Import(f.WritePng(QStringLiteral("p.png"), QSize(96, 48)), true);  // 10 × 5 mm
    TQRXObjRef ref = TPictureObjects::RefOf(picture);
    // Doubling the size in the reference gives 200000 by 100000, painted as 2000 by 1000. The
    // bottom stays on the baseline at 5000, so the top moves up to 4000.
    ref.SX *= 2;
    ref.SY *= 2;
    EXPECT_EQ(PaintAt(picture, ref, fonts), QStringLiteral("picture 100,4000 2000x1000"));

    // Set up by hand, since an import would need the file. With no picture to decode, painting
    // falls back to an outline of the stored size: 1000 wide and 500 high above the baseline.
    auto& missing = static_cast<TQRXImageObject&>(f.list.AddObject(std::make_unique<TQRXImageObject>()));
    missing.Source = f.dir.filePath(QStringLiteral("gone.png"));
    missing.Extension = QStringLiteral("png");
    missing.SetSize(100000, 50000);
    EXPECT_EQ(PaintAt(missing, TPictureObjects::RefOf(missing), fonts), QStringLiteral("frame 100,4500 1100,5000"));

    TQRXOLEObject ole;
    ole.SetSize(20000, 10000);
    // The part below the baseline is 2000 units, painted as 20: the frame of height 100 therefore
    // ends at 5020 and starts at 4920.
    ole.SetBaseLine(2000);
    EXPECT_EQ(PaintAt(ole, TPictureObjects::RefOf(ole), fonts), QStringLiteral("frame 100,4920 300,5020"));
}

TEST(PictureObjects, MetafileSizeAndEquationBaseline)
{
    // The stored 160 comes back as 100, in tenths of a point, as the conversion at the end of this
    // test shows. Data without such a comment, or that is no metafile, gives 0.
    EXPECT_EQ(WmfMathTypeOffset(Wmf(MathTypeComment(160))), 100);
    EXPECT_EQ(WmfMathTypeOffset(Wmf(QByteArray())), 0);
    EXPECT_EQ(WmfMathTypeOffset(QByteArray("not a metafile")), 0);
    QByteArray truncated = Wmf(MathTypeComment(160));
    // Cuts off the 6 bytes of the end record and the last 4 of the comment. The record still
    // claims 22 bytes where 18 are left, so the reader must check the length before it takes the
    // value.
    truncated.chop(10);
    EXPECT_EQ(WmfMathTypeOffset(truncated), 0);

    TPictureObjects f;
    // The placeable header that precedes the standard one; its box and units per inch give the
    // size. 1440 / 1440 is one inch or 254000 units, 720 / 1440 half of that. Left and top stay
    // zero, and so does the checksum, which the import must accept.
    QByteArray placeable(22, '\0');
    qToLittleEndian<uint32_t>(0x9AC6CDD7, placeable.data());
    qToLittleEndian<uint16_t>(1440, placeable.data() + 10);  // right: one inch
    qToLittleEndian<uint16_t>(720, placeable.data() + 12);   // bottom
    qToLittleEndian<uint16_t>(1440, placeable.data() + 14);  // units per inch
    TQRXImageObject& equation = f.Import(f.WriteFile(QStringLiteral("eq.wmf"), placeable + Wmf(MathTypeComment(160))), true);
    EXPECT_EQ(equation.CX(), 254000);
    EXPECT_EQ(equation.CY(), 127000);
    EXPECT_EQ(equation.BaseLine(), DeciPtToFine(100));
}

TEST(PictureObjects, TeiOutput)
{
    TPictureObjects f;
    // The preferences are global. The copy is written back at the end, so the checks in between
    // use EXPECT: an ASSERT that failed would return early and leave the changed path setting to
    // later tests.
    const TPreferences saved = Preferences();
    const QString file = f.WritePng(QStringLiteral("seal.png"), QSize(118, 59));
    TQRXImageObject& linked = f.Import(file, false);
    TQRXImageObject& embedded = f.Import(file, true);
    // One reference serves both objects below, although it was made from the embedded one: the
    // written width and height come from its SX and SY, 125000 becoming 12.5mm.
    TQRXObjRef ref = TPictureObjects::RefOf(embedded);
    ref.SX = 125000;
    ref.SY = 100000;
    const auto tei = [&](TQRXImageObject& O, const QString& teiPath) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        TXMLFile xml(buffer);
        O.ToXML(xml, teiPath, ref);
        // The writer is closed before the bytes are returned, so that the output is complete.
        xml.Close();
        return out;
    };
    Preferences().XMLPaths = 0;
    EXPECT_EQ(tei(linked, QString()), QByteArray("<figure place=\"inline\"><graphic url=\"seal.png\" width=\"12.5mm\" "
                                                 "height=\"10mm\" /></figure>"));
    // With 0 the link was the bare file name; with 2 it is relative to the folder of the output
    // file. The folder "out" is not created here, so the path has to be worked out from the names.
    Preferences().XMLPaths = 2;
    EXPECT_TRUE(tei(linked, f.dir.filePath(QStringLiteral("out/edition.xml"))).contains("url=\"../seal.png\""));
    const QByteArray binary = tei(embedded, QString());
    EXPECT_TRUE(binary.startsWith("<figure place=\"inline\"><binaryObject mimeType=\"image/png\" n=\"seal\" "
                                  "width=\"12.5mm\" height=\"10mm\">"));
    // Takes the text between the end of the opening tag and the closing tag, which is the base64
    // data alone.
    const qsizetype start = binary.indexOf('>', binary.indexOf("<binaryObject")) + 1;
    const QByteArray base64 = binary.mid(start, binary.indexOf("</binaryObject>") - start);
    // Decoded by outside tools, so the check does not rest on the program's own reader. The
    // picture keeps its 118 by 59 pixels; the size in the reference changes the attributes and not
    // the data.
    EXPECT_TRUE(Shell(QStringLiteral("base64 -d | file -"), base64).contains(QStringLiteral("PNG image data, 118 x 59")));
    Preferences() = saved;
}

TEST(PictureObjects, HtmlOutput)
{
    TPictureObjects f;
    const QString file = f.WritePng(QStringLiteral("seal.png"), QSize(10, 10));
    TQRXImageObject& linked = f.Import(file, false);
    TQRXImageObject& embedded = f.Import(file, true);
    // Carries a script element, event attributes on the root and on a shape, and a remote image,
    // none of which may reach the page.
    TQRXImageObject& svg = f.Import(
        f.WriteFile(QStringLiteral("v.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                                             "onload='alert(1)'><script>alert(2)</script><image href='http://x/y.png'/>"
                                             "<rect width='10' height='10' onclick='go()'/></svg>"),
        true);
    // Holds a size and no object: ToHTML is called on the object itself and takes the measurements
    // from here.
    TQRXObjRef ref;
    ref.SX = 125000;
    ref.SY = 100000;
    const QString page = f.dir.filePath(QStringLiteral("page.html"));
    EXPECT_EQ(linked.ToHTML(ref, page), QByteArray("<img src=\"seal.png\" style=\"width:12.5mm; height:10mm\" />"));
    const QByteArray data = embedded.ToHTML(ref, page);
    // The base64 form of a PNG signature starts with these letters, so the data is the picture
    // file itself.
    EXPECT_TRUE(data.startsWith("<img style=\"width:12.5mm; height:10mm\" src=\"data:image/png;base64,iVBOR"));
    const QByteArray inlineSvg = svg.ToHTML(ref, page);
    EXPECT_TRUE(inlineSvg.startsWith("<svg style=\"width:12.5mm; height:10mm\" xmlns=")) << inlineSvg.toStdString();
    for (const char* gone : {"script", "alert", "onload", "onclick", "http://x"})
        EXPECT_FALSE(inlineSvg.contains(gone)) << gone;
    // The shape survives without its onclick: the attribute is removed, not the element that
    // carried it.
    EXPECT_TRUE(inlineSvg.contains("<rect"));
    const QByteArray html = "<!DOCTYPE html><html><head><title>t</title></head><body><p>" + linked.ToHTML(ref, page)
                            + data + inlineSvg + "</p></body></html>";
    // The HTML 4 parser knows no SVG elements; anything else it finds is a fault.
    EXPECT_EQ(Shell(QStringLiteral("xmllint --html --noout - 2>&1 | grep -v -E 'Tag [a-z]+ invalid' | grep -c error"),
                    html)
                  .trimmed()
                  .toStdString(),
              "0");
}

namespace {

// Text and Source are left for the caller to fill. Children are taken by value, so a child must be
// complete before it is passed: later changes to it do not reach the parent.
TImportElement Element(const QString& name, QMap<QString, QString> attributes, std::vector<TImportElement> children = {})
{
    TImportElement e;
    e.Name = name;
    e.Attributes = std::move(attributes);
    e.Children = std::move(children);
    return e;
}

}  // namespace

// TEI figures: embedded data comes back with its bytes and scale; a
// graphic whose file is missing still joins the list, linked, and shows its
// frame; data no decoder reads is refused and leaves no object behind.
TEST(PictureObjects, TeiInput)
{
    TPictureObjects f;
    const QString file = f.WritePng(QStringLiteral("seal.png"), QSize(96, 48));  // 10 × 5 mm
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray png = read.readAll();
    const QString teiPath = f.dir.filePath(QStringLiteral("edition.xml"));

    // Gives a width but no height. 20 mm against the natural 10 mm makes the horizontal scale 2.0,
    // and the vertical one stays at 1.0.
    TImportElement binary = Element(QStringLiteral("binaryObject"),
                                    {{QStringLiteral("mimeType"), QStringLiteral("image/png")},
                                     {QStringLiteral("n"), QStringLiteral("Seal")},
                                     {QStringLiteral("width"), QStringLiteral("20mm")}});
    binary.Text = QString::fromLatin1(png.toBase64());
    TQRXObjRef ref;
    ASSERT_TRUE(f.list.FromXML(Element(QStringLiteral("figure"), {}, {binary}), teiPath, ref));
    auto& embedded = static_cast<TQRXImageObject&>(f.list.ObjectFromID(ref.ID));
    EXPECT_EQ(embedded.PictureBytes(), png);
    EXPECT_EQ(embedded.Name, QStringLiteral("Seal"));
    EXPECT_DOUBLE_EQ(ref.RX, 2.0);
    EXPECT_DOUBLE_EQ(ref.RY, 1.0);

    TQRXObjRef missing;
    // The relative address is resolved against the folder of the TEI file. The call succeeds
    // although nothing exists there, so the reference to the picture is not lost.
    ASSERT_TRUE(f.list.FromXML(Element(QStringLiteral("figure"), {},
                                       {Element(QStringLiteral("graphic"), {{QStringLiteral("url"), QStringLiteral("gone.png")}})}),
                               teiPath, missing));
    EXPECT_NE(missing.ID, ref.ID);
    auto& linked = static_cast<TQRXImageObject&>(f.list.ObjectFromID(missing.ID));
    EXPECT_EQ(&linked, missing.O);
    EXPECT_EQ(linked.Source, f.dir.filePath(QStringLiteral("gone.png")));
    EXPECT_TRUE(linked.IsLinked());

    // Valid base64 under a PNG type, so the refusal has to come from decoding the bytes. The count
    // below shows that no half-made object remains.
    binary.Text = QStringLiteral("bm90IGEgcGljdHVyZQ==");  // "not a picture"
    const int32_t before = f.list.Count();
    TQRXObjRef refused;
    EXPECT_FALSE(f.list.FromXML(Element(QStringLiteral("figure"), {}, {binary}), teiPath, refused));
    EXPECT_EQ(f.list.Count(), before);
}

// HTML: a data URL with its size in the style, an inline svg, and remote
// pictures that are fetched only after the one question per import.
TEST(PictureObjects, HtmlInput)
{
    TPictureObjects f;
    const QString file = f.WritePng(QStringLiteral("seal.png"), QSize(96, 48));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray png = read.readAll();
    const QString page = f.dir.filePath(QStringLiteral("page.html"));
    // Carries the answer about remote pictures from one call to the next, so one object must be
    // passed for the whole import.
    TRemotePictures remote;

    TQRXObjRef data;
    ASSERT_TRUE(f.list.FromHTML(Element(QStringLiteral("img"),
                                        {{QStringLiteral("src"), QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())},
                                         {QStringLiteral("style"), QStringLiteral("width: 5mm; height:10mm")}}),
                                page, data, remote));
    // 5 mm against the natural 10 mm gives 0.5, and 10 mm against 5 mm gives 2.0. The style has a
    // blank after one colon and none after the other; both must parse.
    EXPECT_DOUBLE_EQ(data.RX, 0.5);
    EXPECT_DOUBLE_EQ(data.RY, 2.0);
    EXPECT_EQ(static_cast<TQRXImageObject&>(f.list.ObjectFromID(data.ID)).PictureBytes(), png);

    TImportElement svg = Element(QStringLiteral("svg"), {{QStringLiteral("width"), QStringLiteral("20mm")}});
    // The markup comes from Source, which must be set as well as the attributes; its 20mm give the
    // 200000 units expected below.
    svg.Source = "<svg xmlns='http://www.w3.org/2000/svg' width='20mm' height='10mm'><rect width='5' height='5'/></svg>";
    TQRXObjRef vector;
    ASSERT_TRUE(f.list.FromHTML(svg, page, vector, remote));
    auto& svgObject = static_cast<TQRXImageObject&>(f.list.ObjectFromID(vector.ID));
    EXPECT_EQ(svgObject.Extension, QStringLiteral("svg"));
    EXPECT_EQ(svgObject.CX(), 200000);

    int downloads = 0;
    TQRXImageObject::DownloadPicture() = [&](const QString&, const QString&) { return ++downloads, false; };
    // A single answer is queued for two pictures. The refusal must be remembered for the second,
    // and both stay in the list as links to their addresses.
    f.context.UI().FAnswers = {MsgBox::IdNo};
    for (const char* address : {"https://example.org/a.png", "http://example.org/b.png"}) {
        TQRXObjRef ref;
        ASSERT_TRUE(f.list.FromHTML(Element(QStringLiteral("img"), {{QStringLiteral("src"), QString::fromLatin1(address)}}),
                                    page, ref, remote));
        auto& O = static_cast<TQRXImageObject&>(f.list.ObjectFromID(ref.ID));
        EXPECT_EQ(O.Source, QString::fromLatin1(address));
        EXPECT_TRUE(O.IsLinked());
    }
    EXPECT_EQ(f.context.UI().FBoxes.size(), 1u);  // asked once
    EXPECT_EQ(downloads, 0);

    // A new object has no answer yet, so the question comes up again and can be answered
    // differently.
    TRemotePictures yes;
    f.context.UI().FAnswers = {MsgBox::IdYes};
    // Plays the part of the network by writing the picture to the target path. It reports success
    // if the file opened and took all the bytes, and the file is closed on return, before the
    // import reads it.
    TQRXImageObject::DownloadPicture() = [&](const QString&, const QString& target) {
        ++downloads;
        QFile out(target);
        return out.open(QIODevice::WriteOnly) && out.write(png) == png.size();
    };
    TQRXObjRef fetched;
    ASSERT_TRUE(f.list.FromHTML(Element(QStringLiteral("img"), {{QStringLiteral("src"), QStringLiteral("https://example.org/c.png")}}),
                                page, fetched, yes));
    EXPECT_EQ(downloads, 1);
    auto& O = static_cast<TQRXImageObject&>(f.list.ObjectFromID(fetched.ID));
    // A fetched picture is embedded, unlike the refused ones above, so it no longer depends on the
    // address or the downloaded file.
    EXPECT_FALSE(O.IsLinked());
    EXPECT_EQ(O.PictureBytes(), png);
}
