/*
 * Feeds small files of several kinds to Dateien().Import and checks the document that comes out,
 * the message shown on failure and the files left on disk. The RTF, TEI, VRNA and Word readers are
 * replaced by TFakeConverters, which logs its calls and writes fixed text that a test can find
 * again in the result. A test builds TDocumentTest, installs the fakes with UseConverters, sets
 * their switches through the returned reference and then imports. The two plain text tests install
 * no fakes. A failed import reaches the caller as ESilentAbort.
 */
#include "document/TDatei.h"

#include "tests/document/DocumentTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "document/container/TQRXMainFile.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Converters that record what they were given and write recognisable text.
class TFakeConverters : public TImportConverters {
public:
    // Both parts are written before the result is returned, so a false FSucceed still leaves data
    // in the container.
    bool ImportVRNA(const QString& file, TQRXMainFile& C) override
    {
        FCalls << QStringLiteral("VRNA ") + QFileInfo(file).fileName();
        C.WritePart("Text", FVrnaText);
        // The lemma is written as "Gallia" without a space. The test later expects "Gallia " with
        // one, which can only come from the import computing it again.
        if (FWriteApparatus)
            C.WritePart("Apparatus1", QByteArray("{W1|1\\Gallia\\W} Galia B\r\n"));
        return FSucceed;
    }
    bool ImportRTF(const QString& file, TDatei& D, TDCFile& F, int32_t A) override
    {
        FCalls << QStringLiteral("RTF ") + QFileInfo(file).fileName();
        // Insert puts the text between two neighbouring positions, here directly before A. It runs
        // even when FSucceed is false, so a failing reading leaves a half-read document for the
        // import to remove.
        F.Insert(A - 1, A, "from RTF ");
        // The inherited field hands the reason to the import. Success empties it, so no reason
        // from an earlier call lingers.
        FRtfFailure = FSucceed ? QString() : FRtfReason;
        return FSucceed;
    }
    bool ImportTEI(const QString& file, TDatei& D) override
    {
        // The whole path is logged here, not just the file name, because the METS test has to
        // check the folder and look for the file afterwards.
        FCalls << QStringLiteral("TEI ") + file;
        // The content is kept during the call because a temporary TEI file is gone once Import
        // returns.
        FTeiSeen = ReadAll(file);
        D.Format->TxtFile->Insert(0, 1, "from TEI ");
        return FSucceed;
    }
    QString WordToRtf(const QString& file) override
    {
        FCalls << QStringLiteral("Word ") + QFileInfo(file).fileName();
        // An empty path means failure and nothing is logged as written; the .doc case relies on
        // this default.
        if (FWordRtf.isEmpty())
            return QString();
        // A real file is made so that a test can see whether the import deletes it.
        WriteAll(FWordRtf, "{\\rtf1 Gallia}");
        return FWordRtf;
    }

    QStringList FCalls;
    QByteArray FTeiSeen;
    QByteArray FVrnaText = "Gallia est{S\\\\S}\r\n";
    // Result of the VRNA, RTF and TEI readings alike. WordToRtf ignores it, so Word can succeed
    // while the RTF reading after it fails.
    bool FSucceed = true;
    bool FWriteApparatus = true;
    QString FWordRtf;  // where Word leaves its RTF; empty: Word cannot be reached
    QString FRtfReason;  // why a failing RTF reading failed
};

TFakeConverters& UseConverters()
{
    // The reference is taken before the pointer is moved away. Moving hands over ownership but
    // leaves the object where it is, so the reference holds as long as these converters stay
    // installed.
    auto converters = std::make_unique<TFakeConverters>();
    TFakeConverters& ref = *converters;
    SetImportConverters(std::move(converters));
    return ref;
}

}  // namespace

TEST(TDateiImport, PlainTextBecomesANewDirtyUntitledDocument)
{
    TDocumentTest t;
    const QString file = t.Write("caesar.txt", "Gallia est omnis divisa");
    TDatei* D = Dateien().Import(file, false);
    EXPECT_TRUE(D->IsDirty);
    EXPECT_TRUE(D->NeueDatei());
    EXPECT_TRUE(QFileInfo(D->PathName()).fileName().startsWith(QStringLiteral("Document ")));
    EXPECT_TRUE(PartContent(*D->Format->TxtFile).contains("Gallia est omnis divisa"));
    // The second argument of Import comes back as IsAuf: false here, true for the RTF file in
    // ConvertersAreCalledByKind.
    EXPECT_FALSE(D->IsAuf());
}

// A line of Hebrew or Arabic is a right-to-left paragraph, by its first
// letter with a strong direction (digits and punctuation before it do not
// count), whatever the line ends; its short last line ends at the right.
TEST(TDateiImport, PlainTextLinesTakeTheDirectionOfTheirFirstLetter)
{
    // The second case has a lone CR before Ruth. Ruth is still expected to be right-to-left there,
    // so a CR breaks the line without starting a new paragraph.
    struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"CR LF", "Gallia est\r\n1:1 \xD7\x91\xD7\xA8\xD7\x90 Ruth\r\n\xC2\xAB\xD9\x82\xD8\xA7\xD9\x84\xC2\xBB Galen\r\n"
                  "Galen \xD9\x82\xD8\xA7\xD9\x84\r\n\xD7\xA8\xD7\x95\xD7\xAA"},
        {"LF with a line break", "Gallia est\n1:1 \xD7\x91\xD7\xA8\xD7\x90\rRuth\n\xC2\xAB\xD9\x82\xD8\xA7\xD9\x84\xC2\xBB Galen\n"
                                 "Galen \xD9\x82\xD8\xA7\xD9\x84\n\xD7\xA8\xD7\x95\xD7\xAA\n"},
    };
    // Search finds the first match, so the words must be unambiguous. "Galen" alone would hit the
    // third line, which starts with Arabic; with the Arabic letter after it, it hits the fourth,
    // which starts with Latin. Ruth is Latin but stands in a line whose first letter is Hebrew.
    const struct {
        const char* word;
        bool rightToLeft;
    } words[] = {
        {"Gallia", false}, {"Ruth", true}, {"\xD7\x91\xD7\xA8\xD7\x90", true},
        {"\xD9\x82\xD8\xA7\xD9\x84\xC2\xBB", true}, {"Galen \xD9\x82", false}, {"\xD7\xA8\xD7\x95\xD7\xAA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = Dateien().Import(t.Write("lines.txt", c.file), false);
        TTxtFile& text = *D->Format->TxtFile;
        for (const auto& w : words) {
            SCOPED_TRACE(w.word);
            const int32_t at = text.Search(0, w.word);
            ASSERT_GE(at, 0) << PartContent(text).constData();
            TAbsatz A;
            text.Pos2AbsatzFormat(at, A);
            EXPECT_EQ(A.A[0].Schrift.SchriftIsRTL(), w.rightToLeft) << PartContent(text).constData();
            if (w.rightToLeft)
                EXPECT_TRUE(A.A[0].Align == 'R' || A.A[0].Align == 'S') << A.A[0].Align;
        }
        // A paragraph format would stand between "est" and the line end. The same check also shows
        // that a plain LF was turned into CR LF.
        EXPECT_TRUE(PartContent(text).contains("Gallia est\r\n1:1 ")) << "a left-to-right line takes no format";
    }
}

TEST(TDateiImport, ConvertersAreCalledByKind)
{
    TDocumentTest t;
    TFakeConverters& converters = UseConverters();
    TDatei* rtf = Dateien().Import(t.Write("a.rtf", "{\\rtf1 Gallia}"), true);
    EXPECT_TRUE(PartContent(*rtf->Format->TxtFile).startsWith("from RTF "));
    EXPECT_TRUE(rtf->IsAuf());
    // The extension .xml does not settle the kind: this root goes straight to ImportTEI, while a
    // METS root is transformed first.
    TDatei* tei = Dateien().Import(t.Write("a.xml", "<?xml version=\"1.0\"?>\n<TEI xmlns=\"t\"/>"), false);
    EXPECT_TRUE(PartContent(*tei->Format->TxtFile).startsWith("from TEI "));
    TDatei* vrna = Dateien().Import(t.Write("a.vrn", "FORMAT=1\r\n"), false);
    EXPECT_EQ(PartContent(*vrna->Format->TxtFile), converters.FVrnaText);
    // The import computes the references after reading: the entry's text is the lemma again.
    const QByteArray apparatus = PartContent(*vrna->Format->AppFile(1));
    EXPECT_TRUE(apparatus.startsWith("{W")) << apparatus.constData();
    EXPECT_TRUE(apparatus.endsWith("\\Gallia \\W} Galia B\r\n")) << apparatus.constData();
    // The TEI reader gets the user's own file at its own path, with no temporary copy in between.
    EXPECT_EQ(converters.FCalls, (QStringList{"RTF a.rtf", "TEI " + t.Docs() + "/a.xml", "VRNA a.vrn"}));
    EXPECT_EQ(t.Boxes(), QString());
}

TEST(TDateiImport, FailuresLeaveNoDocumentAndNoUntitledFile)
{
    TDocumentTest t;
    TFakeConverters& converters = UseConverters();
    const QDir temp(t.Test().TempFolder() + QStringLiteral("/temp"));
    converters.FSucceed = false;
    EXPECT_THROW(Dateien().Import(t.Write("a.xml", "<?xml version=\"1.0\"?><TEI x=\"\"/>"), false), ESilentAbort);
    EXPECT_EQ(t.Boxes(), LoadStr(601) + QStringLiteral(": ") + LoadStr(663));
    // FWordRtf is still empty, so the fake WordToRtf returns no path and the import stops with
    // message 662 before any RTF reading.
    EXPECT_THROW(Dateien().Import(t.Write("a.doc", QByteArray("\xD0\xCF\x11\xE0", 4)), false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().endsWith(LoadStr(662)));
    // This file was not written, so the failure comes before a converter is needed.
    EXPECT_THROW(Dateien().Import(t.Docs() + QStringLiteral("/missing.txt"), false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().endsWith(LoadStr(19) + QStringLiteral(": ") + LoadStr(30)));
    EXPECT_EQ(Dateien().Count(), 0);
    EXPECT_EQ(temp.entryList(QDir::Files), QStringList());
}

// A damaged part written by a converter into a new document: message 20,
// and the untitled file goes.
TEST(TDateiImport, DamagedPartOfANewDocumentDeletesItsFile)
{
    TDocumentTest t;
    TFakeConverters& converters = UseConverters();
    // Ends the text early and opens an apparatus part that is never closed.
    converters.FVrnaText = "Gallia{S\\\\S}\r\n\\Text}\r\n{Apparatus1\\cut";
    // Leaves the unclosed apparatus part inside FVrnaText as the only one in the container.
    converters.FWriteApparatus = false;
    // FSucceed is still true: the converter reports success, and the failure arises when the
    // container it wrote is read.
    EXPECT_THROW(Dateien().Import(t.Write("a.vrn", "FORMAT=1\r\n"), false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(LoadStr(20)));
    EXPECT_EQ(QDir(t.Test().TempFolder() + QStringLiteral("/temp")).entryList(QDir::Files), QStringList());
}

// The TEI made from a METS export is written to the temporary folder and
// removed afterwards; the METS folder stays as it was.
TEST(TDateiImport, MetsIsTransformedThroughATemporaryTeiFile)
{
    TDocumentTest t;
    TFakeConverters& converters = UseConverters();
    t.Write("page1.xml",
            "<?xml version=\"1.0\"?><PcGts xmlns=\"http://schema.primaresearch.org/PAGE/gts/pagecontent/2013-07-15\">"
            "<Page><TextRegion><TextLine><TextEquiv><Unicode>Gallia est</Unicode></TextEquiv></TextLine>"
            "<TextLine><TextEquiv><Unicode>omnis divisa</Unicode></TextEquiv></TextLine></TextRegion></Page></PcGts>");
    // The href is a bare file name, so page1.xml has to lie in the same folder as mets.xml.
    const QString mets = t.Write(
        "mets.xml",
        "<?xml version=\"1.0\"?>\n<ns3:mets xmlns:ns3=\"http://www.loc.gov/METS/\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><ns3:fileSec><ns3:fileGrp ID=\"PAGEXML\">"
        "<ns3:file ID=\"p1\"><ns3:FLocat xlink:href=\"page1.xml\"/></ns3:file></ns3:fileGrp></ns3:fileSec></ns3:mets>");
    TDatei* D = Dateien().Import(mets, false);
    ASSERT_EQ(converters.FCalls.size(), 1);
    // Drops the four characters of "TEI " and leaves the path.
    const QString teiFile = converters.FCalls[0].mid(4);
    EXPECT_TRUE(teiFile.startsWith(t.Test().TempFolder() + QStringLiteral("/temp/")));
    EXPECT_FALSE(QFile::exists(teiFile));
    // The two TextLine elements of one region become a single paragraph, joined by a line break.
    EXPECT_TRUE(converters.FTeiSeen.contains("<p>Gallia est<lb/>omnis divisa</p>")) << converters.FTeiSeen.toStdString();
    EXPECT_TRUE(PartContent(*D->Format->TxtFile).startsWith("from TEI "));
    EXPECT_EQ(QDir(t.Docs()).entryList(QDir::Files), (QStringList{"mets.xml", "page1.xml"}));
}

// Word's RTF goes through the RTF road and is deleted whatever its outcome.
TEST(TDateiImport, WordDocumentGoesThroughATemporaryRtfFile)
{
    for (const bool rtfSucceeds : {true, false}) {
        SCOPED_TRACE(rtfSucceeds);
        TDocumentTest t;
        TFakeConverters& converters = UseConverters();
        converters.FWordRtf = t.Test().TempFolder() + QStringLiteral("/temp/QRXword.tmp");
        converters.FSucceed = rtfSucceeds;
        const QString docx = t.Write("a.docx", QByteArray("PK\x03\x04 word", 9));
        TDatei* D = nullptr;
        // One body serves both outcomes: when Import throws, D stays null, and the checks below
        // compare that with rtfSucceeds.
        try {
            D = Dateien().Import(docx, false);
        } catch (const ESilentAbort&) {
        }
        // The file ends in .tmp and still reaches ImportRTF, so Word's result is not sorted by its
        // extension.
        EXPECT_EQ(converters.FCalls, (QStringList{"Word a.docx", "RTF QRXword.tmp"}));
        EXPECT_FALSE(QFile::exists(converters.FWordRtf));
        EXPECT_EQ(D != nullptr, rtfSucceeds);
        if (D != nullptr) {
            EXPECT_TRUE(PartContent(*D->Format->TxtFile).startsWith("from RTF "));
            EXPECT_TRUE(D->IsDirty);
        }
        EXPECT_EQ(ReadAll(docx), QByteArray("PK\x03\x04 word", 9));
    }
}

// A failed RTF reading is no longer silent: the reason reaches the user,
// and the half-read document goes as before.
TEST(TDateiImport, RtfFailureTellsTheReason)
{
    TDocumentTest t;
    TFakeConverters& converters = UseConverters();
    converters.FSucceed = false;
    converters.FRtfReason = QStringLiteral("the data is damaged");
    EXPECT_THROW(Dateien().Import(t.Write("a.rtf", "{\\rtf1 Gallia}"), false), ESilentAbort);
    // Message 607 holds a %s that the import fills with the converter's reason.
    EXPECT_EQ(t.Boxes(), LoadStr(601) + QStringLiteral(": ") +
                             LoadStr(607).replace(QStringLiteral("%s"), QStringLiteral("the data is damaged")));
    EXPECT_EQ(Dateien().Count(), 0);
}
