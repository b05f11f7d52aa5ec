// Small losses of editions made elsewhere, each in the shape an edition
// has it: what the document, the notes page of the HTML export and the TEI
// export keep of it, and again after the program's own TEI export is read
// back and written anew.
#include "TeiImportSupport.h"

#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr char LossWitnesses[] = "<witness xml:id=\"A\">Codex A</witness><witness xml:id=\"B\">Codex B</witness>"
                             "<witness xml:id=\"C\">Codex C</witness>";

QByteArray LossEditionFile(const QByteArray& listWit, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\" "
           "xmlns:xi=\"http://www.w3.org/2001/XInclude\"><teiHeader><fileDesc><titleStmt><title>Probe</title>"
           "</titleStmt><sourceDesc><listWit>" +
           listWit +
           "</listWit></sourceDesc></fileDesc><encodingDesc><variantEncoding method=\"parallel-segmentation\" "
           "location=\"internal\"/></encodingDesc></teiHeader>\n<text><body>" +
           body + "</body></text></TEI>\n";
}

QByteArray LossTeiBody(const QByteArray& tei)
{
    const qsizetype start = tei.indexOf("<body");
    return start < 0 ? tei : tei.mid(start);
}

struct TLossCase {
    const char* name;
    QByteArray body;
    std::vector<QByteArray> notes;   // snippets of the notes page, in order
    std::vector<QByteArray> absent;  // on the notes page
    std::vector<QByteArray> tei;     // snippets of the exported body, in order
    std::vector<QByteArray> teiAbsent = {};
    QByteArray mainText = {};  // the start of the main text; empty: not checked
};

// The program's own files name the witnesses by their numbers: A, B and C
// are 1, 2 and 3 there.
std::vector<QByteArray> ByNumbers(const std::vector<QByteArray>& snippets)
{
    static const QRegularExpression siglum(QStringLiteral("\\b([ABC])\\b"));
    std::vector<QByteArray> out;
    for (const QByteArray& snippet : snippets) {
        QString s = QString::fromUtf8(snippet);
        for (qsizetype at = 0;;) {
            const QRegularExpressionMatch m = siglum.match(s, at);
            if (!m.hasMatch())
                break;
            const QString number = QString::number(m.captured(1)[0].unicode() - u'A' + 1);
            s.replace(m.capturedStart(), 1, number);
            at = m.capturedStart() + 1;
        }
        out.push_back(s.toUtf8());
    }
    return out;
}

void ExpectLossAbsent(const QByteArray& text, const std::vector<QByteArray>& snippets)
{
    for (const QByteArray& snippet : snippets)
        EXPECT_LT(text.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << text.constData() << "]";
}

}  // namespace

TEST(TeiEditionLosses, NotesPageAndExportKeepWhatTheEditionSays)
{
    const std::vector<TLossCase> cases{
        {"a correction that is a blank",
         "<p>Qual<choice><sic>'</sic><corr> </corr></choice>è <app><lem wit=\"#A\">detto</lem><rdg wit=\"#B\">ditto"
         "</rdg></app></p>",
         {"detto] A; ditto B"},
         {},
         {"Qual è <app"},
         {"Qualè"}},
        {"a note of deleted verses",
         "<l n=\"70\">nodo <app><lem wit=\"#A\">ligavit</lem><rdg wit=\"#B\">legavit</rdg></app><note resp=\"editor\">"
         "<l n=\"71\"><del>Quippe pedum digitos</del></l></note></l>",
         {"ligavit] Quippe pedum digitos"},
         {},
         {"line-through", "Quippe pedum digitos"}},
        {"a note inside the entry, of deleted words and others",
         "<p>aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg><note>cancelled: <del>dd ee</del></note></app> ff</p>",
         {"bb] A; cc B", "cancelled: dd ee"},
         {},
         {"dd ee"}},
        {"a reading of deleted words only",
         "<p>aa <app><lem wit=\"#A #B\">Quando</lem><rdg wit=\"#C\"><del>Quando</del></rdg></app> bb</p>",
         {"Quando] A, B; Quando C"},
         {"om."},
         {"<rdg wit=\"#M3\"><hi rend=\"text-decoration:line-through;\">Quando</hi></rdg>"}},
        // The witness's own correction: the reading is what stands after it.
        {"a reading with deleted and kept words",
         "<p>aa <app><lem wit=\"#A\">bb cc</lem><rdg wit=\"#B\">bb <del>xx</del> cc</rdg></app> dd</p>",
         {"bb cc] A"},
         {"xx"},
         {},
         {"xx"}},
        {"an addition at the start of a paragraph",
         "<p><app><lem wit=\"#A\"/><rdg wit=\"#B\">xx</rdg></app> aa bb</p>",
         {"aa] A; xx aa B"},
         {"aa] A; xx B"},
         {"<rdg wit=\"#M2\">xx aa</rdg>"}},
        {"an addition at the start of a later verse",
         "<lg><l>aa bb</l><l><app><lem wit=\"#A\"/><rdg wit=\"#C\">yy zz</rdg></app>\n cc dd</l></lg>",
         {"cc] A; yy zz cc C"},
         {"bb]"},
         {"<rdg wit=\"#M3\">yy zz cc</rdg>"}},
        // Every line of an inscription opens with its break.
        {"an inscription's first break",
         "<ab><lb n=\"1\"/>alpha beta <lb n=\"2\"/>gamma <app><lem wit=\"#A\">delta</lem><rdg wit=\"#B\">delto</rdg>"
         "</app> <lb n=\"3\"/>epsilon</ab>",
         {"delta] A; delto B"},
         {},
         {">alpha beta<lb />gamma"},
         {"<lb />alpha"},
         "alpha beta\rgamma delta\repsilon\r\n"},
        {"a first break after a line of the file, in a division",
         "<div type=\"edition\"><ab>\n  <lb n=\"1\"/>alpha\n  <lb n=\"2\"/>beta\n  <lb n=\"3\"/>gamma <app><lem wit=\"#A\">"
         "delta</lem><rdg wit=\"#C\">delto</rdg></app></ab></div>",
         {"delta] A; delto C"},
         {},
         {">alpha<lb />beta<lb />gamma"},
         {"<lb />alpha"},
         "alpha\rbeta\rgamma delta\r\n"},
        {"a quotation as the lemma and as a reading",
         "<p>he said <app><lem wit=\"#A\">“go.”</lem><rdg wit=\"#B\">“stay”</rdg><rdg wit=\"#C\">“stay.”</rdg></app> "
         "then</p>",
         {"go] A; “stay” B; stay C"},
         {},
         {"<rdg wit=\"#M2\">“stay”</rdg>", "<rdg wit=\"#M3\">“stay.”</rdg>"}},
        // Numbers that are no digits: an Ethiopic numeral, a Roman one.
        {"a lemma of other numbers",
         "<p>ዓመት <app><lem wit=\"#A\">፪</lem><rdg wit=\"#B\">ሁለት</rdg></app> ወር <app><lem wit=\"#A\">Ⅻ</lem>"
         "<rdg wit=\"#C\">duodecim</rdg></app> cc</p>",
         {"፪] A; ሁለት B", "Ⅻ] A; duodecim C"},
         {},
         {"<lem wit=\"#M1\">፪</lem>", "<lem wit=\"#M1\">Ⅻ</lem>"}},
        // The lemma opens with a mark only where the deletion ends.
        {"a lemma that opens with a deletion",
         "<p>aa <app><lem wit=\"#A\"><del>il grazïoso</del><add>, in me raccolto,</add></lem><rdg wit=\"#B\">"
         "il dilettoso</rdg></app> bb</p>",
         {"raccolto] A; il dilettoso B"},
         {",il"},
         {"<rdg wit=\"#M2\">il dilettoso</rdg>"},
         {",il"}},
        {"an entry on one character of a run without blanks",
         "<p>爾時世尊告諸比丘此族姓子<app><lem wit=\"#A\">璝</lem><rdg wit=\"#B\">傀</rdg></app>異常人所說如是</p>",
         {"璝] A; 傀 B"},
         {"子璝", "璝異"},
         {"此族姓子<app", "<lem wit=\"#M1\">璝</lem><rdg wit=\"#M2\">傀</rdg></app>璝", "異常人所說如是"},
         {"\xE2\x80\x8C", "&#x200C;", "&#8204;"}},
        {"an inclusion with its fallback",
         "<p>aa <xi:include href=\"https://example.org/prefixes.xml\"><xi:fallback>fallback words</xi:fallback>"
         "</xi:include> bb <app><lem wit=\"#A\">cc</lem><rdg wit=\"#B\">dd</rdg></app></p>",
         {"cc] A; dd B"},
         {},
         {"aa fallback words bb"},
         {"\xEF\xBF\xBC"}},
    };
    for (const TLossCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"), LossEditionFile(LossWitnesses, c.body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        // The edition, then the program's own export of it read back.
        for (const bool own : {false, true}) {
            SCOPED_TRACE(own ? "own export" : "edition");
            if (!c.mainText.isEmpty())
                EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")).toStdString(), c.mainText.toStdString());
            const QByteArray notes = TeiHtmlApparatus(*D, t.Docs());
            ExpectSnippetsInOrder(notes, own ? ByNumbers(c.notes) : c.notes);
            ExpectLossAbsent(notes, c.absent);
            const QString out = t.Docs() + QStringLiteral("/export.xml");
            ASSERT_TRUE(ExportTEIFile(*D, out, 1));
            const QByteArray body = LossTeiBody(ReadAll(out));
            ExpectSnippetsInOrder(body, c.tei);
            ExpectLossAbsent(body, c.teiAbsent);
            D = ImportTeiFile(out);
            ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        }
    }
}

// A witness that no reading names, one listed inside another (a hand, a
// corrector) and the groups of a nested list, three deep, are sigla of the
// document, the groups as groups; the export lists them all again.
TEST(TeiEditionLosses, EveryListedWitnessIsASiglum)
{
    const QByteArray listWit =
        "<witness xml:id=\"A\">Codex A</witness><witness xml:id=\"B\">Codex B</witness>"
        "<witness xml:id=\"C1\">Codex C<listWit><witness xml:id=\"C1v\">corrector of C</witness></listWit></witness>"
        "<witness xml:id=\"C2\">Codex C2 <witness xml:id=\"C2pc\">C2 after correction</witness></witness>"
        "<listWit xml:id=\"grpD\"><head>Group D</head><witness xml:id=\"D1\">Paris 1</witness>"
        "<listWit xml:id=\"grpE\"><head>Sub E</head><witness xml:id=\"E1\">Rome</witness>"
        "<witness xml:id=\"E2\">Milan</witness><listWit xml:id=\"grpG\"><head>Sub G</head>"
        "<witness xml:id=\"G1\">Turin</witness><witness xml:id=\"G2\">Bologna</witness></listWit></listWit></listWit>"
        "<witness xml:id=\"F\">Unused F</witness>";
    const QByteArray sigla = "A = 1 (Codex A)\nB = 2 (Codex B)\nC1 = 3 (Codex C)\nC1v = 4 (corrector of C)\n"
                             "C2 = 5 (Codex C2)\nC2pc = 6 (C2 after correction)\ngrpD = 7, 8, 9, 10, 11 (Group D)\n"
                             "D1 = 7 (Paris 1)\ngrpE = 8, 9, 10, 11 (Sub E)\nE1 = 8 (Rome)\nE2 = 9 (Milan)\n"
                             "grpG = 10, 11 (Sub G)\nG1 = 10 (Turin)\nG2 = 11 (Bologna)\nF = 12 (Unused F)\n";
    TDocumentTest t;
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"),
                                      LossEditionFile(listWit, "<p>aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc"
                                                               "</rdg></app> dd</p>")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_EQ(TeiSiglaTable(*D->Format).toStdString(), sigla.toStdString());
    const QString out = t.Docs() + QStringLiteral("/export.xml");
    ASSERT_TRUE(ExportTEIFile(*D, out, 1));
    // The groups nest in the written list as in the edition's.
    ExpectSnippetsInOrder(ReadAll(out), {"<listWit>", "<listWit xml:id=", "<abbr>grpD</abbr>", "<abbr>D1</abbr>",
                                         "<listWit xml:id=", "<abbr>grpE</abbr>", "<abbr>E1</abbr>",
                                         "<abbr>E2</abbr>", "<listWit", "<abbr>grpG</abbr>", "<abbr>G2</abbr>", "</listWit>",
                                         "</listWit>", "</listWit>", "</listWit>"});
    D = ImportTeiFile(out);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    // In the order the export lists them.
    QList<QByteArray> again = TeiSiglaTable(*D->Format).split('\n');
    QList<QByteArray> before = sigla.split('\n');
    std::sort(again.begin(), again.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(again, before);
}

// Where an entry bounds a word of a run without blanks, or two entries meet
// inside a word, the export marks the place by the entry and its anchor or
// segment alone: no invisible character enters the text. (Entries written
// as notes after their words keep it: only it tells where the words start.)
TEST(TeiEditionLosses, NoInvisibleSeparatorWhereEntriesBoundAWord)
{
    const QByteArray body =
        "<p>此族姓子<app><lem wit=\"#A\">璝</lem><rdg wit=\"#B\">傀</rdg></app>異常人 φω<app><lem wit=\"#A\">φω</lem>"
        "<rdg wit=\"#B\">φο</rdg></app><app><lem wit=\"#A\">ψψ</lem><rdg wit=\"#C\">ψα</rdg></app>φω bb</p>";
    for (const int apparatus : {0, 1}) {
        SCOPED_TRACE(apparatus);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"), LossEditionFile(LossWitnesses, body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        Preferences().XMLApparatus = apparatus;
        const QString out = t.Docs() + QStringLiteral("/export.xml");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        const QByteArray written = LossTeiBody(ReadAll(out));
        ExpectLossAbsent(written, {"\xE2\x80\x8C", "&#x200C;", "&#8204;"});
    }
}
