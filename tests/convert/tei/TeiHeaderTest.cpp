// The prolog, the header's witness list, layers and renditions, and the
// companion CSS file.
#include "TeiExportFixture.h"

#include "convert/tei/TTEIServices.h"
#include "core/TPreferences.h"
#include "core/format/TSchrift.h"
#include "core/witnesses/TMs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "support/TestSiglum.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the table: the edition is built from text and app, then changed by prepare, which may
// be empty. The snippets of inOrder must follow one another in the header, and those of absent
// must not occur in it.
struct THeaderCase {
    const char* name;
    std::function<void(TDatei&)> prepare;
    QByteArray text;
    QByteArray app;
    std::vector<QByteArray> inOrder;
    std::vector<QByteArray> absent;
};

// Cuts the file before the header's end tag, so that a snippet cannot be found in the body by
// mistake. Without an end tag the whole file comes back, and a failure message then shows all of
// it.
QByteArray TeiHeaderOf(const QByteArray& file)
{
    const qsizetype end = file.indexOf("</teiHeader>");
    return end < 0 ? file : file.left(end);
}

}  // namespace

// An id is "M", the witness number and the abbreviations of its attribute bits. Bit 1 adds
// nothing, so 1 and 0 both give M12; 4 adds "ac.", and 2 | 64 together add "vl.mg.".
TEST(TeiHeader, WitnessIdsCarryTheirQualifiers)
{
    EXPECT_EQ(TeiWitnessId(TMs{12, 1}), "M12");
    EXPECT_EQ(TeiWitnessId(TMs{12, 0}), "M12");
    EXPECT_EQ(TeiWitnessId(TMs{12, 1 | 4}), "M12ac.");
    EXPECT_EQ(TeiWitnessId(TMs{3, 2 | 64}), "M3vl.mg.");
}

TEST(TeiHeader, Table)
{
    // H holds G and K, both of which hold A.
    auto groups = [](TDatei& D) {
        // The first argument is the number in the text's V tags and in the expected ids, so A,
        // number 4, becomes sig4. The nesting follows from the witness sets: {1, 2} and {1, 3} lie
        // within {1, 2, 3}, and {1} lies in both.
        D.Format->Sigla = {TestSiglum(1, "H", "1, 2, 3"), TestSiglum(2, "G", "1, 2"), TestSiglum(3, "K", "1, 3"),
                           TestSiglum(4, "A", "1")};
    };
    const std::vector<THeaderCase> cases{
        {"no witnesses, no sigla: a sourceDesc with an empty p", [](TDatei& D) { D.Format->Sigla.clear(); },
         "a b c", "\r\n", {"<sourceDesc><p /></sourceDesc>"}, {"<listWit"}},
        {"witnesses no reading names are listed with their descriptions",
         [](TDatei& D) {
             // Index 2 is the third siglum, C, which stands for witness 3. The entry names witness
             // 2 alone, so M2 is expected first and the witnesses no reading names come after it.
             D.Format->Sigla[2].Comments = QStringLiteral("Codex Cusanus");
             // Siglum number 4 stands for witness 7: the expected id is M7, taken from the witness
             // and not from the siglum's place.
             D.Format->Sigla.push_back(TestSiglum(4, "Vat", "7"));
             D.Format->Sigla.back().Comments = QStringLiteral("Vaticanus & co.");
         },
         "a b c", TeiEntry("1", "b", "x 2"),
         {"<witness xml:id=\"M2\"><abbr>B</abbr></witness>", "<witness xml:id=\"M1\"><abbr>A</abbr></witness>",
          "<witness xml:id=\"M3\"><abbr>C</abbr>: Codex Cusanus</witness>",
          "<witness xml:id=\"M7\"><abbr>Vat</abbr>: Vaticanus &amp; co.</witness></listWit>"},
         {}},
        {"apparatus witnesses carry their sigla", {}, "a b c", TeiEntry("1", "b", "x 1 2"),
         {"<listWit><witness xml:id=\"M1\"><abbr>A</abbr></witness><witness xml:id=\"M2\"><abbr>B</abbr></witness>"
          "<witness xml:id=\"M3\"><abbr>C</abbr></witness></listWit>"},
         {}},
        {"a siglum used twice is written once", {}, "a {V1\\A\\V} b {V1\\A\\V}", "\r\n",
         {"<witness xml:id=\"sig1\" sameAs=\"M1\"><abbr>A</abbr></witness>", "<witness xml:id=\"M1\">M1</witness>"},
         {"sameAs=\"sig1\""}},
        {"hierarchical listWit nests the groups' sigla, a second time by sameAs", groups,
         "{V1\\H\\V} {V4\\A\\V}", "\r\n",
         {"<listWit xml:id=\"sig1\"><head><abbr>H</abbr></head>",
          "<listWit xml:id=\"sig2\"><head><abbr>G</abbr></head>",
          "<witness xml:id=\"sig4\" sameAs=\"M1\"><abbr>A</abbr></witness><witness xml:id=\"M2\">M2</witness>"
          "</listWit>",
          "<listWit xml:id=\"sig3\"><head><abbr>K</abbr></head><witness sameAs=\"sig4\"><abbr>A</abbr></witness>"
          "<witness xml:id=\"M3\">M3</witness></listWit></listWit>",
          "<witness xml:id=\"M1\">M1</witness></listWit>"},
         {}},
        // The groups that no text names are the edition's groups too: each
        // stays a group, side by side.
        {"flat listWit without the preference",
         [groups](TDatei& D) {
             groups(D);
             // Here A stands in H's list as M1 itself and needs no sig4. The absent snippets prove
             // the flat form: no list may open straight after a head or a witness.
             Preferences().XMLHierarchicalWitnesses = false;
         },
         "{V1\\H\\V}", "\r\n",
         {"<listWit xml:id=\"sig1\"><head><abbr>H</abbr></head><witness xml:id=\"M1\"><abbr>A</abbr></witness>"
          "<witness xml:id=\"M2\">M2</witness><witness xml:id=\"M3\">M3</witness></listWit>"
          "<listWit xml:id=\"sig2\"><head><abbr>G</abbr></head>",
          "</listWit><listWit xml:id=\"sig3\"><head><abbr>K</abbr></head>"},
         {"sig4", "</witness><listWit", "</head><listWit"}},
        {"variantEncoding only with XMLApparatus 0",
         [](TDatei&) { Preferences().XMLApparatus = 1; },
         "a b", "\r\n", {"<taxonomy xml:id=\"annotationTitles\">"}, {"variantEncoding"}},
        {"annotation titles in print order",
         [](TDatei& D) {
             D.Format->NotFile(1)->Bezeichnung = QStringLiteral("Notes & more");
             D.Format->AppFile(1)->Bezeichnung = QStringLiteral("Apparatus <1>");
             // The expected categories follow this string, a1 before n1, although the notes' title
             // is set first.
             D.Format->NotesOrder = "A1N1";
         },
         "a b", "\r\n",
         {"<variantEncoding method=\"double-end-point\" location=\"internal\" />",
          "<category xml:id=\"a1\"><catDesc>Apparatus &lt;1&gt;</catDesc></category>",
          "<category xml:id=\"n1\"><catDesc>Notes &amp; more</catDesc></category>"},
         {}},
        {"rendition ids are XML names",
         [](TDatei& D) {
             TSchrift s;
             s.Undefine();
             s.SetFontStyle(TSchrift::fsItalic, true);
             // The blank and both quotation marks each turn into "_", giving 1_odd__name_, and the
             // prefix "rf-" keeps the id from starting with a digit, which an XML name may not. A
             // failed ASSERT leaves only this lambda; the row's export still runs.
             ASSERT_GT(D.Format->NeueFontVorlage(QStringLiteral("1 odd \"name\""), 7, 0, s, false), 0);
         },
         "a b", "\r\n",
         {"<rendition xml:id=\"rd-Text\" scheme=\"css\">", "<rendition xml:id=\"rd-N1\" scheme=\"css\">",
          "<rendition xml:id=\"rd-A1\" scheme=\"css\">", "<rendition xml:id=\"rf-1_odd__name_\" scheme=\"css\">"},
         {}},
    };
    for (const THeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text, c.app));
        // Done before prepare, so that a row's own changes have the last word.
        edition.D().Format->AppFile(1)->SetCriticus(1);
        // Rows that give {} hold an empty std::function, and calling one would throw.
        if (c.prepare)
            c.prepare(edition.D());
        bool ok = false;
        const QByteArray header = TeiHeaderOf(edition.Export(1, &ok));
        ASSERT_TRUE(ok);
        ExpectSnippetsInOrder(header, c.inOrder);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(header.indexOf(snippet), 0) << snippet.constData() << "\nin\n" << header.constData();
        // The snippets were looked for in the header alone; this check takes the exported file as
        // a whole.
        EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
    }
}

TEST(TeiHeader, PrologAndCssFile)
{
    // In renderCss 0 stands for no styles, 1 for font styles and 2 for font and paragraph styles.
    // The last field is the expected result: whether a CSS file is written.
    struct TPrologCase {
        const char* name;
        int32_t docType;
        uint8_t renderCss;
        bool fontTemplate;
        bool cssFile;
    };
    // With document type 1, value 2 gives a CSS file even without a font template, while value 1
    // needs a template to have anything to write. Type 2 gets none, though its row sets both.
    const std::vector<TPrologCase> cases{
        {"type 1, no CSS", 1, 0, false, false},
        {"type 1, font and paragraph styles", 1, 2, false, true},
        {"type 1, font styles without a font template", 1, 1, false, false},
        {"type 1, font styles with a font template", 1, 1, true, true},
        {"type 2 never writes a CSS file", 2, 2, true, false},
    };
    for (const TPrologCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts("a b"));
        Preferences().XMLRenderCSS = c.renderCss;
        if (c.fontTemplate) {
            TSchrift s;
            s.Undefine();
            s.SetFontStyle(TSchrift::fsBold, true);
            ASSERT_GT(edition.D().Format->NeueFontVorlage(QStringLiteral("strong"), 9, 0, s, false), 0);
        }
        bool ok = false;
        const QByteArray file = edition.Export(c.docType, &ok);
        ASSERT_TRUE(ok);
        const QString css = edition.Out(QStringLiteral("out.css"));
        EXPECT_EQ(QFile::exists(css), c.cssFile);
        if (c.docType == 2) {
            EXPECT_TRUE(file.startsWith("<!DOCTYPE TEI PUBLIC \"-//TEI//DTD TEI P5//EN\" >\r\n<TEI")) << file.left(200).constData();
            // The checks below are about the XML declaration, the stylesheet link and the CSS
            // rules of type 1, so type 2 ends here.
            continue;
        }
        EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << file.left(200).constData();
        // No DOCTYPE: it named a DTD that is not there.
        EXPECT_FALSE(file.contains("<!DOCTYPE")) << file.left(400).constData();
        // The link and the file go together: a document must not point to a CSS file that was not
        // written, nor leave a written one unnamed.
        EXPECT_EQ(file.contains("<?xml-stylesheet type=\"text/css\" href=\"out.css\"?>"), c.cssFile);
        EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
        if (c.cssFile) {
            const QByteArray rules = ReadAll(css);
            // Both checks compare two truth values, so they also fail on a rule that should not be
            // there. The row with value 2 expects "p {" at the start and no hi.strong; the row
            // with value 1 and a template expects the reverse.
            EXPECT_EQ(rules.startsWith("p {"), c.renderCss == 2) << rules.constData();
            EXPECT_EQ(rules.contains("hi.strong {"), c.fontTemplate) << rules.constData();
        }
    }
}

// The header and body meet TEI P5's content models (an excerpt of them, for
// sourceDesc and body, judged by xmllint): a document without numbered
// witnesses still describes its source, and a main text without a paragraph
// break (as a VRNA import leaves it) stands in a paragraph.
TEST(TeiHeader, SourceDescAndBodyMeetTeiP5)
{
    const QString schema = TestData(QStringLiteral("tei/schema/sourcedesc-body.rng"));
    // The rows cross two conditions, so that each is met alone, together and not at all. A CR LF
    // in the text makes a second paragraph; an app of just CR LF has no entry and so names no
    // witness.
    const struct {
        const char* name;
        QByteArray text;
        QByteArray app;
    } cases[] = {
        {"no numbered witnesses", "a b\r\nc d", "\r\n"},
        {"no paragraph break", "a b c", TeiEntry("1", "b", "x 1")},
        {"neither", "a b c", "\r\n"},
        {"witnesses and paragraphs", "a b\r\nc d", TeiEntry("1", "b", "x 1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text, c.app));
        edition.D().Format->AppFile(1)->SetCriticus(1);
        bool ok = false;
        // The returned bytes are not needed, because the check below reads the file that the
        // export wrote.
        edition.Export(1, &ok);
        ASSERT_TRUE(ok);
        // Passing the schema adds the content models to the check, which in the other tests of
        // this file runs without one.
        EXPECT_EQ(XmlLintErrors(edition.Out(), schema), QString());
    }
}
