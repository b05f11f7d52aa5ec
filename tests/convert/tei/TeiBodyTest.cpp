// The body of the TEI export over small documents: each case names the
// snippets that must stand in the body (in this order) and those that
// must not, and every file must pass xmllint.
#include "TeiExportFixture.h"

#include "app/TPrintLineLayout.h"
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/manager/TPOManager.h"
#include "support/KeptApplication.h"
#include "support/LemmaMarkCases.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One small document with what its export must and must not hold. Each case gets an edition of its
// own, and prepare, where there is one, changes it between opening and export. A part without
// entries is passed as "\r\n".
struct TBodyCase {
    const char* name;
    int32_t apparatus;  // "XMLApparatus"
    QByteArray text;
    QByteArray app;
    QByteArray notes;
    std::vector<QByteArray> inOrder;
    std::vector<QByteArray> absent;
    std::function<void(TDatei&)> prepare;
    uint8_t milestones = 0;  // "XMLMilestones"
    bool laidOut = false;    // lines and pages as the program lays them out
};

// Words 0 to 9 of the main text.
const QByteArray TeiTenWords = "a b c d e f g h i j";

// Makes a paragraph template of the given name and applies it to main-text paragraph n, counted
// from 0. That paragraph must exist, since the search for its start does not check for a missing
// break.
void UseTemplate(TDatei& D, const QString& name, int32_t paragraph)
{
    TDateiFormat& format = *D.Format;
    TAbsatz abs = format.TxtFile->Ab;
    // The id is derived from the paragraph, giving 100, 101 and 102 for the first three, so
    // several templates in one document do not share an id.
    const int32_t id = 100 + paragraph;
    // A failed assertion leaves this helper alone; the calling test goes on with the paragraph
    // unchanged.
    ASSERT_GT(format.NeueParaVorlage(name, id, 0, abs, false), 0);
    TTxtFile& text = *format.TxtFile;
    int32_t at = 1;
    // Each round moves behind one paragraph break, and the 2 steps over its CR and LF. For
    // paragraph 0 the loop does not run and the position stays 1.
    for (int32_t i = 0; i < paragraph; ++i)
        at = text.Search(at, "\r\n") + 2;
    text.ChangeAbsatzFormat(at, abs, id);
}

// Main-text paragraph n (from 0) with a margin-lines setting on its inner
// (k 1) or outer (k 2) margin part.
void UseMarginLines(TDatei& D, int32_t paragraph, int k, int32_t setting)
{
    TTxtFile& text = *D.Format->TxtFile;
    int32_t at = 1;
    for (int32_t i = 0; i < paragraph; ++i)
        at = text.Search(at, "\r\n") + 2;
    TAbsatz abs;
    // The paragraph's present format is read first, so that writing it back changes nothing but
    // the margin part k.
    text.Pos2AbsatzFormat(at, abs);
    // The number is cleared before the lines setting is made, so the setting does not meet a value
    // the paragraph had before.
    abs.A[k].MarginNr = 0;
    abs.A[k].SetMarginNrLines(setting);
    // The -1 stands where UseTemplate passes the id of its template: this change brings no
    // template with it.
    text.ChangeAbsatzFormat(at, abs, -1);
}

}  // namespace

TEST(TeiBody, SnippetsOfTheMergedText)
{
    // Words count from 0, so the entry "3-5" covers d, e and f, and "x 1" is the reading x of
    // witness 1, exported as #M1. An entry's flag is one character, U+0080 plus its bits: U+0085
    // is 128 + 1 + 4, visible and in brackets. The strings hold it in UTF-8, as C2 85.
    const std::vector<TBodyCase> cases{
        {"app 0: app before word 3, anchor w5 after word 5", 0, TeiTenWords, TeiEntry("3-5", "d e f", "x 1"), "\r\n",
         {"c <app type=\"a1\" to=\"#w5\"", "<rdg wit=\"#M1\">x</rdg></app>d e f<anchor xml:id=\"w5\" /> g"},
         {"<seg", "<note"}},
        {"app 1: note before word 3, word 5 in a seg", 1, TeiTenWords, TeiEntry("3-5", "d e f", "x 1"), "\r\n",
         {"c <note place=\"foot\" type=\"a1\"", "targetEnd=\"#w5\"", "</note>d e <seg xml:id=\"w5\">f</seg> g"},
         {"<app", "<anchor xml:id=\"w5\""}},
        {"app 2: note after word 3", 2, TeiTenWords, TeiEntry("3-5", "d e f", "x 1"), "\r\n",
         {"c d<note place=\"foot\"", "</note> e <seg xml:id=\"w5\">f</seg>"},
         {"<app"}},
        // Entry flags: 1 visible, 2 show all, 4 bracket; the lemma is written
        // where the entry is visible.
        {"a hidden entry's lemma is left out", 0, TeiTenWords, "\r\n", TeiEntry("3", "d", "n", "\xC2\x80"),
         {"<mentioned rend=\"hidden\" /> n</note>"}, {"d</mentioned>"}},
        {"a visible entry's lemma is written", 0, TeiTenWords, "\r\n", TeiEntry("3", "d", "n", "\xC2\x81"),
         {"<mentioned rend=\"visible\">d</mentioned> n</note>"}, {}},
        {"show all alone leaves the lemma out", 0, TeiTenWords, "\r\n", TeiEntry("3", "d", "n", "\xC2\x82"),
         {"<mentioned rend=\"showAll\" /> n</note>"}, {"d</mentioned>"}},
        {"visible and show all", 0, TeiTenWords, "\r\n", TeiEntry("3", "d", "n", "\xC2\x83"),
         {"<mentioned rend=\"visible showAll\">d</mentioned> n</note>"}, {}},
        {"visible in brackets", 0, TeiTenWords, "\r\n", TeiEntry("3", "d", "n", "\xC2\x85"),
         {"<mentioned rend=\"visible bracket\">d</mentioned> n</note>"}, {}},
        {"cross reference to words 7 to 9", 0, TeiTenWords + " {R\xC2\x80" "7-9\\see\\R}", "\r\n", "\r\n",
         {"g <anchor xml:id=\"w7s\" />h i j<anchor xml:id=\"w9\" />", "<ref target=\"#w7s #w9\"", ">see</ref>"},
         {}},
        {"note on footnote mark 3", 0, "a b{ N1|I3\\3\\ } c d", "\r\n", TeiEntry("2-2", "", "the note"),
         {"<anchor type=\"N1\" xml:id=\"fn3\" />", "<note place=\"foot\" type=\"n1\"", "n=\"3\" target=\"#fn3\"",
          "targetEnd=\"#fn3\"", "the note</note>"},
         {">3<"}},
        {"two named ranges x", 0, "a {Q\\r:x\\Q}b c{Q\\r:x\\Q} d", "\r\n", "\r\n",
         {"<ref xml:id=\"r-x\" />", "<ref xml:id=\"r-x-e\" />"},
         {}},
        {"a single named range gives both ids at once", 0, "a {Q\\r:x\\Q}b c", "\r\n", "\r\n",
         {"<ref xml:id=\"r-x\" /><ref xml:id=\"r-x-e\" />b"},
         {}},
        {"index range with two levels", 0, "a {Q\\i2:Rome:history\\Q}b c{Q\\i2e:Rome:history\\Q} d", "\r\n", "\r\n",
         {"<index indexName=\"i2\" spanTo=\"ID1\"><term>Rome</term><index><term>history</term></index></index>",
          "<anchor xml:id=\"ID1\" />"},
         {}},
        {"a counter is its number, in no element", 0, "a {T4|IAB|Nx|R0|LN2^'R1\\2.\\T} b", "\r\n", "\r\n",
         {"a 2. b"}, {"</>", "<>"}},
        {"lone CR and byte 29", 0, "a\rb\x1D" "c", "\r\n", "\r\n", {"a<lb />b\xE2\x80\x8C" "c"}, {}},
        {"a text without a paragraph break stands in a p", 0, "a b c", "\r\n", "\r\n",
         {"<body><p rendition=\"#rd-Text\">a b c</p></body>"}, {}},
        {"paragraphs", 0, "a b\r\nc d", "\r\n", "\r\n",
         {"<p rendition=\"#rd-Text\">a b</p>", "<p rendition=\"#rd-Text\">c d</p>"}, {}},
        {"paragraph break inside a reading", 0, TeiTenWords, TeiEntry("3", "d", "x\r\ny 1"), "\r\n",
         {"<rdg wit=\"#M1\">x<lb />y</rdg>"}, {}},
        {"templates L:, M: and heading 2", 0, "verse\r\nnothing\r\ntitle\r\nplain", "\r\n", "\r\n",
         {"<l rendition=\"#rp-L_1\">verse</l>nothing<div><div><head rendition=\"#rp-heading_2\">title</head>",
          "<p rendition=\"#rd-Text\">plain</p></div></div>"},
         {},
         [](TDatei& D) {
             // The prefix decides the element: "L:" gives a verse line, "M:" leaves the
             // paragraph's text without an element, and "heading 2" gives a head inside two nested
             // divs, which stay open for the paragraph after it.
             UseTemplate(D, QStringLiteral("L:1"), 0);
             UseTemplate(D, QStringLiteral("M:x"), 1);
             UseTemplate(D, QStringLiteral("heading 2"), 2);
         }},
        {"chapter lines: margin lines 5 and 6 leave a line unnumbered", 0,
         "{C\\1\\C}a\r\nb\r\nc\r\nd\r\ne", "\r\n", "\r\n",
         {"<milestone n=\"-\" unit=\"line\" />b", "<milestone n=\"-\" unit=\"line\" />c",
          "<milestone n=\"3\" unit=\"line\" />d", "<milestone n=\"4\" unit=\"line\" />e"},
         {},
         [](TDatei& D) {
             // Line a is 1. Line b, with setting 5, is not counted; line c, with setting 6, counts
             // as 2 but shows "-" for its number. So d is 3 and e is 4, and the setting 4 on d
             // changes nothing.
             UseMarginLines(D, 1, 1, 5);
             UseMarginLines(D, 2, 2, 6);
             UseMarginLines(D, 3, 1, 4);
         },
         3},
        {"chapter lines: an uncounted heading line is shown unnumbered", 0, "{C\\1\\C}head\r\nb\r\nc", "\r\n",
         "\r\n",
         {"<milestone n=\"-\" unit=\"line\" /><milestone n=\"1\" unit=\"chapter\" />",
          "<milestone n=\"1\" unit=\"line\" />b", "<milestone n=\"2\" unit=\"line\" />c"},
         {},
         [](TDatei& D) { UseMarginLines(D, 0, 1, 5); },
         3, true},
        {"a chapter numbers the line after it 2 where lines went uncounted", 0,
         "{Q\\cl-3\\Q}a\r\n{C\\1\\C}b\r\nc\r\nd", "\r\n", "\r\n",
         {"<milestone n=\"2\" unit=\"line\" />c", "<milestone n=\"3\" unit=\"line\" />d"},
         {"<milestone n=\"1\" unit=\"line\"", "n=\"-"},
         nullptr, 3, true},
        {"page lines: margin lines 6 leaves the lines unnumbered", 0, "a\r\nb\r\nc", "\r\n", "\r\n",
         {"<milestone n=\"-\" unit=\"line\" />"},
         {"<milestone n=\"1\"", "<milestone n=\"2\""},
         [](TDatei& D) {
             // With setting 6 on all three paragraphs no line shows a number, so neither 1 nor 2
             // may appear in the body.
             for (const int32_t paragraph : {0, 1, 2})
                 UseMarginLines(D, paragraph, 2, 6);
         },
         2, true},
        {"page lines: margin lines 5 leaves the line numbers", 0, "a\r\nb\r\nc", "\r\n", "\r\n",
         {"<milestone n=\"1\" unit=\"line\" />", "<milestone n=\"2\" unit=\"line\" />"},
         {"n=\"-\""},
         [](TDatei& D) {
             // Setting 5, which takes a line out of the chapter count in the cases above, has no
             // effect on lines counted by page: 1 and 2 appear, and no "-".
             for (const int32_t paragraph : {0, 1, 2})
                 UseMarginLines(D, paragraph, 1, 5);
         },
         2, true},
    };
    // The laid-out cases measure with the project's fonts.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData(QStringLiteral("fonts/fonts.conf"))));
    // This follows the setting of FONTCONFIG_FILE because Fontconfig reads the variable when it
    // loads its configuration, and a change after that would come too late.
    KeepApplication();
    for (const TBodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text, c.app, c.notes));
        // The export writes the entries of a critical apparatus as app elements, which the cases
        // with apparatus 0 look for.
        edition.D().Format->AppFile(1)->SetCriticus(1);
        // Line layout and page manager are installed for the whole program, not for this edition,
        // so they are exchanged again at the end of the round.
        if (c.laidOut) {
            TLineLayout::Install(std::make_unique<TPrintLineLayout>());
            TPOManagerBasic::Install(std::make_unique<TPOManager>());
        }
        if (c.prepare)
            c.prepare(edition.D());
        // XMLApparatus chooses the form of the entry: 0 puts an app before the first word, 1 a
        // note there, and 2 a note after that word.
        Preferences().XMLApparatus = c.apparatus;
        Preferences().XMLMilestones = c.milestones;
        bool ok = false;
        edition.Export(1, &ok);
        ASSERT_TRUE(ok);
        const QByteArray body = edition.Body();
        qsizetype from = 0;
        for (const QByteArray& snippet : c.inOrder) {
            // The search starts behind the snippet found before, which checks the order and makes
            // two equal snippets need two places in the body.
            const qsizetype at = body.indexOf(snippet, from);
            EXPECT_GE(at, 0) << snippet.constData() << "\nin\n" << body.constData();
            // After a miss the position stays where it was, so the remaining snippets are still
            // checked and reported.
            if (at >= 0)
                from = at + snippet.size();
        }
        // Unwanted snippets are looked for in the whole body, whatever the position reached above.
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(body.indexOf(snippet), 0) << snippet.constData() << "\nin\n" << body.constData();
        EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
        if (c.laidOut) {
            // Puts the basic page manager back and takes the line layout away, so that a following
            // case without layout is exported without one.
            TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
            TLineLayout::Install(nullptr);
        }
    }
}

// Each reading holds the witness's text for exactly the words its app
// names, the marks around the lemma included (a witness that omits the
// lemma omits them with it, an addition follows them), and no blank of
// its own at either end:
// inside the text and at its end.
TEST(TeiBody, ReadingsHoldTheWitnessTextOfTheirSpan)
{
    // Runs every kind of lemma and reading with every pair of marks, once inside the text and once
    // at its end.
    for (const TLemmaMarkKind& k : LemmaMarkKinds) {
        for (const auto& [open, close] : LemmaMarks) {
            const QByteArray lemma = LemmaBetween(k, open, close);
            for (const bool atEnd : {false, true}) {
                SCOPED_TRACE((QByteArray(k.name) + " of " + lemma + (atEnd ? " at the end" : " inside")).constData());
                // At the end the text's last mark follows the lemma: it is in the app's span.
                const QByteArray last = atEnd && close != "." ? "." : "";
                // With a comma as closing mark the text at the end reads "a", the lemma with its
                // comma, and a full stop. Where the closing mark is itself a full stop none is
                // added, so the text does not end in two.
                TTeiEdition edition(
                    TeiParts("a " + lemma + last + (atEnd ? "" : " z."), TeiEntry(k.words, "", k.reading + " 1")));
                TDateiFormat& format = *edition.D().Format;
                format.AppFile(1)->SetCriticus(1);
                // The keywords are set to the very strings that the readings use and that the
                // expected text is chosen by below, so the test does not depend on the program's
                // own defaults.
                format.AppComm.om = QStringLiteral("om.");
                format.AppComm.add = QStringLiteral("add.");
                format.AppComm.tr = QStringLiteral("tr.");
                Preferences().XMLApparatus = 0;
                // Value 0 writes characters as UTF-8 and not as numeric references, so the marks
                // can be compared byte by byte.
                Preferences().XMLUTF8 = 0;
                bool ok = false;
                edition.Export(1, &ok);
                ASSERT_TRUE(ok);
                const QByteArray body = edition.Body();
                // An addition follows the whole span, its marks included.
                const QByteArray kind = k.reading;
                // An omission expects an empty reading, and an addition the whole span followed by
                // the added "y". Any other reading expects the witness's own text between the
                // marks, with the text's last mark behind it.
                const QByteArray want = kind == "om."          ? QByteArray()
                                        : kind.startsWith("add.") ? lemma + last + " y"
                                                                  : WitnessBetween(k, open, close) + last;
                const QByteArray open1 = "<rdg wit=\"#M1\">";
                const qsizetype from = body.indexOf(open1);
                // An empty reading may be written as an empty element, which has no opening tag to
                // find. If it was written with two tags, the other branch compares the nothing
                // between them.
                if (want.isEmpty() && from < 0) {
                    EXPECT_TRUE(body.contains("<rdg wit=\"#M1\" />")) << body.constData();
                } else {
                    ASSERT_GE(from, 0) << body.constData();
                    const qsizetype to = body.indexOf("</rdg>", from);
                    // The export may write a quotation mark as &quot;, so this is turned back
                    // before the comparison with the plain text.
                    EXPECT_EQ(body.mid(from + open1.size(), to - from - open1.size()).replace("&quot;", "\""), want);
                }
                EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
            }
        }
    }
}

// U+FFFF, U+FFFE, a lone surrogate and C0 controls, in the main text, a
// chapter name, a reading, a lemma and an XML note, written raw or as
// references: none reaches the file, which xmllint reads.
TEST(TeiBody, CharactersXmlCannotHoldStayOut)
{
    // The third group is the surrogate U+D800 forced into three bytes, which is not valid UTF-8.
    // The last three bytes are control characters that XML 1.0 does not allow even as references.
    const QByteArray bad = "\xEF\xBF\xBF" "\xEF\xBF\xBE" "\xED\xA0\x80" "\x07\x0B\x1F";
    for (const uint8_t utf8 : {0, 1, 2}) {
        SCOPED_TRACE(int(utf8));
        // The first apparatus entry belongs to word 0, "a" and "b" with the bad characters between
        // them, and the first notes entry to word 2, the "d".
        auto parts = TeiParts("{C\\c" + bad + "\\C}a" + bad + "b c d" + bad + "\r\ne f",
                              TeiEntry("0", "a" + bad + "b", "x" + bad + "y 1"),
                              TeiEntry("2", "d" + bad, "n" + bad, "\xC2\x81"), 2);
        // The second notes part gets its entry here, on word 1. Its text is an element name with
        // an attribute, so the bad characters stand in an attribute value too.
        for (auto& [name, content] : parts)
            if (name == "Notes2")
                content = TeiEntry("1", "c", "hi rend=\"r" + bad + "\"");
        TTeiEdition edition(parts);
        edition.D().Format->AppFile(1)->SetCriticus(1);
        edition.D().Format->NotFile(2)->Purpose = 1;
        Preferences().XMLApparatus = 0;
        Preferences().XMLUTF8 = utf8;
        bool ok = false;
        const QByteArray file = edition.Export(1, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
        // The replacement character U+FFFD must be present, so the bad characters are not all
        // dropped silently. It is written raw, in decimal (65533) or in hexadecimal, depending on
        // XMLUTF8.
        EXPECT_TRUE(file.contains(utf8 == 0 ? "\xEF\xBF\xBD" : utf8 == 1 ? "&#65533;" : "&#xFFFD;"));
    }
}

// The RTF import leaves such characters in the text; the export of what it
// made is read by xmllint.
TEST(TeiBody, ImportedNoncharactersStayOut)
{
    // This edition's own document is not exported; it provides the test directory and the output
    // path for the imported one.
    TTeiEdition edition(TeiParts("a"));
    UseProgramConverters();
    TDatei* imported = ImportRtfFile(edition.Test(), "{\\rtf1\\ansi A\\u-1?B\\par E\\u55296?F\\par G\\u-2?H\\par}");
    ASSERT_NE(imported, nullptr);
    // The assertion on the result keeps xmllint from judging a file that was not written.
    ASSERT_TRUE(ExportTEIFile(*imported, edition.Out(), 1));
    EXPECT_EQ(XmlLintErrors(edition.Out()), QString());
}
