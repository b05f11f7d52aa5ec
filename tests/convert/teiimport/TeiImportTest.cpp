// The TEI import: each fixture under tests/data/tei/import shows one rule;
// the parts' markup after the import must hold the snippets in order.
#include "TeiImportSupport.h"

#include "convert/teiimport/TDMTEI.h"
#include "convert/tei/TDateiToTEI.h"
#include "platform/FormattedMessages.h"

#include "document/TDatei.h"
#include "document/objects/TQRXObjectClasses.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/objects/EditorObjectClasses.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/support/SnippetsInOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct TTeiImportCase {
    const char* file;
    const char* part;  // "Text" or a part tag
    std::vector<QByteArray> inOrder;
    std::vector<QByteArray> absent;
};

}  // namespace

TEST(TeiImport, PartsOfEachFixture)
{
    const std::vector<TTeiImportCase> cases{
        {"lb", "Text", {"para^-\rgraph and\rline\r\n"}, {"\r\ngraph", "and\r\n"}},
        // Without xml:space="preserve" white space is XML's: each run one blank.
        {"whitespace", "Text", {"one two three four five\r\n{Fb+\\bold\\F} {Fi+\\italic\\F}\r\n"}, {"\n\n", "\r\n\r\n"}},
        {"font-template", "Text", {"{FP1\\first\\F} and {FP1\\second\\F}"}, {}},
        {"paragraph-rendition", "Text", {"relative{P\\", "\\P}\r\nbare\r\n"}, {"bare{P"}},
        // The entry lies on the word before the app ("est", word 1).
        {"parallel-empty-lem", "Text", {"Gallia est divisa"}, {"omnis"}},
        // An empty lemma inside a word: each reading is the witness's whole word.
        {"parallel-empty-lem", "A1", {"1\\est] \\W}estomnis 2; esttota 3\r\n"}, {}},
        // After a blank the empty lemma adds no word: the entry lies on the
        // word before and each reading carries the "add" keyword after it.
        {"parallel-empty-lem-add", "A1", {"1\\est] \\W}omnis add. 2; tota add. 3\r\n"}, {}},
        {"parallel-no-lem", "Text", {"Gallia est omnis"}, {"erat"}},
        {"parallel-no-lem", "A1", {"1\\est] \\W}1; erat 2\r\n"}, {}},
        // The lemma stands in the main text; the entry holds the readings only.
        {"parallel-twice", "A1", {"1\\est] \\W}erat 2; fuit add. 3\r\n"}, {"\\W}fuit", "esterat"}},
        {"omission", "A1", {"1-1\\est] \\W}om. 2, 3"}, {}},
        {"digits-as-sigla", "A1", {"\\W}est {V\\1\\V}{V\\2\\V} {V3\\", "\\V} 2"}, {"{V\\1\\V}{V\\2\\V}\\V}"}},
        {"index-span", "Text", {"urbs {Q\\i2:Rome:Forum\\Q}Roma aeterna{Q\\i2e:Rome:Forum\\Q} est"}, {}},
        // Two notes on the same words: the second continues the first entry.
        {"note-same-words", "N1", {"\\W}first; second\r\n"}, {"second\r\n{W"}},
        // A mark whose id is not "fn" + number gets a number of its own.
        {"note-same-words", "Text", {"Gallia{ N1|I1|"}, {}},
        // A graphic link with the zone's polygon, and an embedded picture.
        {"milestone-facs", "Text", {"Gallia {T8|D1|P10,20-110,20-110,70-10,70|", "\\T}est omnis"}, {}},
        {"figure-binary", "Text", {"Gallia {L", "\\x\\L} est"}, {"\xEF\xBF\xBC"}},
        {"cross-reference", "Text", {"\xA0" "10-12\\", "\\R}", "\xA8" "10\\", "\xA8" "1\\", "15\\"}, {"\x1E", "\x1F", "10-\\"}},
    };
    // The program's picture classes, which take the figure; the document
    // goes before the picture cache of the test's context.
    struct TObjectClassesScope {
        TDatei* D = nullptr;
        TObjectClassesScope() { InstallEditorObjectClasses(); }
        ~TObjectClassesScope()
        {
            if (D)
                D->CloseWithoutSaving();
            TQRXObjectClasses::Install({});
        }
    };
    for (const TTeiImportCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.part);
        TDocumentTest t;
        TObjectClassesScope objectClasses;
        TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/%1.xml").arg(QLatin1String(c.file))));
        objectClasses.D = D;
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QByteArray text = TeiPartText(*D, QLatin1String(c.part));
        ExpectSnippetsInOrder(text, c.inOrder);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(text.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << text.constData() << "]";
    }
}

// Notes of other programs: those that name no part of ours become entries
// of the first notes part, and one without number or "mentioned" an entry
// of its part, each on the word before it, so nothing of the file is lost.
// An export afterwards writes all three.
TEST(TeiImport, NotesWithoutAPartBecomeEntriesOfTheFirstNotesPart)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/notes-foreign.xml")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")), QByteArray("Alpha beta gamma delta epsilon.\r\n"));
    ExpectSnippetsInOrder(TeiPartText(*D, QStringLiteral("N1")),
                          {"1\\", "\\W}Footnote one.\r\n", "3\\", "\\W}Plain note two.\r\n",
                           "4\\", "\\W}Typed note three.\r\n"});
    EXPECT_TRUE(t.Boxes().isEmpty()) << t.Boxes().toStdString();
    const QString out = t.Docs() + QStringLiteral("/again.xml");
    ASSERT_TRUE(ExportTEIFile(*D, out, 1));
    const QByteArray tei = ReadAll(out);
    ExpectSnippetsInOrder(tei, {"Footnote one.", "Plain note two.", "Typed note three."});
}

// A note inside a note has no place of its own: it is left out, and the
// message after the import counts it.
TEST(TeiImport, NotesInsideNotesAreCounted)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/note-in-entry.xml")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    EXPECT_GE(TeiPartText(*D, QStringLiteral("N1")).indexOf("outer"), 0);
    EXPECT_TRUE(t.Boxes().contains(FmtLoadStr(677, {QStringLiteral("1")}))) << t.Boxes().toStdString();
}

// An apparatus entry inside a note has no place of its own. In parallel
// segmentation its lemma is the text of the note and stays at its place;
// the readings are left out and counted. In double end point the note's
// text already holds the lemma: only the readings go.
TEST(TeiImport, ApparatusInsideANoteKeepsItsLemma)
{
    struct TCase {
        const char* name;
        QByteArray method;
        QByteArray body;
        const char* part;
        std::vector<QByteArray> inOrder;
        std::vector<QByteArray> absent;
        int readings;  // counted in the message after the import
    };
    const std::vector<TCase> cases{
        {"footnote",
         "parallel-segmentation",
         "<p>Alpha beta<note place=\"foot\">Nota ad <app><lem wit=\"#M1\">beta</lem><rdg wit=\"#M2\">betta</rdg></app>"
         " finis.</note> gamma delta.</p>",
         "N1",
         {"\\W}Nota ad beta finis.\r\n"},
         {"betta"},
         1},
        {"without lem, two readings",
         "parallel-segmentation",
         "<p>Alpha<note>Nota <app><rdg wit=\"#M1\">una</rdg><rdg wit=\"#M2\">altera</rdg>"
         "<rdgGrp><rdg wit=\"#M3\">tertia</rdg></rdgGrp></app> finis.</note> gamma.</p>",
         "N1",
         {"\\W}Nota una finis.\r\n"},
         {"altera", "tertia"},
         2},
        {"double end point",
         "double-end-point",
         "<p>Alpha<note type=\"n1\" n=\"1\">Nota <anchor xml:id=\"a1\"/>beta<app from=\"#a1\"><lem>beta</lem>"
         "<rdg wit=\"#M2\">betta</rdg></app> finis.</note> gamma.</p>",
         "N1",
         {"Nota beta finis.\r\n"},
         {"betta", "betabeta"},
         1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString file = t.Write(QStringLiteral("app-in-note.xml"), TeiImportFile(c.body, c.method));
        TDatei* D = ImportTeiFile(file);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QByteArray text = TeiPartText(*D, QLatin1String(c.part));
        ExpectSnippetsInOrder(text, c.inOrder);
        for (const QByteArray& snippet : c.absent)
            EXPECT_LT(text.indexOf(snippet), 0) << "[" << snippet.constData() << "] in\n[" << text.constData() << "]";
        EXPECT_TRUE(t.Boxes().contains(QString::number(c.readings) + QStringLiteral(" readings belong to apparatus entries")))
            << t.Boxes().toStdString();
    }
}

// TEI in UTF-16 is told by its byte-order mark and read as TEI, not as
// text showing its markup.
TEST(TeiImport, Utf16FileImportsAsTei)
{
    TDocumentTest t;
    QString tei = QString::fromUtf8(ReadAll(TestData(QStringLiteral("tei/import/lb.xml"))));
    tei.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : tei)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QString path = t.Docs() + QStringLiteral("/utf16.xml");
    WriteAll(path, bytes);
    TDatei* D = ImportTeiFile(path);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
    ExpectSnippetsInOrder(text, {"para^-\rgraph and\rline\r\n"});
    EXPECT_LT(text.indexOf("TEI"), 0) << text.constData();
}

TEST(TeiImport, FontTemplateIsMadeOnce)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/font-template.xml")));
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(D->Format->nFontVorl(), 1);
    EXPECT_EQ(D->Format->FontVorl[0].Name, QStringLiteral("Small Caps"));
}

TEST(TeiImport, TeiWithoutTextIsRefused)
{
    TDocumentTest t;
    EXPECT_EQ(ImportTeiFile(TestData(QStringLiteral("tei/import/no-text.xml"))), nullptr);
    EXPECT_TRUE(t.Boxes().endsWith(FmtLoadStr(696, {QStringLiteral("it holds no text element")})))
        << t.Boxes().toStdString();
}

// References that name no anchor point to word 1, are marked for update
// (flag bit 8) and are counted in one message after the import.
TEST(TeiImport, UnresolvedReferencesAreFlaggedAndCounted)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/cross-reference.xml")));
    ASSERT_NE(D, nullptr);
    const QByteArray text = TeiPartText(*D, QStringLiteral("Text"));
    // 0xA0: visible reference; 0xA8 the same marked dirty.
    EXPECT_GE(text.indexOf("{R\xC2\xA0" "10-12\\"), 0) << text.constData();
    EXPECT_GE(text.indexOf("{R\xC2\xA8" "10\\"), 0) << text.constData();
    EXPECT_GE(text.indexOf("{R\xC2\xA8" "1\\"), 0) << text.constData();
    // Word 15 is past the text's end: the reference update marks it.
    EXPECT_GE(text.indexOf("{R\xC2\xA8" "15\\"), 0) << text.constData();
    EXPECT_TRUE(t.Boxes().contains(QStringLiteral("2 references name no anchor"))) << t.Boxes().toStdString();
}

TEST(TeiImport, HeaderSiglaTemplatesAndTitles)
{
    TDocumentTest t;
    TDatei* D = ImportTeiFile(TestData(QStringLiteral("tei/import/header.xml")));
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    TDateiFormat& format = *D->Format;
    const int32_t three = format.SiglumIDToIndex(3);
    ASSERT_GE(three, 1);
    const TSiglum& g = format.Sigla[size_t(three - 1)];
    EXPECT_EQ(g.Txt, QStringLiteral("G 2"));
    EXPECT_EQ(g.Comments, QStringLiteral("group G"));
    EXPECT_GE(g.Font1, 0);
    EXPECT_GE(g.Font2, 0);
    EXPECT_NE(g.Font1, g.Font2);
    // Witnesses 1 and 2, and 12 from the second list with the same id.
    std::vector<uint32_t> witnesses;
    for (const TMs& ms : g.Mss)
        witnesses.push_back(ms.Ms);
    EXPECT_EQ(witnesses, (std::vector<uint32_t>{1, 2, 12}));
    EXPECT_TRUE(t.Boxes().contains(QStringLiteral("1 sigla repeat"))) << t.Boxes().toStdString();
    EXPECT_GE(format.ParaVorlageToID(QStringLiteral("Block quote")), 1);
    EXPECT_EQ(format.AppFile(1)->Bezeichnung, QStringLiteral("Variants"));
    EXPECT_NE(format.NotFile(1)->Bezeichnung, QStringLiteral("Wrong"));
    EXPECT_EQ(format.AppNotFromNr(QStringLiteral("A3"), false), nullptr);
}

// The witness tokens of the text: the prefix comes from the first witness.
TEST(TeiImport, WitnessTokens)
{
    TDMTEI reader;
    QString first = QStringLiteral("M12");
    TMs ms;
    reader.ParseWitToken(first, nullptr, ms);
    EXPECT_EQ(reader.WitPrefix(), QStringLiteral("M"));
    struct {
        const char* token;
        uint32_t ms;
        uint8_t attr;
    } cases[] = {{"M12ac.", 12, 4}, {"M12", 12, 1}, {"M3pc.", 3, 8}, {"N3", 0, 0}, {"M7xy", 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        QString value = QString::fromLatin1(c.token) + QStringLiteral(" rest");
        QString token;
        TMs m;
        reader.ParseWitToken(value, &token, m);
        EXPECT_EQ(m.Ms, c.ms);
        if (c.ms > 0)
            EXPECT_EQ(m.Attr, c.attr);
        EXPECT_EQ(token, QString::fromLatin1(c.token));
        EXPECT_EQ(value, QStringLiteral("rest"));
    }
}

// Facsimile zones of every form TEI allows become the areas of their links:
// decimals rounded to pixels, the rectangle, the polygons of nested zones
// and the older "|"-joined form. A zone that cannot be read is named after
// the import. The picture's url counts from the TEI file's folder, so that
// the document saved in another folder still finds it.
TEST(TeiImport, FacsimileZonesOfEveryFormAndThePictureFromAnotherFolder)
{
    TDocumentTest t;
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir().mkpath(t.Docs() + QStringLiteral("/moved/scan")));
    ASSERT_TRUE(QDir().mkpath(t.Docs() + QStringLiteral("/tei/out")));
    ASSERT_TRUE(QDir().mkpath(t.Docs() + QStringLiteral("/elsewhere")));
    const QString picture = t.Docs() + QStringLiteral("/moved/scan/page74.png");
    ASSERT_TRUE(page.save(picture, "PNG"));
    const QByteArray facsimile =
        "<facsimile><surface><graphic url=\"../../moved/scan/page74.png\"/>"
        "<zone xml:id=\"z1\" points=\"10,20 110,20 110,70\"/>"
        "<zone xml:id=\"z2\" points=\"177.5,886.5 860.25,886.5 860.25,941 177.5,941\"/>"
        "<zone xml:id=\"z3\" ulx=\"278\" uly=\"978\" lrx=\"750\" lry=\"1018\"/>"
        "<zone xml:id=\"z4\"><zone points=\"1,1 5,1 5,5\"/><zone ulx=\"9\" uly=\"9\" lrx=\"12\" lry=\"12\"/></zone>"
        "<zone xml:id=\"z5\" points=\"1,2 x,y 3,4\"/>"
        "<zone xml:id=\"z6\" points=\"1,1 5,1 5,5|7,7 9,7 9,9\"/>"
        "<zone xml:id=\"z7\" ulx=\"5\" uly=\"5\"/>"
        "</surface></facsimile>";
    QByteArray body = "<p>";
    for (int i = 1; i <= 7; ++i)
        body += "w" + QByteArray::number(i) + " <milestone unit=\"facs\" facs=\"#z" + QByteArray::number(i) + "\"/>";
    body += "end</p>";
    QByteArray tei = TeiImportFile(body);
    tei.replace("<text>", facsimile + "<text>");
    ASSERT_GT(tei.indexOf("<facsimile>"), 0);
    const QString teiPath = t.Write(QStringLiteral("tei/out/k.xml"), tei);
    TDatei* D = ImportTeiFile(teiPath);
    ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
    ExpectSnippetsInOrder(TeiPartText(*D, QStringLiteral("Text")),
                          {"w1 {T8|D1|P10,20-110,20-110,70|V",
                           "w2 {T8|D1|P178,886-860,886-860,941-178,941|V",
                           "w3 {T8|D1|P278,978-750,978-750,1018-278,1018|V",
                           "w4 {T8|D1|P1,1-5,1-5,5|P9,9-12,9-12,12-9,12|V",
                           "w5 {T8|D1|V",
                           "w6 {T8|D1|P1,1-5,1-5,5|P7,7-9,7-9,9|V",
                           "w7 {T8|D1|V"});
    EXPECT_TRUE(t.Boxes().contains(FmtLoadStr(5463, {QStringLiteral("z5, z7")}))) << t.Boxes().toStdString();
    EXPECT_EQ(D->Format->DocRefFileFromID(1, false), picture);

    const QString saved = t.Docs() + QStringLiteral("/elsewhere/back.qrx");
    ASSERT_TRUE(D->M_SaveAs(saved, false));
    D->CloseWithoutSaving();
    TDatei* reopened = TDatei::Open(saved, nullptr, false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(QFileInfo(reopened->Format->DocRefFileFromID(1, false)).canonicalFilePath(),
              QFileInfo(picture).canonicalFilePath());
    EXPECT_FALSE(QImage(reopened->Format->DocRefFileFromID(1, false)).isNull());
    EXPECT_EQ(TeiPartText(*reopened, QStringLiteral("Text")).count("|P"), 7);
    reopened->CloseWithoutSaving();
}
