// What a reader meets of an imported apparatus: entries that name their
// witnesses by the sigla of the sigla table, notes and witness details
// kept as text, notes of the back each at its place, readings in the
// language of their paragraph; in the document and in the HTML apparatus.
#include "TeiImportSupport.h"

#include "convert/html/THtmlExport.h"
#include "core/TPreferences.h"
#include "core/format/TSchrift.h"
#include "core/tables/TLanguageArray.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr char Sigla[] = "<witness xml:id=\"T\">Taurinensis</witness><witness xml:id=\"Ϛ\">Sangallensis</witness>"
                         "<witness xml:id=\"P\"><abbr type=\"siglum\">P</abbr> = Parisinus lat. 8069</witness>";

QByteArray EditionFile(const QByteArray& listWit, const QByteArray& text)
{
    QByteArray header = "<teiHeader><fileDesc><titleStmt><title>Probe</title></titleStmt><sourceDesc>";
    if (!listWit.isEmpty())
        header += "<listWit>" + listWit + "</listWit>";
    header += "</sourceDesc></fileDesc><encodingDesc><variantEncoding method=\"parallel-segmentation\" "
              "location=\"internal\"/></encodingDesc></teiHeader>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">" + header +
           "\n<text>" + text + "</text></TEI>\n";
}

struct TEntriesCase {
    const char* name;
    QByteArray listWit;
    QByteArray text;                        // the content of "text"
    const char* part;                       // where the entries go
    std::vector<QByteArray> entries;        // snippets of the part, in order
    std::vector<QByteArray> absent;         // in the part
    std::vector<QByteArray> html;           // snippets of the HTML apparatus, in order
    std::vector<QByteArray> htmlOnce = {};  // each once in the HTML apparatus
};

}  // namespace

TEST(TeiImportedEntries, DocumentAndHtmlApparatus)
{
    const std::vector<TEntriesCase> cases{
        // Entries named witnesses by their internal number ("iura 1").
        {"letter sigla from a list",
         Sigla,
         "<body><p>Saepe ego <app><lem>dura</lem><rdgGrp><rdg wit=\"#T\">iura</rdg><rdg wit=\"#T\">iure</rdg>"
         "</rdgGrp><rdg wit=\"#Ϛ #P\">signa</rdg></app> timebam.</p></body>",
         "A1",
         {"iura {V1\\", "\\T\\", "\\V}; iure {V1\\", "; signa {V2\\", "\\Ϛ\\", "\\V}, {V3\\", "\\P\\"},
         {"iura 1", "signa 2"},
         {"dura] iura T; iure T; signa Ϛ, P"}},
        {"letter sigla only in wit",
         "",
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#R\">iura</rdg></app> timebam.</p></body>",
         "A1",
         {"\\W}{V1\\", "\\N\\", "; iura {V2\\", "\\R\\"},
         {"iura 2"},
         {"dura] N; iura R"}},
        // A reading whose words are all deleted is no omission: it shows
        // them struck out.
        {"a reading of deleted words only",
         "",
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#R\">\n  <del>iura</del>\n</rdg>"
         "</app> timebam.</p></body>",
         "A1",
         {"\\W}{V1\\", "\\N\\", "; {Fx+\\iura\\F} {V2\\", "\\R\\"},
         {"om."},
         {"dura] N; iura R"}},
        // A numbered witness with a label of its own is named by it; one
        // without stays a number, as the program's own files write them.
        {"numbered ids, with and without a label",
         "<witness xml:id=\"M1\"><label>V</label> Vaticanus</witness><witness xml:id=\"M2\">M2</witness>",
         "<body><p>Saepe ego <app><lem wit=\"#M2\">dura</lem><rdg wit=\"#M1\">iura</rdg></app> timebam.</p></body>",
         "A1",
         {"\\W}2; iura {V1\\", "\\V\\"},
         {},
         {"dura] 2; iura V"}},
        // The digits of a note inside an entry are the note's text: each
        // stands in an area that names no siglum, so that no output reads
        // a witness in them; the note follows the note mark.
        {"digits in a note inside an entry",
         Sigla,
         "<body><p>Saepe ego <app><lem>dura</lem><rdg wit=\"#T\">iura</rdg><note>See KSP 117 (ed. Inui 1994: "
         "110,8) and section 2.3.</note></app> timebam.</p></body>",
         "A1",
         {" {V\\\\V}See KSP {V\\1\\V}{V\\1\\V}{V\\7\\V} (ed. Inui ", "and section {V\\2\\V}.{V\\3\\V}.\r\n"},
         {"KSP 1"},
         {"dura] iura T See KSP 117 (ed. Inui 1994: 110,8) and section 2.3."}},
        // A note in parentheses after the witnesses is no witness's detail;
        // the reader sees it once.
        {"a parenthesised note after a reading of two witnesses",
         Sigla,
         "<body><p>Saepe ego <app><lem>dura</lem><rdg wit=\"#T #P\">iura</rdg><note>(sic)</note></app> "
         "timebam.</p></body>",
         "A1",
         {"iura {V1\\", "\\V}, {V3\\", "\\V} {V\\\\V}(sic)\r\n"},
         {},
         {"dura] iura T, P (sic)"},
         {"(sic)"}},
        // The entry separator in a reading's or a note's words stays their
        // text; the separators between readings are the entry's.
        {"the entry separator inside readings and notes",
         Sigla,
         "<body><p>Saepe ego <app><lem>dura; mala</lem><rdg wit=\"#T\">iura; bona</rdg><rdg>uera;</rdg>"
         "<note>cf.; also</note></app> timebam.</p></body>",
         "A1",
         {"iura;^! bona {V1\\", "\\V}; uera;^!", " {V\\\\V}cf.;^! also\r\n"},
         {},
         {"] iura; bona T; uera; cf.; also"},
         {"iura; bona", "cf.; also"}},
        // A detail without a target was dropped; one inside its reading too.
        {"witness details with and without a target",
         Sigla,
         "<body><p>Saepe ego <app><lem>dura</lem><rdg xml:id=\"r1\" wit=\"#T\">iura</rdg>"
         "<rdg wit=\"#P\">iure<witDetail wit=\"#P\">fol. 12r</witDetail></rdg><rdg wit=\"#Ϛ\">signa</rdg>"
         "<witDetail wit=\"#T\" target=\"#r1\">in margine</witDetail>"
         "<witDetail wit=\"#Ϛ\">Fehler durch Homoioteleuton</witDetail></app> timebam.</p></body>",
         "A1",
         {"iura {V1\\", "\\V} (in margine); iure {V3\\", "\\V} (fol. {V\\1\\V}{V\\2\\V}r); signa {V2\\",
          "\\V} (Fehler durch Homoioteleuton)\r\n"},
         {"fol. 12"},
         {"dura] iura T (in margine); iure P (fol. 12r); signa Ϛ (Fehler durch Homoioteleuton)"}},
        // A lemma in a reading group is the entry's lemma for a detail too.
        {"a detail of the lemma's witness, the lemma in a reading group",
         Sigla,
         "<body><p>Saepe ego <app><rdgGrp><lem wit=\"#T\">dura</lem><rdg wit=\"#P\">dira</rdg></rdgGrp>"
         "<rdg wit=\"#Ϛ\">iura</rdg><witDetail wit=\"#T\">in rasura</witDetail></app> timebam.</p></body>",
         "A1",
         {"{V1\\", "\\V} (in rasura)"},
         {},
         {"T (in rasura)"}},
        // Notes of the back were merged into entries with empty lemmata,
        // the last one on a word after the text's end.
        {"back notes without a target",
         Sigla,
         "<body><p>Saepe ego dura timebam.</p></body><back><div><head>Notae A</head><p><note>nota A1</note>"
         "<note>nota A2</note></p></div><div><head>Notae B</head><p><note>nota B1</note></p></div></back>",
         "N1",
         {"5\\A] \\W}nota A1\r\n", "5\\A] \\W}nota A2\r\n", "8\\B] \\W}nota B1\r\n"},
         {"; nota", "9\\"},
         {"A] nota A1", "A] nota A2", "B] nota B1"}},
        {"back notes with a target",
         Sigla,
         "<body><p>Saepe <anchor xml:id=\"a1\"/>ego dura <anchor xml:id=\"a2\"/>timebam.</p></body><back><div>"
         "<p><note target=\"#a2\">nota 2</note><note target=\"#a1\">nota 1</note><note target=\"#a1\">nota 1b"
         "</note></p></div></back>",
         "N1",
         {"1\\ego] \\W}nota 1\r\n", "1\\ego] \\W}nota 1b\r\n", "3\\timebam] \\W}nota 2\r\n"},
         {"; nota"},
         {"ego] nota 1", "ego] nota 1b", "timebam] nota 2"}},
        // An apparatus list of the back names its anchors: its entries
        // stand at their words in the order of the text, and a lemma over
        // two paragraphs or lines is printed once, under its first line.
        {"a list of entries at their anchors",
         Sigla,
         "<body><p>Hippocratis <anchor xml:id=\"b1\"/>de libro <anchor xml:id=\"e1\"/>aphorismorum</p><p>secunda "
         "<anchor xml:id=\"b2\"/>pars</p><p>tertia<anchor xml:id=\"e2\"/> est<lb/>alpha <anchor xml:id=\"b3\"/>"
         "beta<lb/>gamma<lb/>delta<anchor xml:id=\"e3\"/></p></body><back><listApp><app from=\"#b3\" to=\"#e3\">"
         "<rdg wit=\"#T\"/></app><app from=\"#b2\" to=\"#e2\"><rdg wit=\"#P\">pars quarta</rdg></app><app "
         "from=\"#b1\" to=\"#e1\"><lem>de libro</lem><rdg wit=\"#T\">de libris</rdg></app></listApp></back>",
         "A1",
         {"1-2\\de libro] \\W}de libris {V1\\", "5-6|", "tertia] \\W}pars quarta {V3\\", "9-11|",
          "delta] \\W}om. {V1\\"},
         {"1-3\\", "5-7\\", "8-11\\"},
         {"de libro] de libris T", "pars quarta P", "om. T"},
         {"pars quarta P", "om. T"}},
        // An inscription's apparatus names lines: each entry is a note on
        // the words of its lines, each reading followed by its source; a
        // line the text lacks stays named in its note.
        {"a list of entries at numbered lines",
         "",
         "<body><div type=\"edition\" xml:space=\"preserve\" xml:lang=\"grc\"><ab>\n  <lb n=\"1\"/>Πτολεμαῖον "
         "<gap reason=\"lost\"/>\n  <lb n=\"2\"/>Βερενίκη\n  <lb n=\"3\"/>Σίμων  Κα\n</ab></div><div "
         "type=\"apparatus\"><listApp><app><note>Supplements omitted.</note></app><app loc=\"1\"><rdg>Πτολε[μαῖον "
         "τοῦ] <note>Botti 1897</note></rdg>\n <rdg>Πτολε[μαῖον βασιλέα] <note>Botti 1898</note></rdg></app><app "
         "loc=\"2–3\"><rdg>Βερενίκη[ς] | Σίμων <note>Strack</note></rdg></app><app loc=\"9\"><rdg>ΑΙ[- - -] "
         "<note>Botti 1897</note></rdg></app></listApp></div></body>",
         "N1",
         {"\\W}Πτολε[μαῖον τοῦ] Botti 1897; Πτολε[μαῖον βασιλέα] Botti 1898\r\n",
          "\\W}Βερενίκη[ς] | Σίμων Strack\r\n", "\\W}Supplements omitted.; l. 9: ΑΙ[- - -] Botti 1897\r\n"},
         {"{V\\", "(Πτολε"},
         {"Πτολε[μαῖον τοῦ] Botti 1897; Πτολε[μαῖον βασιλέα] Botti 1898", "Βερενίκη[ς] | Σίμων Strack",
          "l. 9: ΑΙ[- - -] Botti 1897"},
         {"Βερενίκη[ς] | Σίμων Strack"}},
    };
    for (const TEntriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"), EditionFile(c.listWit, c.text)));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QByteArray entries = TeiPartText(*D, QString::fromLatin1(c.part));
        ExpectSnippetsInOrder(entries, c.entries);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(entries.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << entries.constData() << "]";
        const QByteArray html = TeiHtmlApparatus(*D, t.Docs());
        ExpectSnippetsInOrder(html, c.html);
        for (const QByteArray& snippet : c.htmlOnce)
            EXPECT_EQ(html.count(snippet), 1) << snippet.constData() << " in\n" << html.constData();
    }
}

// A lemma that is part of a word, or a mark of it, left its entry on the
// whole word while the readings held only the lemma's place: witnesses
// seemed to lack the rest of the word or to omit it. Each reading now
// holds the witness's whole word.
TEST(TeiImportedEntries, LemmataInsideWords)
{
    const struct {
        const char* name;
        QByteArray text;                 // the content of "p"
        QByteArray mainText;
        std::vector<QByteArray> html;    // snippets of the HTML apparatus, in order
        std::vector<QByteArray> absent;  // in the HTML apparatus
    } cases[] = {
        {"the end of a word",
         "aa bb<app><lem wit=\"#T\">cc</lem><rdg wit=\"#P\">dd</rdg></app> ee",
         "aa bbcc ee",
         {"bbcc] T; bbdd P"},
         {"; dd P"}},
        {"the start of a word, omitted",
         "aa <app><lem wit=\"#T\">bb</lem><rdg wit=\"#P\"/></app>cc, ee",
         "aa bbcc, ee",
         {"bbcc] T; cc P"},
         {"om."}},
        {"a mark of a word, changed or left out",
         "Gallia est omnis divisa<app><lem wit=\"#T\">,</lem><rdg wit=\"#P\">;</rdg></app> in partes "
         "tres<app><lem wit=\"#T\">.</lem><rdg wit=\"#P\"/></app>",
         "Gallia est omnis divisa, in partes tres.",
         {"divisa] T; divisa; P", "tres] T; tres P"},
         {"; ; P", "om."}},
        {"a mark added to a word",
         "li pere<app><lem wit=\"#T\"/><rdg wit=\"#Ϛ #P\">,</rdg></app> dist",
         "li pere dist",
         {"pere] T; pere, Ϛ, P"},
         {"add."}},
        {"a word divided by marks, in a script without blanks",
         "ሰላም፡ ለኪ፡<app><lem wit=\"#T\">ዓፀድ፡</lem><rdg wit=\"#P\">ጽድልት፡</rdg></app> ኆኅተ፡",
         "ሰላም፡ ለኪ፡ዓፀድ፡ ኆኅተ፡",
         {"] T; ለኪ፡ጽድልት P"},
         {"; ጽድልት P"}},
        // In a script without blanks a run of letters is no word: the
        // entry covers its lemma's letters alone.
        {"a word in a script without blanks",
         "我们<app><lem wit=\"#T\">去</lem><rdg wit=\"#P\">来</rdg></app>北京了。",
         "我们\x1D去\x1D北京了。",
         {"去] T; 来 P"},
         {"我们来北京了"}},
        // A deletion shows nothing: the white space beside it at a reading's
        // edge is no blank between the word's parts.
        {"a deletion at the edge of a widened reading",
         "aa bb<app><lem wit=\"#T\">cc</lem><rdg wit=\"#P\">\n  <del>xx</del>\n  <add>dd</add> <del>yy</del> ff\n"
         "</rdg><rdg wit=\"#Ϛ\">\n  <del rend=\"pencil\">xx</del>\n  <add>gg</add>\n  <del>zz</del>\n</rdg></app> ee",
         "aa bbcc ee",
         {"bbcc] T; bbdd ff P; bbgg Ϛ"},
         {"bb dd", "bb gg"}},
        {"a deletion after a reading, in Greek",
         "αα <app><lem wit=\"#T\">ββ</lem><rdg wit=\"#P\"><add>δδ</add>\n <del>ζζ</del></rdg></app>γγ, εε",
         "αα ββγγ, εε",
         {"ββγγ] T; δδγγ P"},
         {"δδ γγ"}},
        {"entries side by side, words divided by a mark",
         "ሰላም፡ ለኪ፡<app><lem wit=\"#T\">ዓፀድ፡</lem><rdg wit=\"#P\">ጽድልት፡</rdg></app><app><lem wit=\"#T\">"
         "ንፂሬ፡</lem><rdg wit=\"#P\">ንጻሬ፡</rdg></app> ኆኅተ፡",
         "ሰላም፡ ለኪ፡ዓፀድ፡\x1Dንፂሬ፡ ኆኅተ፡",
         {"ለኪ፡ጽድልት P", "] T; ንጻሬ P"},
         {"ጽድልት፡ንጻሬ", "ዓፀድ፡ንጻሬ"}},
        {"entries side by side, an addition and a comment between",
         "ለኪ፡<app><lem wit=\"#T\">ዓፀድ፡</lem><rdg wit=\"#P\">ጽድልት፡</rdg></app><app><lem wit=\"#T\"/>"
         "<rdg wit=\"#P\">ወ፡</rdg></app><!-- sic --><app><lem wit=\"#T\">ንፂሬ፡</lem><rdg wit=\"#P\">ንጻሬ፡</rdg>"
         "</app>ኆኅተ፡",
         "ለኪ፡ዓፀድ፡\x1Dንፂሬ፡ኆኅተ፡",
         {"ለኪ፡ጽድልት P", "] T; ንጻሬ፡ኆኅተ P"},
         {"ዓፀድ፡ንጻሬ", "ጽድልት፡ንፂሬ"}},
        {"entries side by side in a script without blanks",
         "我们<app><lem wit=\"#T\">去</lem><rdg wit=\"#P\">来</rdg></app><app><lem wit=\"#T\">北京</lem>"
         "<rdg wit=\"#P\">上海</rdg></app>了。",
         "我们\x1D去\x1D北京\x1D了。",
         {"去] T; 来 P", "北京] T; 上海 P"},
         {"来 P; ", "来北京", "去上海", "我们来"}},
        // A source that lost its blanks between entries: the letters between
        // them stay with the first entry, not with both.
        {"entries with letters but no blank between",
         "aa et<app><lem wit=\"#T\">bb</lem><rdg wit=\"#P\">cc</rdg></app>pour<app><lem wit=\"#T\">dd</lem>"
         "<rdg wit=\"#P\">ee</rdg></app>devers ff.",
         "aa etbbpour\x1D" "dddevers ff.",
         {"etccpour P", "eedevers P"},
         {"etccpourdd", "etbbpouree", "dddevers P"}},
        {"entries with letters between, in Cyrillic with a comment",
         "он при<app><lem wit=\"#T\">шёл</lem><rdg wit=\"#P\">шел</rdg></app>бы<!-- sic --><app>"
         "<lem wit=\"#T\">стро</lem><rdg wit=\"#P\">ло</rdg></app> домой",
         "он пришёлбы\x1Dстро домой",
         {"пришелбы P", "ло P"},
         {"пришелбыстро", "пришёлбыло"}},
        // The letters between, or the second entry, inside a name or an
        // emphasis: the entries still share one word.
        {"entries with letters between, the second inside a name",
         "aa <app><lem wit=\"#T\">bb</lem><rdg wit=\"#P\">cc</rdg></app>dd<persName>ee<app><lem wit=\"#T\">ff"
         "</lem><rdg wit=\"#P\">gg</rdg></app></persName> hh",
         "aa bbddee\x1D" "ff hh",
         {"ccddee P", "gg P"},
         {"ccddeeff", "bbddeegg"}},
        {"entries with a name between, in Greek, two levels deep",
         "αα<app><lem wit=\"#T\">ββ</lem><rdg wit=\"#P\">γγ</rdg></app><persName><roleName>δδ</roleName>"
         "</persName>,<app><lem wit=\"#T\">εε</lem><rdg wit=\"#P\">ζζ</rdg></app> θθ",
         "ααββδδ,\x1D" "εε θθ",
         {"ααγγδδ P", "ζζ P"},
         {"γγδδ,εε", "ββδδ,ζζ"}},
        // An addition inside a word is an entry on that word: one after it
        // in the same word covers its own letters.
        {"an addition inside a word, an entry after it",
         "aa et<app><lem wit=\"#T\"/><rdg wit=\"#P\">pour</rdg></app>requerir<app><lem wit=\"#T\">en</lem>"
         "<rdg wit=\"#P\">ou</rdg></app>nom hh",
         "aa etrequerir\x1D" "ennom hh",
         {"etpourrequerir P", "ounom P"},
         {"etpourrequerirennom", "etrequerirounom"}},
        {"an addition after an entry and an emphasis, in Cyrillic",
         "он при<app><lem wit=\"#T\">шёл</lem><rdg wit=\"#P\">шел</rdg></app><hi rend=\"bold\">бы</hi><app>"
         "<lem wit=\"#T\"/><rdg wit=\"#Ϛ\">ло</rdg></app>стро<app><lem wit=\"#T\">й</lem><rdg wit=\"#P\">и</rdg>"
         "</app> домой",
         "он пришёл{F\\бы\\F}стро\x1Dй домой",
         {"пришелбыстро P; пришёлбылостро Ϛ", "и P"},
         {"пришелбы P", "пришелбыстрой", "пришёлбылострой"}},
        {"an entry before an addition that breaks the line",
         "aa <app><lem wit=\"#T\">bb</lem><rdg wit=\"#P\">cc</rdg></app>.<app><lem wit=\"#T\"><lb/></lem>"
         "<rdg wit=\"#P\"/></app>Dd ee",
         "aa bb.\rDd ee",
         {"cc P"},
         {"Dd P"}},
        {"word elements",
         "<w>aa</w><w>bb</w><app><lem wit=\"#T\"><w>cc</w></lem><rdg wit=\"#P\"><w>dd</w><w>ff</w></rdg></app>"
         "<w>ee</w>",
         "aa bb cc ee",
         {"cc] T; dd ff P"},
         {"bbcc", "ccee"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"),
                                          EditionFile(Sigla, "<body><p>" + c.text + "</p></body>")));
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")), c.mainText + "\r\n");
        const QByteArray html = TeiHtmlApparatus(*D, t.Docs());
        ExpectSnippetsInOrder(html, c.html);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(html.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << html.constData() << "]";
    }
}

// Readings carried no language, so spelling passed over the whole
// imported apparatus; TEI's "xml:lang" holds for all inside its element.
TEST(TeiImportedEntries, ReadingsTakeTheLanguageOfTheirPlace)
{
    TDocumentTest t;
    const QByteArray text = "<body><div xml:lang=\"de\"><p>Die <app><lem>Straße</lem><rdg wit=\"#T\">Strasse</rdg>"
                            "<rdg wit=\"#P\" xml:lang=\"la\">uia</rdg></app> ist lang.</p></div><p xml:lang=\"en\">"
                            "The <app><lem>colour</lem><rdg wit=\"#T\">color</rdg></app> fades.</p></body>";
    TDatei* D = ImportTeiFile(t.Write(QStringLiteral("edition.xml"), EditionFile(Sigla, text)));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    TAppFile& app = *D->Format->AppFile(1);
    const struct {
        const char* reading;
        const char* lang;
    } cases[] = {{"Strasse", "de"}, {"uia", "la"}, {"color", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        const int32_t at = app.Search(0, c.reading);
        ASSERT_GE(at, 0) << TeiPartText(*D, QStringLiteral("A1")).constData();
        TSchrift font;
        app.Pos2Schrift(at + 1, font);
        EXPECT_EQ(font.Lang, TLanguageArray::FromISO639(c.lang));
        EXPECT_NE(font.Lang, 0);
    }
}
