// What an edition's entries, notes and witnesses hold reaches its TEI file,
// and the program's own file reads back to the same entries: each case is
// checked on the export (snippets in order, xmllint with its ID checks) and
// then imported and exported again.
#include "TeiExportFixture.h"
#include "tests/convert/teiimport/TeiImportSupport.h"

#include "convert/html/THtmlExport.h"
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TEntryCase {
    const char* name;
    QByteArray text;
    QByteArray app;
    QByteArray notes;
    std::vector<QByteArray> inOrder;
    std::vector<QByteArray> absent;
    std::function<void(TDatei&)> prepare;
    int32_t nNotes = 1;
    // False where the import cannot give the document back: it keeps no
    // entry past the text, and reads no mark of a second notes part.
    bool roundTrip = true;
};

// Words 0 to 9 of the main text.
const QByteArray TenWords = "a b c d e f g h i j";

// Each entry of a part as "words: text", its head (flag, lemma) left out:
// the import makes the head anew from the TEI's words.
QStringList EntryBodies(TDatei& D, const QString& part)
{
    static const QRegularExpression entry(QStringLiteral("\\{W[^0-9\\\\]*([0-9-]+)\\\\.*?\\\\W\\}\\s*"));
    const QString text = QString::fromUtf8(TeiPartText(D, part));
    QStringList bodies;
    auto match = entry.globalMatch(text);
    struct THead {
        QString words;
        qsizetype start, end;
    };
    std::vector<THead> heads;
    while (match.hasNext()) {
        const auto m = match.next();
        QString words = m.captured(1);
        const QStringList range = words.split(u'-');
        if (range.size() == 2 && range[0] == range[1])
            words = range[0];
        heads.push_back({words, m.capturedStart(), m.capturedEnd()});
    }
    for (size_t i = 0; i < heads.size(); ++i) {
        const qsizetype next = i + 1 < heads.size() ? heads[i + 1].start : text.size();
        bodies << heads[i].words + QStringLiteral(": ") + text.mid(heads[i].end, next - heads[i].end).trimmed();
    }
    return bodies;
}

const std::vector<TEntryCase>& EntryCases()
{
    static const std::vector<TEntryCase> cases{
        {"the lemma's witnesses make a lem", TenWords, TeiEntry("3", "d", "1; x 2"), "\r\n",
         {"<app type=\"a1\" to=\"#w3\"", "<lem wit=\"#M1\">d</lem><rdg wit=\"#M2\">x</rdg></app>d"},
         {}},
        {"a reading after the last block names no witness", TenWords, TeiEntry("3", "d", "x 2; quanta Markland"),
         "\r\n", {"<rdg wit=\"#M2\">x</rdg><rdg>quanta Markland</rdg></app>"}, {"</rdg><note"}},
        {"text after the last block is a note on the entry", TenWords, TeiEntry("3", "d", "x 2 cf. Verg. Aen."),
         "\r\n", {"<rdg wit=\"#M2\">x</rdg><note>cf. Verg. Aen.</note></app>"}, {}},
        {"a number in the note of an entry that names its witnesses by sigla", TenWords,
         TeiEntry("3", "d", "x {V2\\{Fs95\\B\\F}\\V}; y {V3\\{Fs95\\C\\F}\\V} MS K\xC3\xB6ln 200 f. 2r, cf. line 3"),
         "\r\n",
         {"<rdg wit=\"#M2\">x</rdg><rdg wit=\"#M3\">y</rdg><note>MS K\xC3\xB6ln 200 f. 2r, cf. line 3</note></app>"},
         {"#M200", "#M2\">f."}},
        {"an entry that names no witness holds a reading of none", TenWords,
         TeiEntry("3", "d", "x 2") + TeiEntry("5", "f", "see above"), "\r\n",
         {"<app type=\"a1\" to=\"#w5\"", "<rdg>see above</rdg></app>f"}, {"<note>see above"}},
        {"a reading of no witness keeps its source", TenWords, TeiEntry("3", "d", "tace Smith; is vel"), "\r\n",
         {"<app type=\"a1\" to=\"#w3\"", "<rdg>tace Smith</rdg><rdg>is vel</rdg></app>d"}, {"<note>tace"}},
        {"a bracket inside a reading names nobody", TenWords, TeiEntry("3", "d", "x [lac.] 2; y 3"), "\r\n",
         {"<rdg wit=\"#M2\">x [lac.]</rdg><rdg wit=\"#M3\">y</rdg></app>d"}, {"<note>x", "<lem>"}},
        {"a reading keeps the lemma's comma once", "a b, c d", TeiEntry("1", "b", "x 2"), "\r\n",
         {"<rdg wit=\"#M2\">x,</rdg></app>b,<anchor xml:id=\"w1\" />"}, {"x,,"}},
        {"an omission leaves out the lemma with its marks", "a b, c d", TeiEntry("1", "b", "x 2; om. 3"), "\r\n",
         {"<rdg wit=\"#M2\">x,</rdg><rdg wit=\"#M3\" /></app>"}, {}},
        {"every paragraph of the part's last note", TenWords, "\r\n",
         TeiEntry("1", "", "first") + TeiEntry("3", "", "one\r\ntwo\r\nthree"),
         {"first</note>", "one</p><p rendition=\"#rd-Text\">two</p><p rendition=\"#rd-Text\">three</p></note>"},
         {}},
        {"notes after the text's last word", "a b c", "\r\n", TeiEntry("1", "", "in") + TeiEntry("7", "", "after"),
         {"in</note>", "c<note place=\"foot\" type=\"n1\"", "after</note></p></body>"}, {"#w7"}, {}, 1, false},
        {"footnote and endnote marks numbered alike have ids of their own", "a{ N1|I1\\\\ } b{ N2|I1\\\\ } c",
         "\r\n", "\r\n", {"<anchor type=\"N1\" xml:id=\"fn1\" />", "<anchor type=\"N2\" xml:id=\"fn1-2\" />"}, {},
         {}, 2, false},
        {"the middle dot stays", "col\xC2\xB7lecci\xC3\xB3 \xE1\xBC\x94\xCF\x86\xCE\xB7\xC2\xB7 x", "\r\n", "\r\n",
         {"col\xC2\xB7lecci\xC3\xB3 \xE1\xBC\x94\xCF\x86\xCE\xB7\xC2\xB7 x"}, {"\xE2\x88\x99"}},
        // Byte 29 parts words that have no blank between them.
        {"text without blanks keeps its own characters at an entry's bounds",
         "\xE5\xA4\xA9\xE5\x9C\xB0\x1D\xE7\x8E\x84\xE9\xBB\x83\x1D\xE5\xAE\x87\xE5\xAE\x99",
         TeiEntry("1", "\xE7\x8E\x84\xE9\xBB\x83", "\xE7\x8E\x84\xE7\x9A\x87 2"), "\r\n",
         {"\xE5\xA4\xA9\xE5\x9C\xB0<app type=\"a1\" to=\"#w1\"",
          "</app>\xE7\x8E\x84\xE9\xBB\x83<anchor xml:id=\"w1\" />\xE5\xAE\x87\xE5\xAE\x99"},
         {"\xE2\x80\x8C", "&#8204;", "&#x200C;", "&#x200c;"}},
        {"a separator inside a word elsewhere stays the joiner it stands for",
         "x \xD9\x85\xDB\x8C\x1D\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85 y", TeiEntry("3", "y", "z 2"),
         "\r\n", {"x \xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85 "}, {}},
        {"a witness carries its siglum and description", TenWords, TeiEntry("3", "d", "x 2"), "\r\n",
         {"<witness xml:id=\"M2\"><abbr>B</abbr>: Bernensis 172</witness>"}, {"M2</witness>"},
         [](TDatei& D) { D.Format->Sigla[1].Comments = QStringLiteral("Bernensis 172"); }},
    };
    return cases;
}

// A critical apparatus (whose entries the export writes as "app") in the
// double end point.
void PrepareCase(const TEntryCase& c, TDatei& D)
{
    Preferences().XMLApparatus = 0;
    Preferences().XMLMilestones = 0;
    D.Format->AppFile(1)->SetCriticus(1);
    if (c.prepare)
        c.prepare(D);
}

QByteArray WithoutParagraphEnd(QByteArray text)
{
    while (text.endsWith("\r\n"))
        text.chop(2);
    return text;
}

}  // namespace

TEST(TeiEntryContent, WhatTheDocumentHoldsReachesTheFile)
{
    for (const TEntryCase& c : EntryCases()) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text, c.app, c.notes, c.nNotes));
        PrepareCase(c, edition.D());
        const QByteArray file = edition.Export();
        ASSERT_FALSE(file.isEmpty()) << edition.Test().Boxes().toStdString();
        EXPECT_EQ(XmlLintErrors(edition.Out()).toStdString(), "");
        ExpectSnippetsInOrder(file, c.inOrder);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(file.indexOf(snippet), 0) << snippet.toStdString();
    }
}

// Export then import is the identity on the entries (their words and
// text) and the main text; a second export writes the same body.
TEST(TeiEntryContent, ExportImportKeepsEntriesAndText)
{
    for (const TEntryCase& c : EntryCases()) {
        if (!c.roundTrip)
            continue;
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text, c.app, c.notes, c.nNotes));
        PrepareCase(c, edition.D());
        const QByteArray first = edition.Export();
        ASSERT_FALSE(first.isEmpty());
        TDatei* again = ImportTeiFile(edition.Out());
        ASSERT_NE(again, nullptr) << edition.Test().Boxes().toStdString();
        EXPECT_EQ(WithoutParagraphEnd(TeiPartText(*again, QStringLiteral("Text"))).toStdString(),
                  WithoutParagraphEnd(TeiPartText(edition.D(), QStringLiteral("Text"))).toStdString());
        for (const QString& part : {QStringLiteral("A1"), QStringLiteral("N1")})
            EXPECT_EQ(EntryBodies(*again, part).join(u'\n').toStdString(),
                      EntryBodies(edition.D(), part).join(u'\n').toStdString())
                << part.toStdString();
        const QString second = edition.Out(QStringLiteral("again.xml"));
        ASSERT_TRUE(ExportTEIFile(*again, second, 1));
        auto body = [](const QByteArray& tei) { return tei.mid(tei.indexOf("<body>")).toStdString(); };
        EXPECT_EQ(body(ReadAll(second)), body(first));
    }
}

// A reading of another program's parallel segmentation may hold the marks
// its lemma holds ("dura," read "iura,"): the entry keeps the reading's
// words, so that the export writes the mark once; a reading of the marks
// alone is an omission. A reading without them says so ("^!"), and is
// exported without them.
TEST(TeiEntryContent, ParallelReadingsLeaveTheLemmaMarksInTheText)
{
    struct {
        const char* name;
        QByteArray app;
        QByteArray entry;
        QByteArray exported;
    } cases[] = {
        {"comma", "<app><lem wit=\"#M1\">dura,</lem><rdg wit=\"#M2\">iura,</rdg></app>", "1: 1; iura 2",
         "<rdg wit=\"#M2\">iura,</rdg>"},
        {"Ethiopic word separator", "<app><lem wit=\"#M1\">\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D\xE1\x8D\xA1</lem>"
         "<rdg wit=\"#M2\">\xE1\x88\xB0\xE1\x88\x8B\xE1\x8A\xAA\xE1\x8D\xA1</rdg></app>",
         "1: 1; \xE1\x88\xB0\xE1\x88\x8B\xE1\x8A\xAA 2",
         "<rdg wit=\"#M2\">\xE1\x88\xB0\xE1\x88\x8B\xE1\x8A\xAA\xE1\x8D\xA1</rdg>"},
        {"marks alone", "<app><lem wit=\"#M1\">dura,</lem><rdg wit=\"#M3\">,</rdg></app>", "1: 1; , 3",
         "<rdg wit=\"#M3\">,</rdg>"},
        {"a reading without the mark", "<app><lem wit=\"#M1\">dura,</lem><rdg wit=\"#M2\">iura</rdg></app>",
         "1: 1; iura^! 2", "<rdg wit=\"#M2\">iura</rdg>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString path = t.Write(QStringLiteral("in.xml"),
                                     TeiImportFile("<p>Arma " + c.app + " virumque</p>",
                                                   "parallel-segmentation"));
        TDatei* D = ImportTeiFile(path);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(EntryBodies(*D, QStringLiteral("A1")).join(u'\n').toStdString(), c.entry.toStdString());
        Preferences().XMLApparatus = 0;
        const QString out = t.Docs() + QStringLiteral("/out.xml");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        ExpectSnippetsInOrder(ReadAll(out), {c.exported});
    }
}

namespace {

// Each main-text app of a TEI file as lxml reads it: its readings and notes
// in order, "rdg #M2: text" (blanks folded), "rdg source #Smith: text",
// "rdg #M3 witEnd: ", "note: text", joined by " | ".
QStringList LxmlEntries(const QString& path)
{
    static const char* script =
        "import sys\n"
        "from lxml import etree\n"
        "T = '{http://www.tei-c.org/ns/1.0}'\n"
        "for app in etree.parse(sys.argv[1]).iter(T + 'app'):\n"
        "    if app.getparent().tag in (T + 'rdg', T + 'lem'):\n"
        "        continue\n"
        "    out = []\n"
        "    for c in app:\n"
        "        name = etree.QName(c).localname\n"
        "        text = ' '.join(''.join(c.itertext()).split())\n"
        "        wit = (' ' + c.get('wit')) if c.get('wit') else ''\n"
        "        wit += (' source ' + c.get('source')) if c.get('source') else ''\n"
        "        wit += ''.join(' ' + etree.QName(m).localname for m in c\n"
        "                       if etree.QName(m).localname in ('witStart', 'witEnd'))\n"
        "        if name in ('rdg', 'lem', 'note', 'witDetail'):\n"
        "            out.append(name + wit + ': ' + text)\n"
        "    print(' | '.join(out))\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {QStringLiteral("lxml failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A file of another program: witnesses A, B and C with their sigla.
QByteArray ForeignTeiFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><sourceDesc><listWit>"
           "<witness xml:id=\"A\"><abbr>A</abbr></witness><witness xml:id=\"B\"><abbr>B</abbr></witness>"
           "<witness xml:id=\"C\"><abbr>C</abbr></witness></listWit></sourceDesc></fileDesc></teiHeader>\n"
           "<text><body><p>" +
           body + "</p></body></text></TEI>\n";
}

struct TForeignCase {
    const char* name;
    QByteArray body;
    QString entry;  // as LxmlEntries gives it
    std::vector<QByteArray> absent;
};

const std::vector<TForeignCase>& ForeignCases()
{
    static const std::vector<TForeignCase> cases{
        {"numbers in a note", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg>"
         "<note>MS Koeln 200 f. 2r has the same.</note></app> dd",
         "lem #M1: bb | rdg #M2: cc | note: MS Koeln 200 f. 2r has the same.", {"M200", "#M2\">f."}},
        {"a note ending in a witness's number", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#C\">cc</rdg>"
         "<note>compare line 2</note></app> dd",
         "lem #M1: bb | rdg #M3: cc | note: compare line 2", {"wit=\"#M2\""}},
        {"a Greek reading with a reference in its note",
         "\xCE\xB1\xCE\xB1 <app><lem wit=\"#A\">\xCE\xB2\xCE\xB2</lem><rdg wit=\"#B #C\">\xCE\xB3\xCE\xB3</rdg>"
         "<note>cf. BC 3.112.9</note></app> \xCE\xB4\xCE\xB4",
         "lem #M1: \xCE\xB2\xCE\xB2 | rdg #M2 #M3: \xCE\xB3\xCE\xB3 | note: cf. BC 3.112.9", {"#M112", "#M9\""}},
        {"readings that are numbers", "aa <app><lem wit=\"#A\">10</lem><rdg wit=\"#B\">5</rdg></app> dd",
         "lem #M1: 10 | rdg #M2: 5", {}},
        {"a source name with digits", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg>"
         "<rdg source=\"#Smith1990\">ee</rdg></app> dd",
         "lem #M1: bb | rdg #M2: cc | rdg source #Smith1990: ee", {"M1990"}},
        {"a reading ending like a keyword", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">dd lac.</rdg>"
         "<rdg wit=\"#C\">aliter.</rdg></app> ee",
         "lem #M1: bb | rdg #M2: dd lac. | rdg #M3: aliter.", {"type=\"app\""}},
        {"an omission of a word glued to its marks", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg>"
         "<rdg wit=\"#C\"/></app>.\" dd",
         "lem #M1: bb.\" | rdg #M2: cc.\" | rdg #M3: .\"", {}},
        {"a conjecture before a witnessed reading", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg source=\"#Smith\">fictos</rdg><rdg wit=\"#B\">multo</rdg></app> dd",
         "lem #M1: bb | rdg source #Smith: fictos | rdg #M2: multo", {}},
        // Who made the lemma is the lemma's, not the first reading's.
        {"who made the lemma", "aa <app><lem source=\"#Smith\">ablata</lem><rdg wit=\"#A\">elata</rdg></app> "
         "dd <app><lem source=\"#Jones #Kuhn\" wit=\"#B\">xx</lem><rdg wit=\"#A #C\">yy</rdg></app> ee "
         "<app><lem resp=\"BL 9.17\">\xCE\xB1\xE1\xBC\xB1</lem><rdg>\xCE\x98\xCE\xAF\xCF\x84\xCE\xBF\xCF\x85"
         "</rdg><rdg wit=\"#C\">\xCE\xB5\xCE\xB9</rdg></app> ff",
         "lem source #Smith: ablata | rdg #M1: elata\nlem #M2 source #Jones #Kuhn: xx | rdg #M1 #M3: yy\n"
         "lem source #BL%209.17: \xCE\xB1\xE1\xBC\xB1 | rdg: \xCE\x98\xCE\xAF\xCF\x84\xCE\xBF\xCF\x85 | "
         "rdg #M3: \xCE\xB5\xCE\xB9",
         {"M9", "M17", "Smith]"}},
        // Who gives a reading of no witness is its source, apart from its
        // words: names of several, with numbers in the reading, in Greek.
        {"readings of no witness with their sources", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg>"
         "<rdg resp=\"#ed1 #ed2\">fictos 12</rdg><rdgGrp source=\"#Jones\"><rdg>pulso</rdg><rdg>uerso</rdg></rdgGrp>"
         "<rdg source=\"#M\xC3\xBCller\">\xE1\xBC\x94\xCF\x86\xCE\xB7 3</rdg></app> dd",
         "lem #M1: bb | rdg #M2: cc | rdg source #ed1 #ed2: fictos 12 | rdg: pulso | rdg source #Jones: uerso | "
         "rdg source #M\xC3\xBCller: \xE1\xBC\x94\xCF\x86\xCE\xB7 3", {"#M3"}},
        {"witnessed readings with their sources", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B\" source=\"#Smith\">multo</rdg><rdg wit=\"#C\" resp=\"#Jones\">ee</rdg>"
         "<rdg source=\"#Lee\">ff</rdg></app> dd",
         "lem #M1: bb | rdg #M2 source #Smith: multo | rdg #M3 source #Jones: ee | rdg source #Lee: ff", {}},
        {"a witnessed reading with its source and a note", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B\" source=\"#Smith\">multo</rdg><note>sic</note></app> dd",
         "lem #M1: bb | rdg #M2 source #Smith: multo | note: sic", {}},
        // A name written out is one pointer, its blanks escaped.
        {"a reference written out is the reading's source", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg resp=\"BL 9.17\">\xCE\x98\xCE\xAF\xCF\x84\xCE\xBF\xCF\x85</rdg></app> dd",
         "lem #M1: bb | rdg source #BL%209.17: \xCE\x98\xCE\xAF\xCF\x84\xCE\xBF\xCF\x85", {"9.17</rdg>"}},
        // A note in parentheses after a reading stays the entry's note,
        // whether it follows the reading or stands in it.
        {"a parenthesised note after a reading of several witnesses", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B #C\">xx</rdg><note>(sic)</note></app> dd",
         "lem #M1: bb | rdg #M2 #M3: xx | note: (sic)", {"witDetail"}},
        {"a parenthesised note inside a reading, in italics", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B\">xx<note><hi rend=\"font-style: italic\">(lectio incerta)</hi></note></rdg>"
         "<rdg wit=\"#C\">yy</rdg></app> dd",
         "lem #M1: bb | rdg #M2: xx | rdg #M3: yy | note: (lectio incerta)", {"witDetail"}},
        // The entry separator and other marks inside a reading's or a
        // note's own words split nothing.
        {"a separator inside a reading", "aa <app><lem wit=\"#A\">ee; ff</lem><rdg wit=\"#B\">gg; hh</rdg></app> dd",
         "lem #M1: ee; ff | rdg #M2: gg; hh", {"<rdg>"}},
        {"separators with other spacing, Greek and other marks",
         "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">gg;hh ii ; jj</rdg>"
         "<rdg wit=\"#C\">\xCF\x84\xE1\xBD\xB0\xCD\xBE \xCE\xBA\xCE\xB1\xE1\xBD\xB6 x, y: z\xC2\xB7 w</rdg></app> dd",
         "lem #M1: bb | rdg #M2: gg;hh ii ; jj | rdg #M3: \xCF\x84\xE1\xBD\xB0\xCD\xBE \xCE\xBA\xCE\xB1\xE1\xBD\xB6 x, y: z\xC2\xB7 w",
         {"<rdg>"}},
        {"a reading ending in the separator, then a conjecture", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B\">dd;</rdg><rdg>ee</rdg><rdg wit=\"#C\">ff</rdg></app> dd",
         "lem #M1: bb | rdg #M2: dd; | rdg: ee | rdg #M3: ff", {}},
        {"a reading of no witness before a separator inside a reading", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg>is vel</rdg><rdg wit=\"#B\">gg; hh</rdg></app> dd",
         "lem #M1: bb | rdg: is vel | rdg #M2: gg; hh", {}},
        {"readings of no witness with separators inside", "aa <app><lem>bb</lem><rdg>gg; hh</rdg>"
         "<rdg>; ii</rdg></app> dd",
         "rdg: gg; hh | rdg: ; ii", {}},
        {"a separator inside a note", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc</rdg>"
         "<note>; cf. yy; zz</note></app> dd",
         "lem #M1: bb | rdg #M2: cc | note: ; cf. yy; zz", {"<rdg>"}},
        {"a reading that is only a gap", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\"><gap/></rdg></app> dd",
         "lem #M1: bb | rdg #M2: ***", {"type=\"app\""}},
        {"a note inside the first of two additions", "aa bb <app><lem wit=\"#A\"/><rdg wit=\"#B\">xx"
         "<note>NOTE 2</note></rdg></app> <app><lem wit=\"#A\"/><rdg wit=\"#C\">yy</rdg></app> dd",
         "lem #M1: bb | rdg #M2: bb xx | note: NOTE 2\nlem #M1: bb | rdg #M3: bb yy", {}},
        {"an entry inside a reading", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B #C\">xx "
         "<app><rdg wit=\"#B\">yy</rdg><rdg wit=\"#C\">zz</rdg></app> ww</rdg></app> dd",
         "lem #M1: bb | rdg #M2: xx yy ww | rdg #M3: xx zz ww", {}},
        // Each witness of a reading that holds entries reads its own text
        // of each of them: two entries, an omission, a word glued to one, an
        // entry inside an entry, a witness the inner entry does not name.
        {"two entries inside a reading, one a mark", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B #C\">xx"
         "<app><rdg wit=\"#B\">,</rdg><rdg wit=\"#C\"/></app> yy <app><rdg wit=\"#B\">zz</rdg><rdg wit=\"#C\"/>"
         "</app> ww</rdg></app> dd",
         "lem #M1: bb | rdg #M2: xx, yy zz ww | rdg #M3: xx yy ww", {"om."}},
        {"an entry inside a reading, glued to its word, in Greek",
         "\xCE\xB1\xCE\xB1 <app><lem wit=\"#A\">\xCE\xB2\xCE\xB2</lem><rdg wit=\"#B #C\">\xCE\xB4\xCE\xB4<app>"
         "<rdg wit=\"#B\">\xCE\xB5\xCE\xB5</rdg><rdg wit=\"#C\">\xCE\xB6\xCE\xB6</rdg></app>\xCE\xB7\xCE\xB7 "
         "\xCE\xB8\xCE\xB8</rdg></app> \xCE\xB9\xCE\xB9",
         "lem #M1: \xCE\xB2\xCE\xB2 | rdg #M2: \xCE\xB4\xCE\xB4\xCE\xB5\xCE\xB5\xCE\xB7\xCE\xB7 \xCE\xB8\xCE\xB8 | "
         "rdg #M3: \xCE\xB4\xCE\xB4\xCE\xB6\xCE\xB6\xCE\xB7\xCE\xB7 \xCE\xB8\xCE\xB8", {}},
        {"an entry inside an entry inside a reading", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B #C\">xx "
         "<app><rdg wit=\"#B #C\">yy <app><rdg wit=\"#B\">zz</rdg><rdg wit=\"#C\">vv</rdg></app></rdg></app> ww"
         "</rdg></app> dd",
         "lem #M1: bb | rdg #M2: xx yy zz ww | rdg #M3: xx yy vv ww", {}},
        {"an inner entry that names one witness of the reading", "aa <app><lem wit=\"#A\">bb</lem>"
         "<rdg wit=\"#B #C\">xx <app><lem>yy</lem><rdg wit=\"#C\">zz</rdg></app> ww</rdg></app> dd",
         "lem #M1: bb | rdg #M2: xx yy ww | rdg #M3: xx zz ww", {}},
        {"an omission inside an entry inside a reading", "aa <app><lem wit=\"#A\">bb cc</lem><rdg wit=\"#B #C\">xx "
         "<app><rdg wit=\"#B\">yy</rdg><rdg wit=\"#C\"/></app> ww</rdg></app> dd",
         "lem #M1: bb cc | rdg #M2: xx yy ww | rdg #M3: xx ww", {"om."}},
        {"an addition after the lemma's mark", "aa bb, <app><lem wit=\"#A\"/><rdg wit=\"#B\">xx</rdg></app> dd",
         "lem #M1: bb, | rdg #M2: bb, xx", {}},
        {"additions ending in marks of their own", "aa bb\xC2\xB7, <app><lem wit=\"#A\"/><rdg wit=\"#B\">xx \xE2\x80\x93,</rdg>"
         "<rdg wit=\"#C\">yy.</rdg></app> dd",
         "lem #M1: bb\xC2\xB7, | rdg #M2: bb\xC2\xB7, xx \xE2\x80\x93, | rdg #M3: bb\xC2\xB7, yy.", {}},
        {"a reading's own marks", "aa <app><lem wit=\"#A\">bb,</lem><rdg wit=\"#C\">dd;</rdg></app> ee",
         "lem #M1: bb, | rdg #M3: dd;", {}},
        {"marks at a reading's start", "aa <app><lem wit=\"#A\">quo</lem><rdg wit=\"#B\">...quo</rdg>"
         "<rdg wit=\"#C\">, et leur</rdg></app> ee",
         "lem #M1: quo | rdg #M2: ...quo | rdg #M3: , et leur", {}},
        {"a note wholly emphasised", "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc"
         "<note><emph>Nota prima</emph></note></rdg></app> dd",
         "lem #M1: bb | rdg #M2: cc | note: Nota prima", {}},
        {"a separator inside an emphasised note", "aa bb <app><lem wit=\"#A\"/><rdg wit=\"#B\">xx"
         "<note><emph>Nota prima;</emph> yy <emph>nota altera</emph></note></rdg></app> "
         "<app><lem wit=\"#A\"/><rdg wit=\"#C\">zz</rdg></app> dd",
         "lem #M1: bb | rdg #M2: bb xx | note: Nota prima; yy nota altera\nlem #M1: bb | rdg #M3: bb zz", {}},
        {"an Ethiopic numeral is no mark",
         "\xE1\x88\xB0\xE1\x8D\xA1 <app><lem wit=\"#A\">\xE1\x8D\xBB\xE1\x8D\xA1</lem>"
         "<rdg wit=\"#B\">\xE1\x88\x9D\xE1\x8B\x95\xE1\x89\xB5\xE1\x8D\xA1</rdg></app> \xE1\x88\x88",
         "lem #M1: \xE1\x8D\xBB\xE1\x8D\xA1 | rdg #M2: \xE1\x88\x9D\xE1\x8B\x95\xE1\x89\xB5\xE1\x8D\xA1", {}},
        // A reading has its own marks: where it has none of the lemma's,
        // it has none ("cc" for "bb," is no "cc,").
        {"a reading without the lemma's closing mark",
         "aa <app><lem wit=\"#A\">bb,</lem><rdg wit=\"#B\">cc</rdg><rdg wit=\"#C\">dd;</rdg></app> ee",
         "lem #M1: bb, | rdg #M2: cc | rdg #M3: dd;", {}},
        {"a reading without the lemma's opening mark",
         "aa <app><lem wit=\"#A\">\xE2\x80\x9C" "bb</lem><rdg wit=\"#B\">cc</rdg><rdg wit=\"#C\">\xE2\x80\x98" "d"
         "d</rdg></app> ee\xE2\x80\x9D",
         "lem #M1: \xE2\x80\x9C" "bb | rdg #M2: cc | rdg #M3: \xE2\x80\x98" "dd", {}},
        {"a clause without its full stop",
         "aa <app><lem wit=\"#A\">bb cc, dd ee.</lem><rdg wit=\"#B\">ff gg</rdg><rdg wit=\"#C\"/></app> Ff",
         "lem #M1: bb cc, dd ee. | rdg #M2: ff gg | rdg #M3: ", {}},
        {"quotation marks and brackets of a reading's own",
         "he said <app><lem wit=\"#A\">\xE2\x80\x9Cgo.\xE2\x80\x9D</lem><rdg wit=\"#B\">go</rdg><rdg wit=\"#C"
         "\">\xE2\x80\x9Cstay\xE2\x80\x9D</rdg></app> and <app><lem wit=\"#A\">bb,</lem><rdg wit=\"#B\">(cc)</"
         "rdg><rdg wit=\"#C\"> cc </rdg></app> ee",
         "lem #M1: \xE2\x80\x9Cgo.\xE2\x80\x9D | rdg #M2: go | rdg #M3: \xE2\x80\x9Cstay\xE2\x80\x9D\nlem #M1:"
         " bb, | rdg #M2: (cc) | rdg #M3: cc", {}},
        {"a dash before the lemma",
         "so <app><lem wit=\"#A\">\xE2\x80\x93 bb</lem><rdg wit=\"#B\">cc</rdg></app> ee",
         "lem #M1: \xE2\x80\x93 bb | rdg #M2: cc", {}},
        {"an Ethiopic full stop",
         "\xE1\x89\x83\xE1\x88\x8D\xE1\x8D\xA1 <app><lem wit=\"#A\">\xE1\x8B\x98\xE1\x8A\xA5\xE1\x8C\x8D\xE1"
         "\x8B\x9A\xE1\x8A\xA0\xE1\x89\xA5\xE1\x88\x94\xE1\x88\xAD\xE1\x8D\xA2</lem><rdg wit=\"#B\">\xE1\x8B"
         "\x98\xE1\x8A\xA0\xE1\x88\x9D\xE1\x88\x8B\xE1\x8A\xAD</rdg></app> \xE1\x8B\x88",
         "lem #M1: \xE1\x8B\x98\xE1\x8A\xA5\xE1\x8C\x8D\xE1\x8B\x9A\xE1\x8A\xA0\xE1\x89\xA5\xE1\x88\x94\xE1"
         "\x88\xAD\xE1\x8D\xA2 | rdg #M2: \xE1\x8B\x98\xE1\x8A\xA0\xE1\x88\x9D\xE1\x88\x8B\xE1\x8A\xAD", {}},
        {"a Greek ano teleia",
         "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 <app><lem wit=\"#A\">\xE1\xBC\x84\xCE\xBB\xCE\xBB\xCE\xBF"
         "\xCF\x82\xCE\x87</lem><rdg wit=\"#B\">\xE1\xBC\x95\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF\xCF\x82</rdg></ap"
         "p> \xCE\xBA\xCE\xB1\xCE\xAF",
         "lem #M1: \xE1\xBC\x84\xCE\xBB\xCE\xBB\xCE\xBF\xCF\x82\xCE\x87 | rdg #M2: \xE1\xBC\x95\xCF\x84\xCE"
         "\xB5\xCF\x81\xCE\xBF\xCF\x82", {}},
        {"a reading's own mark next to the lemma's",
         "aa <app><lem wit=\"#A\">bb,</lem><rdg wit=\"#B\">cc \xE2\x80\x93,</rdg></app> "
         "<app><lem wit=\"#A\">\xC2\xA1" "dd</lem><rdg wit=\"#B\">\xC2\xA1\xC2\xBF" "ee</rdg></app> ff",
         "lem #M1: bb, | rdg #M2: cc \xE2\x80\x93,\nlem #M1: \xC2\xA1" "dd | rdg #M2: \xC2\xA1\xC2\xBF" "ee", {}},
        // A note stays the entry's note after readings that name no
        // witness, with or without their sources.
        {"a note after a reading of no witness", "ora <app><lem>talvolta con stupor</lem><rdg>spezzarsi "
         "dileguar</rdg><note>Qui recupera.</note></app> fine",
         "rdg: spezzarsi dileguar | note: Qui recupera.", {}},
        {"a note after a reading of a source", "aa <app><lem>bb</lem><rdg source=\"#Smith\">cc</rdg>"
         "<note>cf. Jones</note></app> dd",
         "rdg source #Smith: cc | note: cf. Jones", {}},
        {"a note after two readings of no witness", "aa <app><lem>bb</lem><rdg>cc</rdg><rdg>ee</rdg>"
         "<note>cf. Jones</note></app> dd",
         "rdg: cc | rdg: ee | note: cf. Jones", {}},
        // Only the file's witness references name witnesses: numbers of
        // notes, of readings and of a word's other part are text.
        {"a number in the note of a reading of its author", "aa <app><lem>bb</lem><rdg resp=\"#Smith\">cc</rdg>"
         "<note>cf. Jones p. 12</note></app> dd",
         "rdg source #Smith: cc | note: cf. Jones p. 12", {"#M12"}},
        {"a digit read inside a number", "anni 190<app><lem>3</lem><rdg>7</rdg></app> fuit",
         "rdg: 1907", {"#M190", "#M7\""}},
        {"line numbers in Latin notes", "aa <app><lem wit=\"#A\">quod</lem><rdg wit=\"#B\">quid</rdg>"
         "<note>cf. 61.3</note></app> bb <app><lem wit=\"#A\">uidit</lem><rdg wit=\"#C\">uiderat</rdg>"
         "<note>Markland moved lines 15-16 after 20.</note></app> cc",
         "lem #M1: quod | rdg #M2: quid | note: cf. 61.3\n"
         "lem #M1: uidit | rdg #M3: uiderat | note: Markland moved lines 15-16 after 20.",
         {"#M61", "#M15", "#M16", "#M20"}},
        // Who gives a reading is its source, a name written out as a
        // pointer's; a lost letter keeps its size and a sign is no omission.
        {"an authority, a gap and a sign", "aa <app><rdg resp=\"autopsy\"><gap reason=\"lost\" quantity=\"1\" "
         "unit=\"character\"/></rdg><rdg resp=\"previous\"><g ref=\"#stop\"/></rdg></app> dd",
         "lem source #autopsy: * | rdg source #previous: \xE2\x80\xA6", {"om.", "previous<", "autopsy<"}},
        {"readings that are only marks",
         "divisa<app><lem wit=\"#A\">,</lem><rdg wit=\"#B\">;</rdg></app> in partes tres<app><lem wit=\"#A\">."
         "</lem><rdg wit=\"#B\"/></app>",
         "lem #M1: divisa, | rdg #M2: divisa;\nlem #M1: tres. | rdg #M2: tres", {}},
    };
    return cases;
}

}  // namespace

// Readings and notes of another program's edition come out of the export
// with the witnesses their file gave them and with their own text, read
// back by lxml: only the witness marks of an entry name witnesses.
TEST(TeiEntryContent, ForeignReadingsKeepTheirWitnessesAndText)
{
    for (const TForeignCase& c : ForeignCases()) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), ForeignTeiFile(c.body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        Preferences().XMLApparatus = 0;
        const QString out = t.Docs() + QStringLiteral("/out.xml");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        EXPECT_EQ(XmlLintErrors(out).toStdString(), "");
        EXPECT_EQ(LxmlEntries(out).join(u'\n').toStdString(), c.entry.toStdString())
            << TeiPartText(*D, QStringLiteral("A1")).toStdString();
        const QByteArray file = ReadAll(out);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(file.indexOf(snippet), 0) << snippet.toStdString();
    }
}

namespace {

// The entries of a TEI file's export and of that export read back and
// exported again, each as LxmlEntries gives them, with the apparatus part
// each export was written from.
struct TTwoExports {
    QString first, second;
    std::string firstPart, secondPart;
};

TTwoExports ExportTwice(TDocumentTest& t, const QByteArray& file)
{
    TTwoExports out;
    Preferences().XMLApparatus = 0;
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), file));
    const QString first = t.Docs() + QStringLiteral("/first.xml");
    if (D == nullptr || !ExportTEIFile(*D, first, 1))
        return {QStringLiteral("no first export: ") + t.Boxes()};
    EXPECT_EQ(XmlLintErrors(first).toStdString(), "");
    out.first = LxmlEntries(first).join(u'\n');
    out.firstPart = TeiPartText(*D, QStringLiteral("A1")).toStdString();
    TDatei* again = ImportTeiFile(first);
    const QString second = t.Docs() + QStringLiteral("/second.xml");
    if (again == nullptr || !ExportTEIFile(*again, second, 1)) {
        out.second = QStringLiteral("no second export: ") + t.Boxes();
        return out;
    }
    out.second = LxmlEntries(second).join(u'\n');
    out.secondPart = TeiPartText(*again, QStringLiteral("A1")).toStdString();
    return out;
}

}  // namespace

// The export of such an edition read back and exported again holds the
// same entries: a number in a note stays its text in every cycle, though
// the program's own file names witnesses by their numbers.
TEST(TeiEntryContent, ForeignReadingsComeBackFromTheirOwnExport)
{
    for (const TForeignCase& c : ForeignCases()) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const TTwoExports e = ExportTwice(t, ForeignTeiFile(c.body));
        EXPECT_EQ(e.second.toStdString(), e.first.toStdString()) << e.firstPart << "read back:\n" << e.secondPart;
    }
}

// Witnesses that another program lists by the numbers the program's own ids
// carry ("M2") have no siglum; an entry whose note holds a number still
// exports that number as the note's text, first and after a round trip.
TEST(TeiEntryContent, NumberedWitnessesKeepTheNumbersOfTheirNotes)
{
    struct {
        const char* name;
        QByteArray body;
        QString entry;  // as LxmlEntries gives it
    } cases[] = {
        {"a folio in a note", "aa <app><lem wit=\"#M1\">bb</lem><rdg wit=\"#M2\">cc</rdg>"
         "<note>K\xC3\xB6ln 200 f. 2r</note></app> dd",
         "lem #M1: bb | rdg #M2: cc | note: K\xC3\xB6ln 200 f. 2r"},
        {"a Greek line number after a reading of two witnesses",
         "\xCE\xB1\xCE\xB1 <app><lem wit=\"#M3\">\xCE\xB2\xCE\xB2</lem><rdg wit=\"#M1 #M2\">\xCE\xB3\xCE\xB3</rdg>"
         "<note>\xCF\x80\xCF\x81\xCE\xBB. v. 12</note></app> \xCE\xB4\xCE\xB4",
         "lem #M3: \xCE\xB2\xCE\xB2 | rdg #M1 #M2: \xCE\xB3\xCE\xB3 | note: \xCF\x80\xCF\x81\xCE\xBB. v. 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><sourceDesc><listWit>"
                                "<witness xml:id=\"M1\"/><witness xml:id=\"M2\"/><witness xml:id=\"M3\"/></listWit>"
                                "</sourceDesc></fileDesc></teiHeader>\n<text><body><p>" +
                                c.body + "</p></body></text></TEI>\n";
        const TTwoExports e = ExportTwice(t, file);
        EXPECT_EQ(e.first.toStdString(), c.entry.toStdString()) << e.firstPart;
        EXPECT_EQ(e.second.toStdString(), c.entry.toStdString()) << e.secondPart;
    }
}

// Another program's readings without the lemma's marks, as the witness
// export writes each witness's text and as a second export and import give
// them back.
TEST(TeiEntryContent, ForeignReadingsWithoutTheLemmaMarksStayWithout)
{
    const QByteArray body = "aa, <app><lem wit=\"#A\">bb,</lem><rdg wit=\"#B\">cc</rdg><rdg wit=\"#C\"/></app> "
                            "<app><lem wit=\"#A\">\xC2\xAB" "dd</lem><rdg wit=\"#B\">ee</rdg><rdg wit=\"#C\">dd</rdg>"
                            "</app> ff.\xC2\xBB";
    TDocumentTest t;
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), ForeignTeiFile(body)));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const struct {
        uint32_t ms;
        const char* text;
    } witnesses[] = {{1, "aa, bb, \xC2\xAB" "dd ff.\xC2\xBB"}, {2, "aa, cc ee ff.\xC2\xBB"}, {3, "aa, dd ff.\xC2\xBB"}};
    struct TRestore {
        TVariantManager::TMakers makers;
        ~TRestore() { TVariantManager::Install(std::move(makers)); }
    } restore{TVariantManager::Install(RebuilderMakers())};
    for (const auto& w : witnesses) {
        SCOPED_TRACE(w.ms);
        TBlockMs ms;
        ms.Ms = w.ms;
        ms.Attr = 1;
        const QString file = t.Docs() + QStringLiteral("/w%1.txt").arg(w.ms);
        ASSERT_TRUE(D->ExportMss(3, file, ms));
        EXPECT_EQ(QString::fromLatin1(ReadAll(file)).trimmed().toStdString(), QString::fromUtf8(w.text).toStdString());
    }
    // The HTML apparatus shows each reading as its file gives it, the code
    // that says it has no marks unseen.
    Preferences().HTMLFrames = true;
    Preferences().HTMLSingleFiles = 0;
    Preferences().XMLUTF8 = 1;
    ASSERT_TRUE(ExportHTMLPages(*D, t.Docs() + QStringLiteral("/site.htm")));
    const QString apparatus = QString::fromUtf8(ReadAll(t.Docs() + QStringLiteral("/site_na.htm")))
                                  .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                                  .simplified();
    EXPECT_TRUE(apparatus.endsWith(QStringLiteral("1 bb] A; cc B; om. C dd] A; ee B; dd C")))
        << apparatus.toStdString();
    Preferences().XMLApparatus = 0;
    const QString first = t.Docs() + QStringLiteral("/first.xml");
    ASSERT_TRUE(ExportTEIFile(*D, first, 1));
    TDatei* again = ImportTeiFile(first);
    ASSERT_NE(again, nullptr) << t.Boxes().toStdString();
    const QString second = t.Docs() + QStringLiteral("/second.xml");
    ASSERT_TRUE(ExportTEIFile(*again, second, 1));
    EXPECT_EQ(LxmlEntries(second), LxmlEntries(first));
    EXPECT_EQ(LxmlEntries(first).join(u'\n').toStdString(),
              "lem #M1: bb, | rdg #M2: cc | rdg #M3: \nlem #M1: \xC2\xAB" "dd | rdg #M2: ee | rdg #M3: dd");
}

// Readings of a double end point stand for the whole span between the
// anchors; one without the span's marks has none.
TEST(TeiEntryContent, DoubleEndPointReadingsWithoutTheSpanMarks)
{
    struct {
        const char* name;
        QByteArray body;
        QByteArray entry;
    } cases[] = {
        {"from and to", "<p>aa <anchor xml:id=\"s1\"/>bb cc,<anchor xml:id=\"e1\"/> dd</p>"
         "<p><app from=\"#s1\" to=\"#e1\"><rdg wit=\"#M2\">ee</rdg><rdg wit=\"#M3\">ff;</rdg></app></p>",
         "rdg #M2: ee | rdg #M3: ff;"},
        {"to alone", "<p>aa <app to=\"#e1\"><rdg wit=\"#M2\">ee</rdg><rdg wit=\"#M3\">bb cc,</rdg></app>"
         "bb cc,<anchor xml:id=\"e1\"/> dd</p>",
         "rdg #M2: ee | rdg #M3: bb cc,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), TeiImportFile(c.body, "double-end-point")));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        Preferences().XMLApparatus = 0;
        const QString out = t.Docs() + QStringLiteral("/out.xml");
        ASSERT_TRUE(ExportTEIFile(*D, out, 1));
        EXPECT_EQ(XmlLintErrors(out).toStdString(), "");
        EXPECT_EQ(LxmlEntries(out).join(u'\n').toStdString(), c.entry.toStdString())
            << TeiPartText(*D, QStringLiteral("A1")).toStdString();
    }
}

namespace {

// The text of witness ms rebuilt by the witness export.
QString RebuiltWitness(TDatei& D, TDocumentTest& t, uint32_t ms)
{
    struct TRestore {
        TVariantManager::TMakers makers;
        ~TRestore() { TVariantManager::Install(std::move(makers)); }
    } restore{TVariantManager::Install(RebuilderMakers())};
    TBlockMs witness;
    witness.Ms = ms;
    witness.Attr = 1;
    const QString file = t.Docs() + QStringLiteral("/w%1.txt").arg(ms);
    if (!D.ExportMss(3, file, witness))
        return QStringLiteral("(no witness export)");
    return QString::fromLatin1(ReadAll(file)).simplified();
}

QString NotesPage(TDatei& D, TDocumentTest& t)
{
    Preferences().HTMLFrames = true;
    Preferences().HTMLSingleFiles = 0;
    Preferences().XMLUTF8 = 1;
    if (!ExportHTMLPages(D, t.Docs() + QStringLiteral("/site.htm")))
        return QStringLiteral("(no HTML export)");
    return QString::fromUtf8(ReadAll(t.Docs() + QStringLiteral("/site_na.htm")))
        .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
        .simplified();
}

}  // namespace

// Where a witness breaks off or starts again (its text, or a lacuna in it)
// the entry says so by the marks of a witness list after its readings: the
// notes page shows them, the witness's rebuilt text has its lacuna there,
// and the TEI export writes them back, again after a second import.
TEST(TeiEntryContent, WitnessStartsAndEndsStayInTheirEntries)
{
    const struct {
        const char* name;
        QByteArray body;
        const char* notes;  // the end of the notes page, tags removed
        const char* witnessC;
        QString entries;  // of both exports, as LxmlEntries gives them
    } cases[] = {
        {"a lacuna",
         "alpha beta <app><lem wit=\"#A #B\"/><rdg wit=\"#C\"><lacunaStart/></rdg></app>gamma delta epsilon "
         "<app><lem wit=\"#A #B\"/><rdg wit=\"#C\"><lacunaEnd/></rdg></app>zeta",
         "beta] A, B; C] epsilon] A, B; [C", "alpha beta [. . .] epsilon zeta",
         QStringLiteral("rdg #M1 #M2 #M3 witStart: \nlem #M1 #M2: beta\nrdg #M3 witEnd: \nlem #M1 #M2: epsilon\n"
                        "rdg #M3 witStart: ")},
        {"the witness's text ends and starts",
         "alpha beta <app><lem wit=\"#A #B\"/><rdg wit=\"#C\"><witEnd/></rdg></app>gamma delta epsilon "
         "<app><lem wit=\"#A #B\"/><rdg wit=\"#C\"><witStart/></rdg></app>zeta",
         "beta] A, B; C] epsilon] A, B; [C", "alpha beta [. . .] epsilon zeta",
         QStringLiteral("rdg #M1 #M2 #M3 witStart: \nlem #M1 #M2: beta\nrdg #M3 witEnd: \nlem #M1 #M2: epsilon\n"
                        "rdg #M3 witStart: ")},
        {"the witness ends and starts again at one word",
         "alpha beta <app><lem wit=\"#A #B\"/><rdg wit=\"#C\"><witEnd/></rdg><rdg wit=\"#C\"><witStart/></rdg></app>"
         "gamma",
         "beta] A, B; C]; [C", "alpha beta gamma",
         QStringLiteral("rdg #M1 #M2 #M3 witStart: \nlem #M1 #M2: beta\nrdg #M3 witEnd:  | rdg #M3 witStart: ")},
        {"a start before the witness's words",
         "alpha <app><lem wit=\"#A #B\">beta gamma</lem><rdg wit=\"#C\"><witStart/>praedicatorum tuorum</rdg>"
         "</app> delta",
         "beta gamma] A, B; praedicatorum tuorum [C", "[. . .] praedicatorum tuorum delta",
         QStringLiteral("rdg #M1 #M2 witStart: \nlem #M1 #M2: beta gamma | rdg #M3: praedicatorum tuorum\n"
                        "rdg #M3 witStart: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), ForeignTeiFile(c.body)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_TRUE(NotesPage(*D, t).endsWith(QString::fromUtf8(c.notes))) << NotesPage(*D, t).toStdString();
        EXPECT_EQ(RebuiltWitness(*D, t, 3).toStdString(), c.witnessC);
        TDocumentTest u;
        const TTwoExports e = ExportTwice(u, ForeignTeiFile(c.body));
        EXPECT_EQ(e.first.toStdString(), c.entries.toStdString()) << e.firstPart;
        EXPECT_EQ(e.second.toStdString(), c.entries.toStdString()) << e.secondPart;
    }
}

// Numbers of an entry's text name no witness in the rebuilt witnesses:
// witness 3 (C) reads the main text where a note and readings of no
// witness hold a 3.
TEST(TeiEntryContent, NumbersOfTheTextNameNoWitnessInTheRebuiltText)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(t.Write(
        QStringLiteral("in.xml"),
        ForeignTeiFile("aa <app><lem wit=\"#A #C\">bb</lem><rdg wit=\"#B\">cc</rdg>"
                       "<rdg source=\"#Smith\">dd 3</rdg><note>ee 3 ff</note></app> gg <app><lem>hh</lem>"
                       "<rdg>3</rdg></app> ii")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_EQ(RebuiltWitness(*D, t, 3).toStdString(), "aa bb gg hh ii");
    EXPECT_EQ(RebuiltWitness(*D, t, 2).toStdString(), "aa cc gg hh ii");
}

// An edition whose witnesses are numbered ("76", "160"): a note that opens
// with a number stays the note after the witness's end, in the notes page
// and in the TEI export, also after a second import of that export.
TEST(TeiEntryContent, NumberedWitnessesLeaveTheNumbersOfNotesAlone)
{
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
        "<sourceDesc><listWit><witness xml:id=\"w76\" n=\"76\"/><witness xml:id=\"w160\" n=\"160\"/>"
        "<witness xml:id=\"w12\" n=\"12\"/></listWit></sourceDesc></fileDesc></teiHeader>\n<text><body><p>alpha "
        "<app><lem wit=\"#w76 #w12\">beta</lem><rdg wit=\"#w160\"><witEnd/></rdg><note>2 pages missing</note></app> "
        "gamma <app><lem wit=\"#w76\">delta</lem><rdg wit=\"#w12\">deltas 3</rdg><note>cf. 160 and 12</note></app> "
        "epsilon</p></body></text></TEI>\n";
    const QString entries = QStringLiteral(
        "rdg #M1 #M2 #M3 witStart: \nlem #M1 #M3: beta | note: 2 pages missing\nrdg #M2 witEnd: \n"
        "lem #M1: delta | rdg #M3: deltas 3 | note: cf. 160 and 12");
    TDocumentTest t;
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), file));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_TRUE(NotesPage(*D, t).endsWith(
        QStringLiteral("beta] 76, 12; 160] 2 pages missing delta] 76; deltas 3 12 cf. 160 and 12")))
        << NotesPage(*D, t).toStdString();
    TDocumentTest u;
    const TTwoExports e = ExportTwice(u, file);
    EXPECT_EQ(e.first.toStdString(), entries.toStdString()) << e.firstPart;
    EXPECT_EQ(e.second.toStdString(), entries.toStdString()) << e.secondPart;
}

// Words of another program's readings that the program would read as its
// keywords ("om.", "add.", "iter." ...) are the witnesses' words: the TEI
// export, the rebuilt witnesses and the notes page keep them as written,
// again after the export is read back; a keyword inside a word is no
// keyword at all. A reading that says nothing but "om." is an omission, as
// editions write one.
TEST(TeiEntryContent, KeywordsInReadingsOfAnotherProgramAreWords)
{
    const QByteArray body =
        "aa <app><lem wit=\"#A\">bb</lem><rdg wit=\"#B\">cc om.</rdg><rdg wit=\"#C\">add. <hi rend=\"italic\">dd"
        "</hi></rdg></app> ee <app><lem wit=\"#A\">ff</lem><rdg wit=\"#B\">om.</rdg><rdg wit=\"#C\">gg iter. Rom."
        "</rdg></app> hh <app><lem wit=\"#A\">ii</lem><rdg wit=\"#B\">logos tr. praem.</rdg>"
        "<rdg wit=\"#C\">ac.pc. sl.</rdg></app> jj";
    const QString entries = QStringLiteral(
        "lem #M1: bb | rdg #M2: cc om. | rdg #M3: add. dd\nlem #M1: ff | rdg #M2:  | rdg #M3: gg iter. Rom.\n"
        "lem #M1: ii | rdg #M2: logos tr. praem. | rdg #M3: ac.pc. sl.");
    TDocumentTest t;
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("in.xml"), ForeignTeiFile(body)));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_EQ(RebuiltWitness(*D, t, 2).toStdString(), "aa cc om. ee hh logos tr. praem. jj");
    EXPECT_EQ(RebuiltWitness(*D, t, 3).toStdString(), "aa add. dd ee gg iter. Rom. hh ac.pc. sl. jj");
    EXPECT_TRUE(NotesPage(*D, t).contains(QStringLiteral("bb] A; cc om. B; add. dd C ff] A; om. B; gg iter. Rom. C")))
        << NotesPage(*D, t).toStdString();
    TDocumentTest u;
    const TTwoExports e = ExportTwice(u, ForeignTeiFile(body));
    EXPECT_EQ(e.first.toStdString(), entries.toStdString()) << e.firstPart;
    EXPECT_EQ(e.second.toStdString(), entries.toStdString()) << e.secondPart;
}
