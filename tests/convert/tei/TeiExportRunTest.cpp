// The export as a run: failures leave no file and say so, the fields write
// through the exporter's services, which are put back afterwards, and the
// file stays well-formed whatever the document holds.
#include "TeiExportFixture.h"

#include "convert/tei/TTEIServices.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/format/TFontVorl.h"
#include "core/format/TSchrift.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "platform/TUserInteraction.h"
#include "support/Fakes.h"
#include "support/TestSiglum.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A field that asks the exporter for ids and a surface.
class TIdAskingField : public TTextFieldObject {
public:
    bool UpdateWithReferences() const override { return false; }
    void Update(::TLocation*) override {}
    bool IsCrossdoc() const override { return false; }
    void SetNeedUmbruch() override {}
    // Writes only the opening tag; the test expects the closing one after the field's text, under
    // the name that XMLTag gives.
    bool ToXML(TXMLFile& Export) override
    {
        // Fetched at the time of the call, because the exporter's services are current only while
        // it runs.
        TTEIServices& tei = TTEIServices::Current();
        // The id is taken before the surface, which fixes the numbering the test expects: the
        // first field gets ID1 and its surface ID2, the second field gets ID3 and finds the
        // surface of the same picture again as ID2.
        const QByteArray id = tei.GetUniqueID();
        const QString surface = tei.AddSurface(QStringLiteral("/pictures/leaf.png"), nullptr);
        Export.ATag("seg xml:id=\"" + id + "\" facs=\"#" + surface.toUtf8() + '"', XmlTag::Opening, 4);
        return true;
    }
    QByteArray XMLTag() const override { return "seg"; }
};

// Ignores the file and the number asked for, so both E99 fields of the test text become id-asking
// fields.
class TIdAskingFields : public TFieldServices {
public:
    std::unique_ptr<TTextFieldObject> GetField(TDCFile&, int32_t) override
    {
        return std::make_unique<TIdAskingField>();
    }
};

// Adds nothing to its base: the test needs only an instance of its own, whose address it can
// compare after the export.
class TMarkedTEIServices : public TTEIServices {};

// For document 1 and the polygon 1,1-5,1-5,5 this gives {E8|D1|P1,1-5,1-5,5\pic\E}. The polygon
// goes in unchanged, so a caller can append a second one with |P.
QByteArray GraphicLinkMarkup(int32_t doc, const QByteArray& polygon)
{
    return "{E8|D" + QByteArray::number(doc) + "|P" + polygon + "\\pic\\E}";
}

}  // namespace

// Each block opens an edition of its own, so the boxes and answers of one case do not reach the
// next. The flag starts as the opposite of what is expected, so a value left unset cannot pass.
TEST(TeiExportRun, FailuresLeaveNoFile)
{
    {
        SCOPED_TRACE("Abort answered Yes");
        TTeiEdition edition(TeiParts("a b c"));
        edition.Test().UI().FAbortProgress = true;
        edition.Test().UI().FAnswers = {MsgBox::IdYes};
        bool ok = true;
        edition.Export(1, &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(QFile::exists(edition.Out()));
        EXPECT_EQ(edition.Test().Boxes(), QStringLiteral("Exporting File: Cancel file export?"));
    }
    {
        SCOPED_TRACE("Abort answered No");
        TTeiEdition edition(TeiParts("a b c"));
        edition.Test().UI().FAbortProgress = true;
        // The same abort as above, but answering No lets the export run to its end, and the file
        // must be complete enough for xmllint.
        edition.Test().UI().FAnswers = {MsgBox::IdNo};
        bool ok = false;
        edition.Export(1, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
    }
    {
        SCOPED_TRACE("missing folder");
        TTeiEdition edition(TeiParts("a b c"));
        bool ok = true;
        // Nothing creates this folder, so the file cannot be created in it; the message must name
        // the full path.
        edition.Export(1, &ok, QStringLiteral("missing/out.xml"));
        EXPECT_FALSE(ok);
        EXPECT_EQ(edition.Test().Boxes(),
                  QStringLiteral("XML Export: Could not create ") + edition.Out(QStringLiteral("missing/out.xml")) + u'.');
    }
    {
        SCOPED_TRACE("read-only folder");
        TTeiEdition edition(TeiParts("a b c"));
        const QString folder = edition.Test().Docs() + QStringLiteral("/locked");
        ASSERT_TRUE(QDir().mkpath(folder));
        // Mode 0555 lets the folder be read and entered, but no file be created in it.
        ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
        if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
            // Write permission must come back before leaving, since the files in a folder cannot
            // be deleted without it.
            chmod(folder.toLocal8Bit().constData(), 0755);
            return;  // root writes anyway; the missing folder above covered the message
        }
        // From here to the chmod only EXPECT is used, so a failed check still reaches the line
        // that unlocks the folder.
        bool ok = true;
        edition.Export(1, &ok, QStringLiteral("locked/out.xml"));
        EXPECT_FALSE(ok);
        EXPECT_EQ(edition.Test().Boxes(), QStringLiteral("XML Export: Could not create ") + folder + QStringLiteral("/out.xml."));
        chmod(folder.toLocal8Bit().constData(), 0755);
    }
}

// An error while the body is written used to leave a partial file and a
// success; now the export fails, says so and removes the file.
TEST(TeiExportRun, AnErrorInTheBodyFailsAndRemovesTheFile)
{
    // The 400 words make about 3 KB of body, so that the export has enough to write for the
    // failure to strike.
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "word" + QByteArray::number(i) + ' ';
    TTeiEdition edition(TeiParts(text.trimmed()));
    // Put in after the edition is open, so the failure hits the export and not the writing or
    // reading of the edition itself.
    auto& files = edition.Test().Test().UseFiles(std::make_unique<TFailingFileOps>(3, TFailingFileOps::kWrite));
    bool ok = true;
    edition.Export(1, &ok);
    // Shows that the failure was really reached; otherwise the checks below would say nothing
    // about a write error.
    EXPECT_TRUE(files.Fired());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(edition.Out()));
    EXPECT_EQ(edition.Test().Boxes(), QStringLiteral("XML Export: Could not create ") + edition.Out() + u'.');
}

TEST(TeiExportRun, FieldsWriteThroughTheExporterAndTheServicesComeBack)
{
    TTeiEdition edition(TeiParts("a {E99\\x\\E} b {E99\\y\\E} c"));
    // Must follow the constructor of the edition, which installs the editor's field services and
    // would replace these.
    TFieldServices::Install(std::make_unique<TIdAskingFields>());
    auto marked = std::make_unique<TMarkedTEIServices>();
    // The plain pointer is taken before the move, which leaves marked empty.
    TTEIServices* before = marked.get();
    TTEIServices::Install(std::move(marked));
    bool ok = false;
    const QByteArray file = edition.Export(1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(file.contains("<seg xml:id=\"ID1\" facs=\"#ID2\">x</seg>")) << file.constData();
    EXPECT_TRUE(file.contains("<seg xml:id=\"ID3\" facs=\"#ID2\">y</seg>")) << file.constData();
    // The picture is written relative to the folder of the exported file, which differs from run
    // to run, so the expected path is computed here.
    const QString url = QDir(QFileInfo(edition.Out()).absolutePath()).relativeFilePath(QStringLiteral("/pictures/leaf.png"));
    EXPECT_TRUE(file.contains("<graphic xml:id=\"ID2\" url=\"" + url.toUtf8() + "\" />")) << file.constData();
    EXPECT_EQ(&TTEIServices::Current(), before);
    EXPECT_EQ(XmlLintErrors(edition.Out()), QString());

    // A failed export puts them back as well.
    edition.Test().Test().UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite));
    // The flag still holds true from the first export, so the check below proves that this one
    // reported its failure.
    edition.Export(1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(&TTEIServices::Current(), before);
    // Comes after the last comparison, because it takes out the instance that before points to.
    TTEIServices::Install(nullptr);
}

TEST(TeiExportRun, RealGraphicLinksAndHyperlinks)
{
    const QString picture = QStringLiteral("/data/pictures/leaf 1.png");
    // The markup must carry the picture's id before the edition can be built from it, so a
    // throwaway document is asked for that id first.
    TTeiEdition probe(TeiParts("x"));
    const int32_t doc = probe.D().Format->DocRefFileToID(picture);
    const QByteArray text = "a {E6|H0|Lhttp://example.org/x?a=1&b=2|D\\link\\E} b " + GraphicLinkMarkup(doc, "1,1-5,1-5,5") +
                            " c " + GraphicLinkMarkup(doc, "1,1-5,1-5,5") + " d " + GraphicLinkMarkup(doc, "2,2-8,2-8,8") +
                            " e " + GraphicLinkMarkup(doc, "1,1-5,1-5,5|P9,9-12,9-12,12");
    TTeiEdition edition(TeiParts(text));
    // The second document must give the picture the same id, or the links in its text would name
    // another one.
    ASSERT_EQ(edition.D().Format->DocRefFileToID(picture), doc);
    bool ok = false;
    const QByteArray file = edition.Export(1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(file.contains("<ref target=\"http://example.org/x?a=1&amp;b=2\">link</ref>")) << file.constData();
    // Links with equal polygons share a zone: the links after b and c both point to ID1, the one
    // after d has ID2, and the one after e, with two polygons, has ID3.
    EXPECT_EQ(file.count("<milestone unit=\"facs\" facs=\"#ID1\" />"), 2) << file.constData();
    EXPECT_EQ(file.count("<milestone unit=\"facs\" facs=\"#ID2\" />"), 1) << file.constData();
    EXPECT_EQ(file.count("<milestone unit=\"facs\" facs=\"#ID3\" />"), 1) << file.constData();
    const QString url = QDir(QFileInfo(edition.Out()).absolutePath()).relativeFilePath(picture);
    // All four links name one picture, so there is one surface. The hyphens between points become
    // blanks, 1,1-5,1-5,5 turning into 1,1 5,1 5,5. Two polygons in one link give an outer zone
    // with the id and an inner one for each, even where ID1 already has the same points.
    EXPECT_TRUE(file.contains("<facsimile><surface><graphic url=\"" + url.toUtf8() + "\" />"
                              "<zone xml:id=\"ID1\" points=\"1,1 5,1 5,5\" />"
                              "<zone xml:id=\"ID2\" points=\"2,2 8,2 8,8\" />"
                              "<zone xml:id=\"ID3\"><zone points=\"1,1 5,1 5,5\" /><zone points=\"9,9 12,9 12,12\" />"
                              "</zone></surface></facsimile>"))
        << file.constData();
    EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
}

// Markup characters and controls in every place a user's text reaches.
TEST(TeiExportRun, HostileTextStaysWellFormed)
{
    // The five characters that XML reserves in text or attribute values.
    const QByteArray nasty = "&<>\"'";
    const QByteArray text = "a{C\\c" + nasty + "\\C} b " + nasty + " \xF0\x9D\x84\x9E {Q\\x:" + nasty +
                            "\\Q} {Q\\t:hi rend=\\Q}c{Q\\t:/hi\\Q} {Q\\t:/nothing\\Q} {Q\\t:good n=\"1\"\\Q}d{Q\\t:/good\\Q}"
                            " {V1\\A\\V}";
    TTeiEdition edition(TeiParts(text, TeiEntry("1", "b", "x 1")));
    TDateiFormat& format = *edition.D().Format;
    format.Sigla[0].Txt = QString::fromUtf8("A" + nasty + " sup" + nasty);
    // The control character 1 may not stand in XML 1.0 even as a character reference, so it has to
    // be dropped and not escaped.
    format.Sigla[0].Comments = QString::fromUtf8(nasty + "\x01");
    format.AppFile(1)->Bezeichnung = QString::fromUtf8(nasty);
    format.AppFile(1)->SetCriticus(1);
    TSchrift s;
    s.Undefine();
    // A result above 0 is required here and below, so that both style names are really in the
    // document when it is exported.
    ASSERT_GT(format.NeueFontVorlage(QString::fromUtf8(nasty), 9, 0, s, false), 0);
    ASSERT_GT(format.NeueParaVorlage(QString::fromUtf8(nasty), 9, 0, format.TxtFile->Ab, false), 0);
    Preferences().XMLRenderCSS = 2;
    bool ok = false;
    // The file name holds markup characters as well, since it too is text that a user chooses.
    const QByteArray file = edition.Export(1, &ok, QString::fromUtf8("out&\"<>.xml"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(XmlLintErrors(edition.Out(QString::fromUtf8("out&\"<>.xml"))), QString());
    // These four bytes are one character, but two UTF-16 units in a QString; converting the halves
    // one by one would spoil it.
    EXPECT_TRUE(file.contains("\xF0\x9D\x84\x9E")) << "an astral character is written whole";
    EXPECT_FALSE(file.contains('\x01'));
    EXPECT_TRUE(file.contains("<good n=\"1\">d</good>")) << file.constData();
    EXPECT_TRUE(file.contains("&lt;hi rend=&gt;c&lt;/hi&gt;")) << file.constData();
    EXPECT_TRUE(file.contains("&lt;/nothing&gt;")) << file.constData();
    // The three are hi with an attribute lacking its value, the /hi that therefore closes nothing,
    // and /nothing, which was never opened. The good pair is kept as tags and not counted.
    EXPECT_EQ(edition.Test().Boxes(),
              QStringLiteral("XML Export: 3 raw tags (\"t\" commands or XML notes) were no well-formed tags and were "
                             "written as text."));
}

// Regression: a document without main text (an import whose apparatus
// stands in other files) exported a TEI file with a header alone, which
// TEI readers refuse: it holds its text with an empty body.
TEST(TeiExportRun, AnEditionWithoutTextKeepsItsTextElement)
{
    // The Text part then holds the section tag alone.
    TTeiEdition edition(TeiParts(""));
    bool ok = false;
    const QByteArray file = edition.Export(1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
    EXPECT_TRUE(file.contains("<body />") || file.contains("<body/>")) << file.constData();
    // Rising offsets show that the body lies inside the text element.
    EXPECT_LT(file.indexOf("<text"), file.indexOf("<body")) << file.constData();
    EXPECT_LT(file.indexOf("<body"), file.indexOf("</text>")) << file.constData();
}

TEST(TeiExportRun, XmlNotesOpenAtTheirFirstWordAndCloseAfterTheirLast)
{
    // Words count from 0, so 1-2 covers b and c. The second body, 1bad, cannot become an element,
    // because an XML name may not begin with a digit.
    TTeiEdition edition(TeiParts("a b c d", "\r\n", TeiEntry("1-2", "", "persName ref=\"#p&1\"") +
                                                        TeiEntry("3", "", "1bad"),
                                 1, 1));
    // Purpose 1 makes the bodies of this part tags around their words; it is set after opening and
    // before the export.
    edition.D().Format->NotFile(1)->Purpose = 1;
    bool ok = false;
    const QByteArray file = edition.Export(1, &ok);
    ASSERT_TRUE(ok);
    // The blank after c stays outside the element, and the ampersand in the attribute is escaped.
    EXPECT_TRUE(file.contains("a <persName ref=\"#p&amp;1\">b c</persName> ")) << file.constData();
    EXPECT_FALSE(file.contains("<1bad")) << file.constData();
    EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
}
