// TEI editions made by other programs: small inputs of the kinds they hold
// (witnesses with letter and numbered ids, with and without a declared
// apparatus encoding) and the main text, entries, sigla table and notes
// each must give.
#include "TeiImportSupport.h"

#include "convert/tei/TDateiToTEI.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/seams/TExportMssChoice.h"
#include "document/text/entries/TVariantManager.h"
#include "witnesses/reconstruction/RebuilderMakers.h"
#include "platform/FormattedMessages.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

namespace {

constexpr char LetterWitnesses[] = "<witness xml:id=\"N\">Neapolitanus</witness>"
                                   "<witness xml:id=\"A\">Ambrosianus</witness>"
                                   "<witness xml:id=\"T\">Taurinensis</witness>";
constexpr char LetterSigla[] = "N = 1 (Neapolitanus)\nA = 2 (Ambrosianus)\nT = 3 (Taurinensis)\n";
constexpr char NumberedWitnesses[] = "<witness xml:id=\"M1\">M1</witness><witness xml:id=\"M2\">M2</witness>"
                                     "<witness xml:id=\"M3\">M3</witness>";
constexpr char Parallel[] = "parallel-segmentation";

// How a file around the edition begins and ends: what stands before the
// document element, whether a corpus holds the edition, and what follows
// its text.
struct TTeiFileFrame {
    QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    bool corpus = false;
    QByteArray afterText;
    QByteArray profileDesc;  // in the header, after the encoding description
};

TTeiFileFrame Prolog(const QByteArray& prolog, bool corpus = false)
{
    TTeiFileFrame frame;
    frame.prolog = prolog;
    frame.corpus = corpus;
    return frame;
}

TTeiFileFrame AfterText(const QByteArray& afterText)
{
    TTeiFileFrame frame;
    frame.afterText = afterText;
    return frame;
}

TTeiFileFrame ProfileDesc(const QByteArray& profileDesc)
{
    TTeiFileFrame frame;
    frame.profileDesc = profileDesc;
    return frame;
}

// A file as other projects write them: the witness list in the header, an
// encoding description only when a method is given.
QByteArray TeiEditionFile(const QByteArray& method, const QByteArray& listWit, const QByteArray& text,
                          const TTeiFileFrame& frame = {})
{
    QByteArray header = "<teiHeader><fileDesc><titleStmt><title>Amores</title></titleStmt><sourceDesc>";
    if (!listWit.isEmpty())
        header += "<listWit>" + listWit + "</listWit>";
    header += "</sourceDesc></fileDesc>";
    if (!method.isEmpty())
        header += "<encodingDesc><variantEncoding method=\"" + method + "\" location=\"internal\"/></encodingDesc>";
    header += frame.profileDesc + "</teiHeader>";
    const QByteArray tei = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">" + header + "\n<text>" + text + "</text>" +
                           frame.afterText + "</TEI>\n";
    if (frame.corpus)
        return frame.prolog + "<teiCorpus xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt>"
                              "<title>Corpus</title></titleStmt></fileDesc></teiHeader>\n" + tei + "</teiCorpus>\n";
    return frame.prolog + tei;
}

struct TTeiEditionCase {
    const char* name;
    const char* method;  // empty: no declaration
    QByteArray listWit;
    QByteArray text;     // the content of "text"
    QByteArray mainText;
    std::vector<QByteArray> entries;  // snippets of A1 in order
    std::vector<QByteArray> absent;   // in A1
    QByteArray sigla;
    QByteArray notes = "\r\n";        // N1: none
    TTeiFileFrame frame = {};
    QByteArray boxes = "";            // a snippet of the messages shown; empty: none
};

// The text of witness ms as the witness export rebuilds it from the
// entries, read as the export wrote it (with its byte order mark); empty
// when the export failed.
QString WitnessText(TDatei& D, TDocumentTest& t, uint32_t ms)
{
    TVariantManager::Install(RebuilderMakers());
    const QString path = t.Docs() + QStringLiteral("/witness.txt");
    TBlockMs witness;
    witness.Ms = ms;
    witness.Attr = 1;
    if (!D.ExportMss(TExportMssChoice::UnicodeText, path, witness))
        return QString();
    QFile text(path);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&text);
    return in.readAll();
}

}  // namespace

TEST(TeiApparatusImport, EditionsOfOtherPrograms)
{
    const std::vector<TTeiEditionCase> cases{
        // Without a declaration an "app" is read by its form.
        {"undeclared, inline readings",
         "",
         LetterWitnesses,
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#A\">iura</rdg><rdg wit=\"#T\">signa</rdg>"
         "</app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}{V1\\{Fs95\\N\\F}\\V}; iura {V2\\{Fs95\\A\\F}\\V}; signa {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {"duraiura"},
         LetterSigla},
        {"undeclared, from and to",
         "",
         LetterWitnesses,
         "<body><p>Saepe ego <anchor xml:id=\"a1\"/>dura<app from=\"#a1\"><lem>dura</lem><rdg wit=\"#A\">iura"
         "</rdg></app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}iura {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"duraiura"},
         LetterSigla},
        {"numbered ids, declared",
         Parallel,
         NumberedWitnesses,
         "<body><p>Saepe ego <app><lem wit=\"#M1\">dura</lem><rdg wit=\"#M2\">iura</rdg></app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}1; iura 2\r\n"},
         {"duraiura"},
         ""},
        // A witness is named by the siglum its file gives (abbr, n, a text
        // that is a siglum, else its id), never by a number cut from it;
        // hands and corrections are witnesses of their own.
        {"witness names of other shapes",
         Parallel,
         "<witness n=\"P46\"><origDate notBefore=\"200\"/></witness><witness xml:id=\"x\">CB1</witness>"
         "<witness xml:id=\"A\"><abbr>A</abbr></witness><witness xml:id=\"W1\"><idno>ESamm007</idno></witness>",
         "<body><p>alpha <app><lem wit=\"#A\">beta</lem><rdg wit=\"#Ph1 #Dh1 #E\">praedicto</rdg>"
         "<rdg wit=\"#Bh2\">gamma</rdg><rdg wit=\"#Nh2(c)\">palam</rdg><rdg wit=\"#x\">palem</rdg>"
         "<rdg wit=\"P46 arbgr1 W1\">delta</rdg></app> omega.</p></body>",
         "alpha beta omega.\r\n",
         {"1\\beta] \\W}{V3\\{Fs95\\A\\F}\\V}; praedicto {V5\\{Fs95\\Ph1\\F}\\V}, {V6\\{Fs95\\Dh1\\F}\\V}, "
          "{V7\\{Fs95\\E\\F}\\V}; gamma {V8\\{Fs95\\Bh2\\F}\\V}; palam {V9\\{Fs95\\Nh2(c)\\F}\\V}; "
          "palem {V2\\{Fs95\\CB1\\F}\\V}; delta {V1\\{Fs95\\P46\\F}\\V}, {V10\\{Fs95\\arbgr1\\F}\\V}, "
          "{V4\\{Fs95\\W1\\F}\\V}\r\n"},
         {},
         "P46 = 1\nCB1 = 2\nA = 3\nW1 = 4 (ESamm007)\nPh1 = 5\nDh1 = 6\nE = 7\nBh2 = 8\nNh2(c) = 9\narbgr1 = 10\n"},
        // Numbers in the readings of a file that names its witnesses
        // otherwise than the program are their text, not witness numbers:
        // each digit stands in an area that names no siglum.
        {"numbers inside readings",
         Parallel,
         QByteArray(LetterWitnesses) + "<witness n=\"P46\"/><witness n=\"01\"/>",
         "<body><p>ut <app><lem wit=\"#N\">l</lem><rdg wit=\"#A P46\">L1</rdg></app> ita <app><lem wit=\"N 01\">ινα"
         "</lem><rdg wit=\"#T\"><ref target=\"#B10K6V20U12\">B10K6V20U12</ref> anno 1823</rdg></app> est.</p></body>",
         "ut l ita ινα est.\r\n",
         {"l] \\W}{V1\\{Fs95\\N\\F}\\V}; L{V\\1\\V} {V2\\{Fs95\\A\\F}\\V}, {V4\\{Fs95\\P46\\F}\\V}\r\n",
          "ινα] \\W}{V1\\{Fs95\\N\\F}\\V}, {V5\\{Fs95\\01\\F}\\V}; B{V\\1\\V}{V\\0\\V}K{V\\6\\V}V{V\\2\\V}"
          "{V\\0\\V}U{V\\1\\V}{V\\2\\V} anno {V\\1\\V}{V\\8\\V}{V\\2\\V}{V\\3\\V} {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {"L1", "1823"},
         "N = 1 (Neapolitanus)\nA = 2 (Ambrosianus)\nT = 3 (Taurinensis)\nP46 = 4\n01 = 5\n"},
        // Versions of a work listed as changes of its text are its witnesses.
        {"witnesses listed as changes",
         Parallel,
         "",
         "<body><p>After <app><lem>hoeing</lem><rdg wit=\"#wc_0a\">sitting</rdg><rdg wit=\"#wc_0b #wc_b1\">"
         "working</rdg></app> in the forenoon.</p></body>",
         "After hoeing in the forenoon.\r\n",
         {"1\\hoeing] \\W}sitting {V1\\{Fs95\\wc_0a\\F}\\V}; working {V2\\{Fs95\\wc_0b\\F}\\V}, "
          "{V3\\{Fs95\\wc_b1\\F}\\V}\r\n"},
         {},
         "wc_0a = 1 (Walden, Version A (1847))\nwc_0b = 2 (Walden, Version B (1849))\nwc_b1 = 3 (Version B1)\n",
         "\r\n",
         ProfileDesc("<profileDesc><creation><listChange><change xml:id=\"wc_base\">Princeton</change>"
                     "<change xml:id=\"wc_0a\">Walden, Version A (1847)</change><change xml:id=\"wc_0b\">"
                     "Walden, Version B (1849)</change><change xml:id=\"wc_b1\">Version B1</change>"
                     "</listChange></creation></profileDesc>")},
        // Who made a reading stands with it: an editor's lemma before its
        // bracket, a group's source after its last reading.
        {"sources and responsibility",
         Parallel,
         LetterWitnesses,
         "<body><p>ut <app><lem source=\"#Smith\">ablata</lem><rdg wit=\"#A\">elata</rdg></app> est "
         "<app><lem wit=\"#N\">pulsa</lem><rdgGrp source=\"#Jones\"><rdg>pulso</rdg><rdg>uerso</rdg></rdgGrp>"
         "</app> <app><lem resp=\"BL 9.17\">αἱ τοῦ</lem><rdg>Θίτου</rdg></app> <app><lem>fin</lem>"
         "<rdg resp=\"#ed1 #ed2\">finis</rdg></app></p></body>",
         "ut ablata est pulsa αἱ τοῦ fin\r\n",
         {"1\\ablata \\W}{V\\Smith\\V}] elata {V2\\{Fs95\\A\\F}\\V}\r\n",
          "3\\pulsa] \\W}{V1\\{Fs95\\N\\F}\\V}; pulso; uerso {V\\Jones\\V}\r\n",
          "4-5\\αἱ τοῦ \\W}{V\\BL 9.17\\V}] Θίτου\r\n", "6\\fin] \\W}finis {V\\ed1\\V}, {V\\ed2\\V}\r\n"},
         {"] Smith", "{V\\9"},
         LetterSigla},
        // A reading without text where the lemma adds nothing agrees with
        // it; an empty detail says its type; a mark before a break inside
        // a word leaves the word whole.
        {"empty readings, empty details, marks inside words",
         Parallel,
         LetterWitnesses,
         "<body><p>alpha beta <app><lem wit=\"#N\"/><rdg wit=\"#A\">xx</rdg><rdg wit=\"#T\"/></app> gamma "
         "<app><lem wit=\"#N\">delta</lem><rdg wit=\"#A #T\">deltae</rdg><witDetail wit=\"#A\" type=\"pc\"/>"
         "<witDetail wit=\"#T\"/></app> Ἀρτεμισι<milestone unit=\"column\"/>\n  <lb break=\"no\"/>ῶνος "
         "Ὀλυμπ<lb break=\"no\"/>\n<anchor xml:id=\"n1\"/>ίου. <app><lem/><rdg wit=\"#A\">yy</rdg><rdg wit=\"#T\"/></app></p></body>",
         "alpha beta gamma delta Ἀρτεμισιῶνος Ὀλυμπίου.\r\n",
         {"1\\beta] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; xx add. {V2\\{Fs95\\A\\F}\\V}\r\n",
          "3\\delta] \\W}{V1\\{Fs95\\N\\F}\\V}; deltae {V2\\{Fs95\\A\\F}\\V} (pc), {V3\\{Fs95\\T\\F}\\V}\r\n",
          // An empty lemma of no witness only holds the place: T's reading stays.
          "\\W}yy add. {V2\\{Fs95\\A\\F}\\V};  add. {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {"xx add. {V2\\{Fs95\\A\\F}\\V};", "om. {V3", "()"},
         LetterSigla},
        // Without "lem" the first reading is the lemma: where it has no
        // words, another reading without words reads it and adds nothing,
        // also in an addition that follows another on the same word. Inside
        // a reading such a reading is none.
        {"empty first reading as the lemma of an addition",
         Parallel,
         LetterWitnesses,
         "<body><lg><l>alpha beta</l><l><app><rdg wit=\"#N\" rend=\"missing\"/><rdg wit=\"#A\">er was milde,</rdg>"
         "<rdg wit=\"#T\"/></app></l><l>λόγος <app><rdg wit=\"#A\"/><rdg wit=\"#T\"/><rdg wit=\"#N\">"
         "καὶ ἔργον</rdg></app> ἦν</l><l><app><rdg wit=\"#N\"/><rdg wit=\"#A\">xx</rdg><rdg wit=\"#T\">yy</rdg>"
         "</app><app><rdg wit=\"#N\"/><rdg wit=\"#A\">zz</rdg><rdg wit=\"#T\"/></app></l><l>et <app><lem wit=\"#N\">"
         "uox</lem><rdg wit=\"#A #T\">uoces <app><lem wit=\"#A\"/><rdg wit=\"#T\"/></app>ipsae</rdg></app> fit</l>"
         "</lg></body>",
         "alpha beta\r\n\r\nλόγος ἦν\r\n\r\net uox fit\r\n",
         {"1\\beta] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; er was milde, add. {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\λόγος] \\W}{V2\\{Fs95\\A\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; καὶ ἔργον add. {V1\\{Fs95\\N\\F}\\V}\r\n",
          "\\ἦν] \\W}{V1\\{Fs95\\N\\F}\\V}; xx add. {V2\\{Fs95\\A\\F}\\V}; yy add. {V3\\{Fs95\\T\\F}\\V}\r\n",
          "\\ἦν] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; zz add. {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\uox] \\W}{V1\\{Fs95\\N\\F}\\V}; uoces ipsae {V2\\{Fs95\\A\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {"milde, add. {V2\\{Fs95\\A\\F}\\V};", "] \\W}{V2\\{Fs95\\A\\F}\\V};", "om. {V3"},
         LetterSigla},
        // An addition after a word with an entry that names a witness of
        // that entry is an entry of its own, so no witness reads twice at one
        // place; one of other witnesses continues the entry, whatever the
        // entries of the words before name.
        {"an addition naming a witness of the entry before it",
         Parallel,
         LetterWitnesses,
         "<body><p>λόγος <app><lem wit=\"#N\">ἦν</lem><rdg wit=\"#A\">ἔστιν</rdg></app><app><lem/><rdg wit=\"#N\"/>"
         "<rdg wit=\"#T\">πρὸς</rdg></app> <app><lem wit=\"#N\">θεόν</lem><rdg wit=\"#T\">θεός</rdg></app> "
         "<app><lem wit=\"#N\">καὶ</lem><rdg wit=\"#A\">δὲ</rdg></app>\n "
         "<app><lem/><rdg wit=\"#T\">γὰρ</rdg></app> <app><lem/><rdg wit=\"#N\">οὖν</rdg></app> ὁ</p></body>",
         "λόγος ἦν θεόν καὶ ὁ\r\n",
         {"\\ἦν] \\W}{V1\\{Fs95\\N\\F}\\V}; ἔστιν {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\ἦν] \\W} add. {V1\\{Fs95\\N\\F}\\V}; πρὸς add. {V3\\{Fs95\\T\\F}\\V}\r\n",
          "\\θεόν] \\W}{V1\\{Fs95\\N\\F}\\V}; θεός {V3\\{Fs95\\T\\F}\\V}\r\n",
          "\\καὶ] \\W}{V1\\{Fs95\\N\\F}\\V}; δὲ {V2\\{Fs95\\A\\F}\\V}; γὰρ add. {V3\\{Fs95\\T\\F}\\V}\r\n",
          "\\καὶ] \\W}οὖν add. {V1\\{Fs95\\N\\F}\\V}\r\n"},
         {},
         LetterSigla},
        // A lemma that opens with a line break starts at the word after it,
        // however the word before it touches the entry.
        {"a lemma opening with a line break",
         Parallel,
         LetterWitnesses,
         "<body><p>uoluntarie.<app><lem wit=\"#N\"><milestone unit=\"p\"/><lb/>Depuis</lem><rdg wit=\"#A\">Et depuis"
         "</rdg></app>ne demoura; уже<app><lem wit=\"#N #T\">\n<lb/>сказал</lem><rdg wit=\"#A\">рёк</rdg></app> он"
         "</p></body>",
         "uoluntarie.\rDepuisne demoura; уже\rсказал он\r\n",
         {"\\Depuisne] \\W}{V1\\{Fs95\\N\\F}\\V}; Et depuisne {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\сказал] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; рёк {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"uoluntarie.Et", "ужерёк"},
         LetterSigla},
        // Additions one after another on a word that has an entry of its
        // own: each is an entry there, with its own lemma witnesses.
        {"additions after a word with an entry",
         Parallel,
         LetterWitnesses,
         "<body><ab>ዘወልደ፡ <app><lem wit=\"#N\">ኖሬ፡</lem><rdg wit=\"#A\">ኖረ፡</rdg></app><app><lem wit=\"#N #T\"/>"
         "<rdg wit=\"#A\">ሰላም፡ ለኪ፡</rdg></app>\n  <app><lem wit=\"#N\"/><rdg wit=\"#A #T\">ፈጣሬ፡</rdg></app> ምሥራቅ፡"
         "</ab></body>",
         "ዘወልደ፡ ኖሬ፡ ምሥራቅ፡\r\n",
         {"\\ኖሬ] \\W}{V1\\{Fs95\\N\\F}\\V}; ኖረ {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\ኖሬ] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; ሰላም፡ ለኪ፡ add. {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\ኖሬ] \\W}{V1\\{Fs95\\N\\F}\\V}; ፈጣሬ፡ add. {V2\\{Fs95\\A\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {},
         LetterSigla},
        // Witnesses listed in the front, with their sigla and descriptions.
        {"witness list in the front",
         Parallel,
         "",
         "<front><div><head>Conspectus siglorum</head><listWit><witness xml:id=\"F\"><abbr type=\"siglum\">F"
         "</abbr> = Bern. 172,\n   s. IX</witness><witness xml:id=\"G\"><abbr type=\"siglum\">G</abbr> = Sangall. "
         "870</witness></listWit></div></front><body><p>Arma <app><lem wit=\"#F\">uirumque</lem><rdg wit=\"#G\">"
         "uirosque</rdg></app> cano.</p></body>",
         "Conspectus siglorum\r\nArma uirumque cano.\r\n",
         {"\\uirumque] \\W}{V1\\{Fs95\\F\\F}\\V}; uirosque {V2\\{Fs95\\G\\F}\\V}\r\n"},
         {},
         "F = 1 (Bern. 172, s. IX)\nG = 2 (Sangall. 870)\n"},
        // A nested list with a head is a group; a reading may name it.
        {"groups with heads, labels, unlisted witness",
         Parallel,
         "<listWit><head>Codices</head><witness xml:id=\"M1\"><label>P</label> Parisinus</witness>"
         "<witness xml:id=\"M2\">Vaticanus</witness></listWit><listWit xml:id=\"recc\"><head>recentiores</head>"
         "<witness xml:id=\"r\">Rehdigeranus</witness></listWit>",
         "<body><p>Arma <app><lem wit=\"#recc\">uirumque</lem><rdg wit=\"#M1 #M2\">uirosque</rdg>"
         "<rdg wit=\"#Z\">uirum</rdg></app> cano.</p></body>",
         "Arma uirumque cano.\r\n",
         {"\\uirumque] \\W}{V4\\{Fs95\\recc\\F}\\V}; uirosque {V2\\{Fs95\\P\\F}\\V}, {V3\\{Fs95\\M2\\F}\\V}; uirum {V6\\{Fs95\\Z\\F}\\V}\r\n"},
         {},
         "Codices = 1, 2\nP = 1 (Parisinus)\nM2 = 2 (Vaticanus)\nrecc = 3 (recentiores)\nr = 3 (Rehdigeranus)\n"
         "Z = 4\n"},
        // Entry texts: lemma witnesses, reading groups, sources, details
        // with pointers, and no "wit" element's text in the reading.
        {"entry texts",
         Parallel,
         NumberedWitnesses,
         "<body><p>Saepe ego <app><lem wit=\"#M1\">dura</lem><rdgGrp><rdg wit=\"#M2\">iura</rdg>"
         "<rdg xml:id=\"r1\" wit=\"#M2\">iure</rdg></rdgGrp><rdg wit=\"#M3\">signa<wit>[M3]</wit></rdg>"
         "<rdg source=\"#Markland\">damna</rdg><witDetail wit=\"#M2\" target=\"#r1\">in margin</witDetail></app>"
         " timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}1; iura 2; iure 2 (in margin); signa 3; damna {V\\Markland\\V}\r\n"},
         {"[M3]", "duraiura"},
         ""},
        // Where a witness starts or ends, or has a lacuna, is no text: not
        // the lemma, no omission. The entry names it after its readings by
        // the marks of a witness list ("[N", "T]"), and the part starts with
        // the witnesses present before their first marks.
        {"witness marks",
         Parallel,
         LetterWitnesses,
         "<body><p>deum <app><lem>dei</lem><rdg wit=\"#A\"/></app> verbum. <app type=\"witnesses\"><rdg "
         "wit=\"#T\"><witEnd/></rdg></app> ut <app><rdg wit=\"#N\"><lacunaEnd/></rdg><rdg wit=\"#A\">possumus"
         "</rdg><rdg wit=\"#T\"><lacunaStart/> </rdg><rdg wit=\"#N\">possimus</rdg></app>.</p></body>",
         "deum dei verbum. ut possumus.\r\n",
         {"[{V2\\{Fs95\\A\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}\r\n", "\\dei] \\W}om. {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\verbum] \\W}{V3\\{Fs95\\T\\F}\\V}]\r\n",
          "\\possumus] \\W}{V2\\{Fs95\\A\\F}\\V}; possimus {V1\\{Fs95\\N\\F}\\V}; [{V1\\{Fs95\\N\\F}\\V}; "
          "{V3\\{Fs95\\T\\F}\\V}]\r\n"},
         {"3]", "om. 3", "\\W}\r\n"},
         LetterSigla},
        // A lemma inside a reading group is the text all the same.
        {"lemma in a reading group",
         Parallel,
         LetterWitnesses,
         "<body><p>καὶ <app><rdgGrp><lem type=\"correction\">ἀλλὰ τρέχε ἐν αὐτῇ</lem><rdg wit=\"#N\">ἀλλὰ τρέχε ἐν "
         "αὐτῆ,</rdg></rdgGrp><rdg wit=\"#A\">ἀλλ’ ἠσέρχου ἐν τῆ</rdg></app> τέλος.</p></body>",
         "καὶ ἀλλὰ τρέχε ἐν αὐτῇ τέλος.\r\n",
         {"1-4", "\\W}ἀλλὰ τρέχε ἐν αὐτῆ, {V1\\{Fs95\\N\\F}\\V}; ἀλλ’ ἠσέρχου ἐν τῆ {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {},
         LetterSigla},
        // A list of parallels stands outside the running text: its lemmata
        // name passages; each entry becomes a note on the word before.
        {"list of parallels",
         Parallel,
         LetterWitnesses,
         "<body><p>tato manasā maṇḍalaṁ niścitya.</p><listApp type=\"parallels\"><app><lem>From §3.8 to the "
         "end</lem><note>Closely parallel to <hi rend=\"font-style:italic\">Kriyākāla</hi> 3.9</note></app>"
         "<app><lem>maṇḍalaṁ</lem><rdg wit=\"#A\">maṇḍalam</rdg></app><app><rdg wit=\"#A\">puṣpa</rdg><rdg "
         "wit=\"#T\">puṣpā</rdg></app></listApp><p>puṣpādibhiḥ saṁpūjya.</p></body>",
         "tato manasā maṇḍalaṁ niścitya.\r\npuṣpādibhiḥ saṁpūjya.\r\n",
         {},
         {"From"},
         LetterSigla,
         "{W\xC2\x85" "3\\niścitya] \\W}From §3.8 to the end] Closely parallel to {Fi+\\Kriyākāla\\F} 3.9; maṇḍalaṁ] (maṇḍalam {V2\\{Fs95\\A\\F}\\V}); (puṣpa {V2\\{Fs95\\A\\F}\\V}; puṣpā {V3\\{Fs95\\T\\F}\\V})\r\n"},
        {"a stand-off apparatus that names its anchors",
         Parallel,
         LetterWitnesses,
         "<body><p>Saepe ego <anchor xml:id=\"s1\"/>dura<anchor xml:id=\"s2\"/> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}iura {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"timebat"},
         LetterSigla,
         "\r\n",
         AfterText("<standOff><listApp><app from=\"#s1\" to=\"#s2\"><rdg wit=\"#A\">iura</rdg></app>"
                   "<app><lem>timebam</lem><rdg wit=\"#T\">timebat</rdg></app></listApp></standOff>"),
         "1 apparatus entries stand apart from the text (standOff) and were left out."},
        // End points inside a word split it with the invisible word
        // separator: the entry covers the anchored characters alone.
        {"end points inside a word",
         "double-end-point",
         LetterWitnesses,
         "<body><p>大<anchor xml:id=\"a1\"/>唐<anchor xml:id=\"a2\"/><app from=\"#a1\" to=\"#a2\"><lem>唐</lem>"
         "<rdg wit=\"#A\"/></app>三藏法師玄奘譯</p><p>arma uir<anchor xml:id=\"b1\"/>umque<anchor xml:id=\"b2\"/>"
         "<app from=\"#b1\" to=\"#b2\"><rdg wit=\"#T\">osque</rdg></app> cano</p></body>",
         "大\x1D唐\x1D三藏法師玄奘譯\r\narma uir\x1Dumque cano\r\n",
         {"1\\唐] \\W}om. {V2\\{Fs95\\A\\F}\\V}\r\n", "5\\umque] \\W}osque {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {"-2\\", "-6\\"},
         LetterSigla},
        // An anchor between words: a start names the word after it, an end
        // the word before, whether the blank stands before or after it; a
        // break inside a word ("break" no) leaves the word one; two anchors
        // between the same words make an entry on the next word.
        {"end points beside blanks and breaks",
         "double-end-point",
         LetterWitnesses,
         "<body><p><anchor xml:id=\"b1\"/>de libro <anchor xml:id=\"e1\"/>aphorismorum <app from=\"#b1\" "
         "to=\"#e1\"><rdg wit=\"#A\">de libris</rdg></app>Hippocratis<anchor xml:id=\"b2\"/> alpha beta<lb/>"
         "<anchor xml:id=\"e2\"/>gamma<app from=\"#b2\" to=\"#e2\"><rdg wit=\"#T\"/></app> delta <anchor "
         "xml:id=\"b3\"/><anchor xml:id=\"e3\"/>epsilon<app from=\"#b3\" to=\"#e3\"><rdg wit=\"#N\">zeta</rdg>"
         "</app> cano<anchor xml:id=\"b4\"/><lb break=\"no\"/>que<anchor xml:id=\"e4\"/> <app from=\"#b4\" "
         "to=\"#e4\"><rdg wit=\"#A\">ve</rdg></app>finis</p></body>",
         "de libro aphorismorum Hippocratis alpha beta\rgamma delta epsilon cano\x1Dque finis\r\n",
         {"0-1\\de libro] \\W}de libris {V2\\{Fs95\\A\\F}\\V}\r\n", "4-5\\alpha beta] \\W}om. {V3\\{Fs95\\T\\F}\\V}\r\n",
          "8\\epsilon] \\W}zeta {V1\\{Fs95\\N\\F}\\V}\r\n", "10\\que] \\W}ve {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"0-2\\", "3-5\\", "4-6\\", "8-7", "9-"},
         LetterSigla},
        // Entries on one word keep the order of the file.
        {"entries on one word in order",
         "double-end-point",
         LetterWitnesses,
         "<body><p>aa <app to=\"#e1\"><lem wit=\"#N\">bb</lem><rdg wit=\"#A\">cc</rdg></app><app to=\"#e1\">"
         "<lem wit=\"#N #T\">bb</lem><rdg wit=\"#A\">bb xx</rdg></app><app to=\"#e1\"><lem wit=\"#N\">bb</lem>"
         "<rdg wit=\"#T\">bb yy</rdg></app>bb<anchor xml:id=\"e1\"/> dd <app to=\"#e2\"><lem wit=\"#A\">ee</lem>"
         "<rdg wit=\"#N\">ff</rdg></app>ee<anchor xml:id=\"e2\"/></p></body>",
         "aa bb dd ee\r\n",
         {"\\bb] \\W}{V1\\{Fs95\\N\\F}\\V}; cc {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\bb] \\W}{V1\\{Fs95\\N\\F}\\V}, {V3\\{Fs95\\T\\F}\\V}; bb xx {V2\\{Fs95\\A\\F}\\V}\r\n",
          "\\bb] \\W}{V1\\{Fs95\\N\\F}\\V}; bb yy {V3\\{Fs95\\T\\F}\\V}\r\n",
          "\\ee] \\W}{V2\\{Fs95\\A\\F}\\V}; ff {V1\\{Fs95\\N\\F}\\V}\r\n"},
         {},
         LetterSigla},
        // Entries that name their anchors are entries there wherever their
        // list stands; one whose readings stand in other files has nothing
        // to show here.
        {"listed entries at their anchors, entries pointing into other files",
         Parallel,
         LetterWitnesses,
         "<body><p>قال <anchor xml:id=\"b1\"/>أبقراط في <anchor xml:id=\"e1\"/><anchor xml:id=\"b2\"/>كتاب<anchor "
         "xml:id=\"e2\"/> الفصول</p><listApp><app>"
         "<rdgGrp><rdg wit=\"#A\"><ptr target=\"https://example.org/a.xml#s1\"/></rdg></rdgGrp><rdg wit=\"#T\">"
         "<ptr target=\"https://example.org/t.xml#s1\"/></rdg></app></listApp></body><back><listApp>"
         "<app from=\"#b2\" to=\"#e2\"><rdg wit=\"#T\">الكتب</rdg></app><app from=\"#b1\" to=\"#e1\"><lem>أبقراط "
         "في</lem><rdg wit=\"#A\">بقراط</rdg></app></listApp></back>",
         "قال أبقراط في كتاب الفصول{P\\AS|Fr+||\\P}\r\n",
         // Arabic entries read right to left, as the paragraphs of the text.
         {"1-2\\أبقراط في] \\W}بقراط {V2\\{Fs95\\A\\F}\\V}{P\\DFW0|AS|Fr+||RIDFW0|||RODFW0||\\P}\r\n",
          "3\\كتاب] \\W}الكتب {V3\\{Fs95\\T\\F}\\V}{P\\DFW0|AS|Fr+||RIDFW0|||RODFW0||\\P}\r\n"},
         {"1-3", "(om."},
         LetterSigla,
         "\r\n",
         AfterText(""),
         "1 apparatus entries only point into other files for their readings and were left out."},
        // Notes inside an entry follow its readings; the readings of an
        // entry inside a reading stay in that reading.
        {"notes and entries inside an entry",
         Parallel,
         LetterWitnesses,
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura<note>dura codd.</note></lem><rdg wit=\"#A\">iura "
         "<app><lem>belli</lem><rdg wit=\"#T\">bella</rdg></app></rdg><note>iura <hi>recte</hi> Heinsius</note>"
         "</app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}{V1\\{Fs95\\N\\F}\\V}; iura belli (bella {V3\\{Fs95\\T\\F}\\V}) {V2\\{Fs95\\A\\F}\\V} {V\\\\V}dura codd. {V\\\\V}iura ", "recte", " Heinsius\r\n"},
         {},
         LetterSigla},
        // An entry inside a lemma covers its own words; the outer one its
        // whole lemma, without a stray paragraph.
        {"entry inside a lemma",
         Parallel,
         LetterWitnesses,
         "<body><app><lem><p>ut <app><lem>formosa</lem><rdg wit=\"#A\">famosa</rdg></app> nouo quae parat ire "
         "uiro.</p></lem><rdg wit=\"#T\"/></app><p>iniusto domino.</p></body>",
         "ut formosa nouo quae parat ire uiro.\r\niniusto domino.\r\n",
         {"0-6", "\\ut", "uiro] \\W}om.^! {V3\\{Fs95\\T\\F}\\V}\r\n", "1\\formosa] \\W}famosa {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"-7", "om.iniusto"},
         LetterSigla},
        // No empty entry, no empty line, no part that stays empty.
        {"a copied line, a lemma alone, a part named by type",
         Parallel,
         LetterWitnesses,
         "<body><l xml:id=\"l15\">tempora labuntur</l><app type=\"a2\"><lem wit=\"#N\"><l>ire iuuat</l></lem>"
         "<rdg wit=\"#A\"><l copyOf=\"#l15\"/></rdg></app><l>nunc <app><lem>est</lem></app> bibendum</l></body>",
         "tempora labuntur\r\nire iuuat\r\nnunc est bibendum\r\n",
         {"2-3\\ire iuuat] \\W}{V1\\{Fs95\\N\\F}\\V}; tempora labuntur {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"\\W}\r\n", "est]"},
         LetterSigla},
        {"an entry with only a note",
         Parallel,
         LetterWitnesses,
         "<body><l>arma <app><note>cf. Hom.</note></app>uirumque</l><l>cano</l></body>",
         "arma uirumque\r\ncano\r\n",
         {"0\\arma] \\W}{V\\\\V}cf. Hom.\r\n"},
         {"\\W}\r\n"},
         LetterSigla},
        // A file is TEI by its document element: the declaration is optional.
        {"a byte-order mark and no declaration",
         "",
         LetterWitnesses,
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#A\">iura</rdg></app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}{V1\\{Fs95\\N\\F}\\V}; iura {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {},
         LetterSigla,
         "\r\n",
         Prolog("\xEF\xBB\xBF")},
        {"a corpus after a comment, no declaration",
         Parallel,
         LetterWitnesses,
         "<body><p>Arma <app><lem wit=\"#N\">uirumque</lem><rdg wit=\"#T\">uirosque</rdg></app> cano.</p></body>",
         "Arma uirumque cano.\r\n",
         {"1\\uirumque] \\W}{V1\\{Fs95\\N\\F}\\V}; uirosque {V3\\{Fs95\\T\\F}\\V}\r\n"},
         {},
         LetterSigla,
         "\r\n",
         Prolog("<!-- <p>not TEI</p> -->\n", true)},
        // Internal entities stand for their text; the declaration holds a
        // ">" of its own and no XML declaration comes before it.
        {"an internal entity",
         Parallel,
         LetterWitnesses,
         "<body><p>Saepe &ego; <app><lem wit=\"#N\">&dura;</lem><rdg wit=\"#A\">iura</rdg></app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}{V1\\{Fs95\\N\\F}\\V}; iura {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {},
         LetterSigla,
         "\r\n",
         Prolog("<!DOCTYPE TEI [\n<!ENTITY ego \"ego\">\n<!ENTITY dura \"d&#117;ra\">\n]>\n")},
        // Preserved white space stays white space: a line break between two
        // entries or inside a reading separates words as a blank does;
        // between lines, at a paragraph's edges and beside "lb" it is layout.
        {"xml:space=\"preserve\" with line breaks",
         Parallel,
         LetterWitnesses,
         "<body><lg xml:space=\"preserve\">\n<l>Nam <app><lem wit=\"#N\">multa</lem><rdg wit=\"#A\">mala\nres</rdg></app>\n"
         "<app><lem wit=\"#N\">tuae</lem><rdg wit=\"#A\">tua</rdg></app> leuitatis</l>\n<l>ab\tsurda</l>\n</lg>"
         "<ab xml:space=\"preserve\">\n    <lb n=\"1\"/><w>Σίμων</w> <w>Κα</w> <gap reason=\"lost\"/>\n    <lb n=\"2\"/>ὁ  ἱερεὺς\n"
         "</ab></body>",
         "Nam multa tuae leuitatis\r\nab\tsurda\r\nΣίμων Κα ***\rὁ  ἱερεὺς\r\n",
         {"1\\multa] \\W}{V1\\{Fs95\\N\\F}\\V}; mala res {V2\\{Fs95\\A\\F}\\V}\r\n", "2\\tuae] \\W}{V1\\{Fs95\\N\\F}\\V}; tua {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"multatuae", "malares"},
         LetterSigla},
        // The same without xml:space: entries and quotations side by side in a
        // division or body without paragraphs keep the white space between them.
        {"entries side by side outside paragraphs",
         Parallel,
         LetterWitnesses,
         "<body><div>\n  <quote>Priscianus Caesariensis</quote>\n  <app><lem wit=\"#N\">grammaticus</lem>\n"
         "    <rdg wit=\"#A\"/></app>\n  <quote>Iuliano</quote>\n</div>\n<app><lem wit=\"#N\">consuli</lem>"
         "<rdg wit=\"#T\">consulo</rdg></app>\n<app><lem wit=\"#N\">ac</lem><rdg wit=\"#A\">et</rdg></app>\n"
         "<div><p>patricio</p></div></body>",
         "Priscianus Caesariensis grammaticus Iuliano\r\nconsuli ac\r\npatricio\r\n",
         {"2\\grammaticus] \\W}{V1\\{Fs95\\N\\F}\\V}; om. {V2\\{Fs95\\A\\F}\\V}\r\n", "4\\consuli] \\W}{V1\\{Fs95\\N\\F}\\V}; consulo {V3\\{Fs95\\T\\F}\\V}\r\n", "5\\ac] \\W}{V1\\{Fs95\\N\\F}\\V}; et {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {"grammaticusIuliano", "consuliac"},
         LetterSigla},
        // A line, page or column that begins inside a word breaks no word.
        {"breaks inside words",
         Parallel,
         LetterWitnesses,
         "<body><p>śabda-bheda<lb break=\"no\"/>m ity ukta\n  <lb n=\"2\" break=\"no\"/>\n  m iti<lb/>ar<pb n=\"2\" break=\"no\"/>\n"
         "duam <app><lem wit=\"#N\">ui<lb break=\"no\"/>rum</lem><rdg wit=\"#A\" xml:space=\"preserve\">ge<lb break=\"no\"/>"
         " weinen</rdg></app></p></body>",
         "śabda-bhedam ity uktam iti\rarduam uirum\r\n",
         {"5\\uirum] \\W}{V1\\{Fs95\\N\\F}\\V}; geweinen {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {},
         LetterSigla},
        // Another program's link keeps its words; one without words stays a
        // cross reference.
        {"links of another program",
         Parallel,
         LetterWitnesses,
         "<body><p>Edition von <ref target=\"#Johnson\">Johnson</ref> und <ref target=\"#b2\"><hi rend=\"font-style:"
         "italic\">Müller</hi></ref>, <anchor xml:id=\"v3\"/>vgl. <ref target=\"#v3\"/>.</p></body>",
         "Edition von Johnson und {Fi+\\Müller\\F}, vgl. {R\xC2\xA0" "5\\{Fv+\\*\\F}\\R}.\r\n",
         {},
         {},
         LetterSigla},
        // A witness's comments are no part of its description.
        {"comments in witnesses",
         Parallel,
         "<witness xml:id=\"N\"><!-- shelfmark to check -->Neapolitanus<!-- IV.A.8 --></witness>"
         "<witness xml:id=\"A\"><abbr type=\"siglum\">A<!-- M in Ribbeck --></abbr><!-- c. 1300 --> = Ambrosianus</witness>"
         "<witness xml:id=\"T\"><label>T</label><!-- lost? --> Taurinensis</witness>",
         "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#A\">iura</rdg></app> timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {"2\\dura] \\W}{V1\\{Fs95\\N\\F}\\V}; iura {V2\\{Fs95\\A\\F}\\V}\r\n"},
         {},
         "N = 1 (Neapolitanus)\nA = 2 (Ambrosianus)\nT = 3 (Taurinensis)\n"},
        // An apparatus standing apart from the text is not read: the import says so.
        {"a stand-off apparatus",
         Parallel,
         LetterWitnesses,
         "<body><p>Saepe ego dura timebam.</p></body>",
         "Saepe ego dura timebam.\r\n",
         {},
         {},
         LetterSigla,
         "\r\n",
         AfterText("<standOff><listApp><app><lem>dura</lem><rdg wit=\"#A\">iura</rdg></app>"
                   "<app><lem>timebam</lem><rdg wit=\"#T\">timebat</rdg></app></listApp></standOff>"),
         "2 apparatus entries stand apart from the text (standOff) and were left out."},
    };
    for (const TTeiEditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString file =
            t.Write(QStringLiteral("edition.xml"), TeiEditionFile(c.method, c.listWit, c.text, c.frame));
        TDatei* D = ImportTeiFile(file);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")).toStdString(), c.mainText.toStdString());
        const QByteArray entries = TeiPartText(*D, QStringLiteral("A1"));
        ExpectSnippetsInOrder(entries, c.entries);
        for (const QByteArray& paragraph : entries.split('\n'))
            EXPECT_LE(paragraph.count("{W"), 1) << "two entries in one paragraph of\n" << entries.constData();
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(entries.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << entries.constData() << "]";
        EXPECT_EQ(TeiSiglaTable(*D->Format).toStdString(), c.sigla.toStdString());
        EXPECT_EQ(TeiPartText(*D, QStringLiteral("N1")).toStdString(), QByteArray(c.notes).toStdString());
        EXPECT_EQ(D->Format->AppNotFromNr(QStringLiteral("A2"), false), nullptr);
        if (c.boxes.isEmpty())
            EXPECT_TRUE(t.Boxes().isEmpty()) << t.Boxes().toStdString();
        else
            EXPECT_TRUE(t.Boxes().contains(QString::fromUtf8(c.boxes))) << t.Boxes().toStdString();
    }
}

// An imported apparatus is a critical apparatus: the text of a witness is
// made from its readings, the TEI export writes its entries as "app" whose
// "wit" points into the written witness list, and keeps the source's title.
TEST(TeiApparatusImport, ImportedApparatusExportsAsReadingsOfWitnesses)
{
    TDocumentTest t;
    const QString file = t.Write(
        QStringLiteral("edition.xml"),
        TeiEditionFile("", LetterWitnesses,
                       "<body><p>Saepe ego <app><lem wit=\"#N\">dura</lem><rdg wit=\"#A\">iura</rdg><rdg wit=\"#T\">"
                       "signa</rdg></app> timebam.</p></body>"));
    TDatei* D = ImportTeiFile(file);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    ASSERT_NE(D->Format->AppFile(1), nullptr);
    EXPECT_EQ(D->Format->AppFile(1)->GetCriticus(), 1);
    TVariantManager::Install(RebuilderMakers());
    const QString witness = t.Docs() + QStringLiteral("/A.txt");
    TBlockMs a;
    a.Ms = 2;  // A, the second witness listed
    a.Attr = 1;
    ASSERT_TRUE(D->ExportMss(3, witness, a));
    EXPECT_EQ(ReadAll(witness).trimmed(), QByteArray("Saepe ego iura timebam."));
    const QString out = t.Docs() + QStringLiteral("/again.xml");
    ASSERT_TRUE(ExportTEIFile(*D, out, 1));
    const QByteArray tei = ReadAll(out);
    ExpectSnippetsInOrder(tei, {"<title>Amores</title>", "<listWit>", "xml:id=\"M1\"", "xml:id=\"M2\"",
                                "xml:id=\"M3\"", "</listWit>", "Saepe ego", "<app", "<rdg wit=\"#M2\">iura</rdg>",
                                "<rdg wit=\"#M3\">signa</rdg>", "</app>"});
    EXPECT_LT(tei.indexOf("<note place=\"foot\" type=\"a1\""), 0) << tei.constData();
}

// Where the lemma has no words, a witness whose reading has none either
// reads the lemma: the export names it among the lemma's witnesses.
TEST(TeiApparatusImport, AWitnessWithoutWordsUnderAnEmptyLemmaExportsWithTheLemma)
{
    TDocumentTest t;
    const QString file = t.Write(
        QStringLiteral("edition.xml"),
        TeiEditionFile(Parallel, LetterWitnesses,
                       "<body><l>arma uirumque <app><rdg wit=\"#N\"/><rdg wit=\"#A\">Troiae</rdg><rdg wit=\"#T\"/>"
                       "</app> cano</l></body>"));
    TDatei* D = ImportTeiFile(file);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const QString out = t.Docs() + QStringLiteral("/again.xml");
    ASSERT_TRUE(ExportTEIFile(*D, out, 1));
    const QByteArray tei = ReadAll(out);
    ExpectSnippetsInOrder(tei, {"<lem wit=\"#M1 #M3\">uirumque</lem>", "<rdg wit=\"#M2\">uirumque Troiae</rdg>",
                                "</app>"});
    EXPECT_LT(tei.indexOf("<rdg wit=\"#M3\""), 0) << tei.constData();
}

// An entry on one character of a line without blanks covered the whole
// line, which a witness's text then lost: the witness omits the anchored
// character alone.
TEST(TeiApparatusImport, EndPointsInsideAWordRebuildTheWitnessExactly)
{
    TDocumentTest t;
    const QString file = t.Write(
        QStringLiteral("edition.xml"),
        TeiEditionFile("double-end-point", LetterWitnesses,
                       "<body><p>大<anchor xml:id=\"a1\"/>唐<anchor xml:id=\"a2\"/><app from=\"#a1\" to=\"#a2\"><lem>唐"
                       "</lem><rdg wit=\"#A\"/></app>三藏法師玄奘譯</p></body>"));
    TDatei* D = ImportTeiFile(file);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_EQ(WitnessText(*D, t, 2).trimmed().toStdString(), "大三藏法師玄奘譯");  // A
}

// An Arabic edition keeps its apparatus of some hundred entries in a list
// of the back, in no particular order, their anchors on either side of a
// blank and some ranges running into the next paragraph: every entry
// stands at its words, in the text's order, and a witness's text is the
// edition's with its readings in place.
TEST(TeiApparatusImport, AListedApparatusOfManyEntriesRebuildsAWitness)
{
    const QStringList words{QStringLiteral("قال"),     QStringLiteral("أبقراط"),  QStringLiteral("العمر"),
                            QStringLiteral("قصير"),    QStringLiteral("والصناعة"), QStringLiteral("طويلة"),
                            QStringLiteral("والوقت"),  QStringLiteral("ضيق"),     QStringLiteral("والتجربة"),
                            QStringLiteral("خطر"),     QStringLiteral("والقضاء")};
    const QString reading = QStringLiteral("بدل");
    constexpr int32_t Entries = 260;
    constexpr int32_t WordsPerParagraph = 7;
    const int32_t count = 3 * Entries + 1;
    std::vector<QString> before(static_cast<size_t>(count));  // anchors at each word
    std::vector<QString> after(static_cast<size_t>(count));
    for (int32_t i = 0; i < Entries; ++i) {
        const QString n = QString::number(i);
        if (i % 3 == 1)
            after[size_t(3 * i)] += QStringLiteral("<anchor xml:id=\"b%1\"/>").arg(n);
        else
            before[size_t(3 * i + 1)] += QStringLiteral("<anchor xml:id=\"b%1\"/>").arg(n);
        if (i % 2 == 0)
            after[size_t(3 * i + 2)] += QStringLiteral("<anchor xml:id=\"e%1\"/>").arg(n);
        else
            before[size_t(3 * i + 3)] += QStringLiteral("<anchor xml:id=\"e%1\"/>").arg(n);
    }
    QString body = QStringLiteral("<body><p>");
    QStringList witness;
    for (int32_t k = 0; k < count; ++k) {
        if (k > 0)
            body += k % WordsPerParagraph == 0 ? QStringLiteral("</p>\n<p>") : QStringLiteral(" ");
        const QString word = words[k % words.size()];
        body += before[size_t(k)] + word + after[size_t(k)];
        if (k % 3 != 2)
            witness << (k % 3 == 1 ? reading : word);
    }
    body += QStringLiteral("</p></body><back><listApp>");
    for (int32_t j = 0; j < Entries; ++j) {
        const int32_t i = j * 7 % Entries;
        const QString n = QString::number(i);
        body += QStringLiteral("<app from=\"#b%1\" to=\"#e%1\"><lem>%2 %3</lem><rdg wit=\"#A\">%4</rdg>%5</app>\n")
                    .arg(n, words[(3 * i + 1) % words.size()], words[(3 * i + 2) % words.size()], reading,
                         i % 5 == 0 ? QStringLiteral("<rdg wit=\"#T\"/>") : QString());
    }
    body += QStringLiteral("</listApp></back>");
    TDocumentTest t;
    const QString file = t.Write(QStringLiteral("edition.xml"), TeiEditionFile("", LetterWitnesses, body.toUtf8()));
    TDatei* D = ImportTeiFile(file);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_FALSE(t.Boxes().contains(QStringLiteral("reservations"))) << t.Boxes().toStdString();
    const QByteArray entries = TeiPartText(*D, QStringLiteral("A1"));
    std::vector<QByteArray> heads;  // after the entries' flag
    for (int32_t i = 0; i < Entries; ++i)
        heads.push_back("\xC2\x85" + QByteArray::number(3 * i + 1) + '-' + QByteArray::number(3 * i + 2));
    ExpectSnippetsInOrder(entries, heads);
    EXPECT_EQ(entries.count("{W"), Entries);
    EXPECT_EQ(WitnessText(*D, t, 2).simplified().toStdString(), witness.join(u' ').toStdString());  // A
}
