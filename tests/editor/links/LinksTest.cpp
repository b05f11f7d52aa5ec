#include "tests/editor/links/LinkTestSupport.h"

#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/links/HyperlinkAddress.h"
#include "editor/links/LinkPictures.h"
#include "editor/links/TGraphicLink.h"
#include "editor/links/THyperLink.h"
#include "editor/links/TLinkDialogs.h"
#include "convert/tei/TTEIServices.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// The element the field opens is closed after its text, as the export does.
QByteArray LinksTestXml(const std::function<void(TXMLFile&)>& write, const QByteArray& closing = "ref")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the bytes are returned, so nothing can
        // still be written to the buffer afterwards.
        TXMLFile xml(buffer);
        xml.ATag("TEI", XmlTag::Opening, 0);
        write(xml);
        xml.AppendWProcess(QStringLiteral("text"));
        xml.ATag(closing, XmlTag::Closing, 4);
        xml.ATag("TEI", XmlTag::Closing, 0);
        xml.Close();
    }
    return bytes;
}

// What unrtf makes of a minimal document around the text; empty on failure.
QString UnrtfText(const QByteArray& body)
{
    QTemporaryFile file;
    if (!file.open())
        return QString();
    // The body is only a fragment, so it gets an RTF header and a closing paragraph here; without
    // the outer group unrtf would not have a document to read.
    file.write("{\\rtf1\\ansi " + body + "\\par}");
    file.flush();
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file.fileName()});
    if (!unrtf.waitForFinished() || unrtf.exitCode() != 0)
        return QString();
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

// Records the surfaces the export is asked for.
class TRecordingTEI : public TTEIServices {
public:
    QString AddSurface(const QString& FN, const TPolygonArray* Zone) override
    {
        // The suffix makes a call with a polygon differ from one without, so a test can compare
        // both the file and the presence of a zone in one string.
        Surfaces << FN + (Zone ? QStringLiteral(" zone") : QString());
        return QStringLiteral("surf1");
    }
    QByteArray ImportDocument() override { return Document; }
    QString ImportAddress() override { return Address; }
    QStringList Surfaces;
    QByteArray Document;
    QString Address;
};

}  // namespace

// Only whole addresses are links; "mailto:" only in small letters.
TEST(Links, HyperlinkFromText)
{
    TLinkFixture t("x\r\n");
    auto mail = THyperLink::Get(t.F(), QStringLiteral("mailto:a@b.org"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Typ, 1);
    EXPECT_EQ(mail->Ref, QStringLiteral("a@b.org"));
    EXPECT_EQ(mail->Address(), QStringLiteral("mailto:a@b.org"));
    auto web = THyperLink::Get(t.F(), QStringLiteral("https://example.org/a?b=1"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->Typ, 0);
    // The last two contain a web address, but only after other text; a search for an address
    // anywhere in the string would wrongly accept them.
    for (const char* none : {"MAILTO:a@b.org", "www.example.org", "", "/home/u/run.sh http://x",
                             "javascript:alert(1) http://x"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(THyperLink::Get(t.F(), QString::fromUtf8(none)), nullptr);
    }
}

// Following a link hands only web and mail addresses to the desktop;
// anything else is refused with the connection message before the shell
// sees it.
TEST(Links, OpeningChecksTheAddress)
{
    TLinkFixture t("a {E6|H0|Lhttp://example.org/x|D\\link\\E} b\r\n");
    TRecordingShell& shell = t.fx.Context().Shell();
    auto link = t.Field<THyperLink>("{E6");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->FindTarget());
    EXPECT_EQ(shell.FOpened, QStringList({QStringLiteral("http://example.org/x")}));
    // Control with a click follows the link and a plain click does not, so the shell has two
    // entries: one from FindTarget and one from this click.
    EXPECT_TRUE(link->Click(Qt::ControlModifier));
    EXPECT_FALSE(link->Click(Qt::NoModifier));
    EXPECT_EQ(shell.FOpened.size(), 2);

    shell.FOpened.clear();
    struct {
        int32_t typ;
        const char* ref;
    } refused[] = {{0, "/home/u/run.sh http://x"}, {0, "javascript:alert(1) http://x"},
                   {0, "file:///etc/passwd"}, {1, "a@b.cd --option"}, {0, "http://"}};
    // The same field is reused with its type and address overwritten, so the check has to happen
    // on opening and not only when a link is created. The cases cover text before the address,
    // another scheme, text after a mail address and a web address without a host.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.ref);
        link->Typ = c.typ;
        link->Ref = QString::fromUtf8(c.ref);
        EXPECT_THROW(link->FindTarget(), EQrxError);
    }
    EXPECT_TRUE(shell.FOpened.isEmpty());
    // The stored address has no scheme; "mailto:" is put in front only when it goes to the shell.
    link->Typ = 1;
    link->Ref = QStringLiteral("a@bc.de");
    EXPECT_TRUE(link->FindTarget());
    EXPECT_EQ(shell.FOpened, QStringList({QStringLiteral("mailto:a@bc.de")}));

    // A type that is neither web (0) nor mail (1) is not an error: FindTarget returns false
    // without throwing, and the one shell entry is still the mail address from above. The export
    // still reports true but writes no ref element.
    link->Typ = 2;
    EXPECT_FALSE(link->FindTarget());
    EXPECT_EQ(shell.FOpened.size(), 1);
    const QByteArray xml = LinksTestXml([&](TXMLFile& f) { EXPECT_TRUE(link->ToXML(f)); });
    EXPECT_FALSE(xml.contains("<ref")) << xml.constData();
}

TEST(Links, AddressPatterns)
{
    using namespace HyperlinkAddress;
    EXPECT_TRUE(IsEmailAddress(QStringLiteral("a@bc.de")));
    // The refused mail addresses each lack one thing the accepted one has: a second character
    // before the dot, a second one after it, or a name before the at sign.
    EXPECT_FALSE(IsEmailAddress(QStringLiteral("a@b.cd")));
    EXPECT_FALSE(IsEmailAddress(QStringLiteral("a@bc.d")));
    EXPECT_FALSE(IsEmailAddress(QStringLiteral("@bc.de")));
    EXPECT_TRUE(IsWebAddress(QStringLiteral("ftp://host/file")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("http://.x")));
    // The match is anchored at the start, so a sentence that contains an address is not itself an
    // address.
    EXPECT_FALSE(IsWebAddress(QStringLiteral("see http://x.org")));
}

// The RTF field parses with a real reader; the TEI form encloses the text.
TEST(Links, RtfAndTeiForms)
{
    TLinkFixture t("a {E6|H0|Lhttp://x.org/a|D\\link\\E} b\r\n");
    auto link = t.Field<THyperLink>("{E6");
    ASSERT_NE(link, nullptr);
    // Backslashes and braces are RTF syntax, so the field instruction carries substitutes: "a\b"
    // becomes "a^/b" and "{info}" becomes "^[info^]". Left as they are, they would end the group
    // or start a control word.
    link->Ref = QStringLiteral("http://x.org/a\\b");
    link->Description = QStringLiteral("Quick {info}");
    const QByteArray rtf = link->ToRTF1() + "Click" + link->ToRTF2();
    EXPECT_TRUE(rtf.startsWith("{\\field {\\*\\fldinst HYPERLINK \"http://x.org/a^/b\" \\\\ o Quick ^[info^] }"
                               "{\\fldrslt "))
        << rtf.constData();
    // The two closing braces end the result group and the field group, both opened by ToRTF1; the
    // link text has to stand between the two calls.
    EXPECT_TRUE(rtf.endsWith("Click}}"));
    EXPECT_TRUE(UnrtfText(rtf).contains(QStringLiteral("Click"))) << UnrtfText(rtf).toStdString();
    // Without a description the tooltip switch must go as well, not stay behind with an empty
    // text.
    link->Description.clear();
    EXPECT_FALSE(link->ToRTF1().contains("\\\\ o"));

    // The ampersand and the quotes would break the target attribute if they were written
    // unescaped, and xmllint would then report the document as malformed.
    link->Ref = QStringLiteral("http://x.org/?a=1&b=\"2\"");
    const QByteArray xml = LinksTestXml([&](TXMLFile& f) { EXPECT_TRUE(link->ToXML(f)); });
    EXPECT_TRUE(xml.contains("<ref target=")) << xml.constData();
    EXPECT_EQ(XmlLintErrors(xml).toStdString(), "") << xml.constData();
    std::unique_ptr<TTextField> imported = FieldRegistry::FromTEI(t.F(), "ref target=\"https://x.org/p\"");
    auto* back = dynamic_cast<THyperLink*>(imported.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Ref, QStringLiteral("https://x.org/p"));
    // The import applies the same whole-address rule as typed text, so a TEI file cannot bring in
    // a command as a link target.
    EXPECT_EQ(FieldRegistry::FromTEI(t.F(), "ref target=\"run.sh http://x\""), nullptr);
}

// Parameters of hyperlinks read back; graphic links drop polygons of two points.
TEST(Links, Parameters)
{
    TLinkFixture t("x\r\n");
    THyperLink h(t.F(), -1);
    h.Typ = 1;
    // The bar, backslash and braces are also the separators of the field syntax, so GetParam has
    // to protect them for ParseParams to find the same values again.
    h.Ref = QStringLiteral("a|b@c\\d.ef");
    h.Description = QStringLiteral("tip {x}");
    THyperLink hb(t.F(), -1);
    hb.ParseParams(h.GetParam());
    EXPECT_EQ(hb.Typ, 1);
    EXPECT_EQ(hb.Ref, h.Ref);
    EXPECT_EQ(hb.Description, h.Description);

    TGraphicLink g(nullptr, -1);
    // A "P" starts a polygon, "-" separates its points and "," the two coordinates. "P1,1-5,1-5,5"
    // has three points and stays, "P2,2-3,3" has two and is dropped, and "P0,0-9,0-9,9-0,9" has
    // four and moves up to index 1.
    g.ParseParams("8|D0|P1,1-5,1-5,5|P2,2-3,3|P0,0-9,0-9,9-0,9|Vzoom");
    ASSERT_EQ(g.Area.size(), 2u);
    EXPECT_EQ(g.Area[1].size(), 4u);
    EXPECT_EQ(g.ViewParams, QStringLiteral("zoom"));
    TGraphicLink gb(nullptr, -1);
    gb.ParseParams(g.GetParam());
    EXPECT_EQ(gb.Area, g.Area);
}

// The picture box is a square of the character size, its baseline at a
// fifth; a hidden link draws the faded picture.
TEST(Links, GraphicLinkBox)
{
    TLinkFixture t("x\r\n");
    TGraphicLink g(t.F(), -1);
    TSchrift s;
    s.Size = 120;
    const QSize box = g.GetGraphicExtent(&s);
    EXPECT_EQ(box.width(), box.height());
    EXPECT_EQ(box.width(), DeciPtToFine(120));
    // The integer division comes first, so the order matters: a width of 250 gives 250 / 100 * 20
    // = 40, not 50.
    EXPECT_EQ(g.GetGraphicBaseline(&s), box.width() / 100 * 20);
    // The sign of the size does not count for the box: -120 must give the same width as 120.
    s.Size = -120;
    EXPECT_EQ(g.GetGraphicExtent(&s).width(), DeciPtToFine(120));
    ASSERT_FALSE(LinkPictures::Plain().isNull());
    ASSERT_FALSE(LinkPictures::Faded().isNull());
    EXPECT_NE(LinkPictures::Plain().pixel(8, 8), LinkPictures::Faded().pixel(8, 8));
}

// TEI: the export names the surface; the import finds zone or graphic and
// resolves the url against a local TEI file.
TEST(Links, GraphicLinkTEI)
{
    TLinkFixture t("x\r\n");
    auto tei = std::make_unique<TRecordingTEI>();
    // The reference is taken before the pointer moves into the service, which then owns the
    // recorder; it is valid only until another service is installed.
    TRecordingTEI& rec = *tei;
    TTEIServices::Install(std::move(tei));
    TGraphicLink g(t.F(), -1);
    g.SetFileName(QStringLiteral("/img/p1.png"));
    g.ParseParams("8|P1,1-5,1-5,5");
    // False here, where the hyperlink gives true: the milestone is an empty element and does not
    // enclose the text that follows.
    const QByteArray xml = LinksTestXml([&](TXMLFile& f) { EXPECT_FALSE(g.ToXML(f)); });
    EXPECT_TRUE(xml.contains("<milestone unit=\"facs\" facs=\"#surf1\" />")) << xml.constData();
    EXPECT_EQ(rec.Surfaces, QStringList({QStringLiteral("/img/p1.png zone")}));
    EXPECT_EQ(XmlLintErrors(xml).toStdString(), "") << xml.constData();

    // Three targets for the lookup by xml:id: z0 is a zone in a surface without a graphic, z1 a
    // zone beside a graphic, and g1 the graphic itself.
    rec.Document = "<TEI><facsimile><surface><zone xml:id=\"z0\" points=\"0,0 1,0 1,1\"/></surface>"
                   "<surface><graphic url=\"img/a.png\" xml:id=\"g1\"/><zone xml:id=\"z1\" points=\"1,2 3,4 5,6\"/>"
                   "</surface></facsimile></TEI>";
    rec.Address = QStringLiteral("file:///data/ed/doc.xml");
    std::unique_ptr<TTextField> zone = FieldRegistry::FromTEI(t.F(), "milestone unit=\"facs\" facs=\"z1\"");
    auto* z = dynamic_cast<TGraphicLink*>(zone.get());
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Area.size(), 1u);
    // The zone takes its picture from the graphic in the same surface. The relative url is joined
    // to the folder of the TEI file: "/data/ed/doc.xml" and "img/a.png" give "/data/ed/img/a.png".
    EXPECT_EQ(z->FileName(), QStringLiteral("/data/ed/img/a.png"));
    // With a remote TEI file there is no local folder to join, so the url stays as it was written.
    // The id names the graphic and not a zone, so the link covers the whole picture and has no
    // polygon.
    rec.Address = QStringLiteral("http://host/doc.xml");
    std::unique_ptr<TTextField> whole = FieldRegistry::FromTEI(t.F(), "milestone unit=\"facs\" facs=\"g1\"");
    auto* w = dynamic_cast<TGraphicLink*>(whole.get());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Area.empty());
    EXPECT_EQ(w->FileName(), QStringLiteral("img/a.png"));
    EXPECT_EQ(FieldRegistry::FromTEI(t.F(), "milestone unit=\"facs\" facs=\"z0\""), nullptr)
        << "a surface without a graphic is skipped";
    // Takes the recorder out again so that later tests do not export into it; rec must not be used
    // after this.
    TTEIServices::Install(nullptr);
}

namespace {

class TRecordingDialogs : public TLinkDialogs {
public:
    bool GraphicsHint(const TGraphicLink& GL, QPoint) override
    {
        Hints << GL.StoredFileName();
        return true;
    }
    QStringList Hints;
};

}  // namespace

// Only an existing local file is previewed; a remote address shows its
// tooltip and is never fetched.
TEST(Links, GraphicLinkHover)
{
    TLinkFixture t("x\r\n");
    auto dialogs = std::make_unique<TRecordingDialogs>();
    TRecordingDialogs& rec = *dialogs;
    TLinkDialogs::Install(std::move(dialogs));
    const QString local = t.fx.Context().TempFolder() + QStringLiteral("/page.png");
    // A real file is needed on disk, since the preview depends on whether the target exists.
    QImage(4, 4, QImage::Format_RGB32).save(local);
    TGraphicLink g(t.F(), -1);
    g.SetFileName(QStringLiteral("http://host/a.png"));
    EXPECT_FALSE(g.TargetExists());
    g.Hover(QPoint());
    // Only the missing preview counts for a remote address; the return value of Hover is left open
    // here because a tooltip may still be shown.
    EXPECT_TRUE(rec.Hints.isEmpty());
    g.SetFileName(local);
    EXPECT_TRUE(g.TargetExists());
    EXPECT_TRUE(g.Hover(QPoint()));
    EXPECT_EQ(rec.Hints, QStringList({local}));
    // With previews switched off in the preferences an existing local file shows none either, so
    // the count stays at 1.
    Preferences().PopupGraphics = false;
    g.Hover(QPoint());
    EXPECT_EQ(rec.Hints.size(), 1);
    TLinkDialogs::Install(nullptr);
}
