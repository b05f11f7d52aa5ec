// Exporting the text of a witness: which calls the rebuilder gets for the
// witness lists, the parts and the readings of a document, the files of the
// output kinds, and stopping an export.
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/FakeVariantManager.h"
#include "tests/document/UndoTestSupport.h"
#include "tests/document/text/FormatTestSupport.h"

#include "core/TPreferences.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TExportMssChoice.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Thirteen words, w0 .. w12.
constexpr char DateiExportMssTestMainWords[] = "w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12\r\n";

// Puts an entry on a single word, with the blank before the body added here. In a body, "x 1: y 2"
// gives reading x to witness 1 and y to witness 2, while "[1" opens and "1]" closes witness 1 in a
// listing part.
QByteArray DateiExportMssTestEntry(int32_t word, const QByteArray& body)
{
    return "{W\xC2\x81" + QByteArray::number(word) + "\\#\\W} " + body + "\r\n";
}

// The tests fill this by position as {entries, critical, listing}, so the order of the fields
// matters.
struct TPart {
    // May be empty; TWitnessDoc then writes an empty paragraph for the part.
    QByteArray Entries;
    bool Critical = false;
    bool Listing = false;  // keeps the list of present witnesses
};

TBlockMs Witness(uint32_t ms)
{
    TBlockMs m;
    m.Ms = ms;
    m.Attr = 1;
    return m;
}

// Records the gauge and answers the export dialog with FChoices (Cancel
// when there are none).
class TGaugeShell : public TDateiShell {
public:
    // Keeps the whole sequence, so that a test can check the last value: the gauge has to be back
    // at 0 however the export ended.
    void SetStatusGauge(int32_t percent) override { FGauge.push_back(percent); }
    std::vector<int32_t> FGauge;
};

class TExportDialogs : public TDocumentDialogs {
public:
    bool ExecuteExportMssDlg(TDatei&, std::vector<TExportMssChoice>& Choices) override
    {
        ++FRuns;
        // Replaces whatever the caller put into the list, so the exports that follow depend on
        // FChoices alone.
        Choices = FChoices;
        return !FChoices.empty();
    }
    std::vector<TExportMssChoice> FChoices;
    // Tells a cancelled dialog from one that was never shown.
    int32_t FRuns = 0;
};

// The TEI exporter: records the file, the document type and the main text
// of the document it was given, and answers FOk.
class TTeiOutput : public TDocumentOutput {
public:
    bool ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType) override
    {
        // The main text is copied into the record now, because the temporary document is gone by
        // the time a test looks at it.
        FCalls << QStringLiteral("tei %1 %2 \"%3\"").arg(FN).arg(DocType).arg(QString::fromUtf8(MainText(D)));
        return FOk;
    }
    QStringList FCalls;
    // When false, the call is still recorded but reported as failed.
    bool FOk = true;
};

// The fake's document sink writes the bare main text; the TEI export has
// to load what it wrote, so a completed document becomes a text container
// with that main text.
class TContainerSink : public TVariantManager {
public:
    // The file must be the one the inner sink writes, since Complete reads it back and replaces
    // it.
    TContainerSink(std::unique_ptr<TVariantManager> inner, const QString& file)
        : FInner(std::move(inner)), FFile(file)
    {
    }
    // This and the other calls up to CommAdd go on unchanged, so the fake's log reads the same
    // with and without the wrapper.
    bool GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET, int32_t T1, int32_t T2,
                    int32_t K1, int32_t K2, bool NotPositive) override
    {
        return FInner->GetVariant(App, W, NextTextWord, ET, T1, T2, K1, K2, NotPositive);
    }
    void TakeText(int32_t W1, int32_t W2, bool InVariant) override { FInner->TakeText(W1, W2, InVariant); }
    void TakeSpaceBefore(int32_t W, bool InVariant) override { FInner->TakeSpaceBefore(W, InVariant); }
    void AppendText(const QByteArray& S) override { FInner->AppendText(S); }
    void SetReadingSpan(int32_t W1, int32_t W2) override { FInner->SetReadingSpan(W1, W2); }
    bool CommAdd() const override { return FInner->CommAdd(); }
    void Complete() override
    {
        // The inner sink has to finish first: only then does the file hold the text that is read
        // back below.
        FInner->Complete();
        const QByteArray text = ReadAll(FFile);
        QFile out(FFile);
        // A failed ASSERT leaves only Complete, not the test that runs the export. Truncating
        // matters as the bare text is still in the file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bare text has no paragraph end, so one is added here. That is why a reopened
        // document and the TEI record end in "\r\n", while the text exports don't.
        out.write(TextContainer({{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
                                 {"Text", text + "\r\n"},
                                 {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
                                 {"Notes1", "\r\n"},
                                 {"Apparatus1", "\r\n"}}));
    }

private:
    // Owned, so that dropping the wrapper without Complete drops the fake's sink as well.
    std::unique_ptr<TVariantManager> FInner;
    QString FFile;
};

// Puts TContainerSink around the document sinks of the makers installed
// before, and restores those.
class TContainerDocuments {
public:
    TContainerDocuments()
    {
        // Install hands back the makers it replaces. Installing an empty set is the way to get at
        // them; the full set follows below.
        FPrevious = TVariantManager::Install({});
        // Starts from a copy, so that every maker except File stays as it was.
        TVariantManager::TMakers makers = FPrevious;
        // The lambda holds its own copy of the earlier maker and so doesn't depend on FPrevious,
        // which the destructor moves away.
        makers.File = [previous = FPrevious.File](TDateiBasic& D, const QString& FileName,
                                                  TFileKind Kind) -> std::unique_ptr<TVariantManager> {
            std::unique_ptr<TVariantManager> sink = previous(D, FileName, Kind);
            // Text exports keep the bare sink, as their files are compared byte for byte.
            if (Kind != TFileKind::Document)
                return sink;
            return std::make_unique<TContainerSink>(std::move(sink), FileName);
        };
        TVariantManager::Install(std::move(makers));
    }
    ~TContainerDocuments() { TVariantManager::Install(std::move(FPrevious)); }
    // A copy would put the earlier makers back a second time when it is destroyed.
    TContainerDocuments(const TContainerDocuments&) = delete;
    TContainerDocuments& operator=(const TContainerDocuments&) = delete;

private:
    using TFileKind = TVariantManager::TFileKind;
    TVariantManager::TMakers FPrevious;
};

// A document over MainWords with the apparatus parts given, the export
// seams recorded and the rebuilder fake installed (made last, so that it
// goes first).
class TWitnessDoc {
public:
    explicit TWitnessDoc(const std::vector<TPart>& parts)
    {
        // The number of apparatus parts in the format has to agree with the Apparatus sections
        // appended below.
        QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=" + QByteArray::number(qsizetype(parts.size()))},
            {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
            {"Text", DateiExportMssTestMainWords},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
        };
        // Parts count from 1 in the document: parts[0] becomes the section Apparatus1 and, further
        // down, AppFile(1).
        for (size_t i = 0; i < parts.size(); ++i)
            container.append({"Apparatus" + QByteArray::number(qsizetype(i) + 1),
                              parts[i].Entries.isEmpty() ? QByteArray("\r\n") : parts[i].Entries});
        FD = TDatei::Open(FTest.Write("edition.qrx", TextContainer(container)), nullptr, false);
        // The critical and listing settings are not in the container written above, so they are
        // set on the opened document.
        for (size_t i = 0; i < parts.size(); ++i) {
            TAppFile& app = *FD->Format->AppFile(int32_t(i) + 1);
            app.SetCriticus(parts[i].Critical ? 1 : 0);
            app.SetMssListe(parts[i].Listing ? 1 : 0);
        }
        // FurtherReadingsOnlyWithTheAdditionOrPrefixKeyword relies on these: "add. y" and "praem.
        // y" count as further readings only through the keywords.
        TFormatAppComm& keywords = FD->Format->AppComm;
        keywords.om = QStringLiteral("om.");
        keywords.add = QStringLiteral("add.");
        keywords.praem = QStringLiteral("praem.");
        auto shell = std::make_unique<TGaugeShell>();
        // The pointer is taken before the move, since the seam owns the object from then on. The
        // same goes for the output and the dialogs.
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        auto output = std::make_unique<TTeiOutput>();
        FOutput = output.get();
        SetDocumentOutput(std::move(output));
        auto dialogs = std::make_unique<TExportDialogs>();
        FDialogs = dialogs.get();
        SetDocumentDialogs(std::move(dialogs));
        FRebuilder = std::make_unique<TFakeVariantInstaller>();
        // Has to come after the fake is installed, because it wraps the makers it finds in place.
        FContainers = std::make_unique<TContainerDocuments>();
    }

    TDatei& D() { return *FD; }
    TFakeVariantInstaller& Rebuilder() { return *FRebuilder; }
    TDocumentTest& Test() { return FTest; }
    QString Out(const QString& name) const { return FTest.Docs() + u'/' + name; }
    // The files of the temporary folder (the open document keeps its own there).
    QStringList TempFiles() const { return QDir(GetTempFolder()).entryList(QDir::Files); }
    // The calls of the last export that wrote text, one a line.
    QByteArray Writes() const
    {
        // Leaves out creating, completing and discarding the sink, so that a test can compare just
        // the sequence that produced the text.
        QByteArray lines;
        for (const QByteArray& line : FRebuilder->Log())
            if (line.startsWith("TakeText") || line.startsWith("TakeSpaceBefore") || line.startsWith("AppendText") ||
                line.startsWith("GetVariant"))
                lines += line + '\n';
        return lines;
    }
    // The text an 8-bit export of witness ms writes.
    QByteArray ExportedText(uint32_t ms)
    {
        const QString file = Out(QStringLiteral("w%1.txt").arg(ms));
        // For exports expected to succeed; tests that abort or look at other kinds call ExportMss
        // themselves.
        EXPECT_TRUE(FD->ExportMss(3, file, Witness(ms)));
        return ReadAll(file);
    }

    TGaugeShell* FShell = nullptr;
    TTeiOutput* FOutput = nullptr;
    TExportDialogs* FDialogs = nullptr;

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
    std::unique_ptr<TFakeVariantInstaller> FRebuilder;
    // Members go in reverse order, so this restores the fake's makers before the fake itself goes.
    // Declared before FRebuilder, it would leave the fake's makers installed after the fake is
    // gone.
    std::unique_ptr<TContainerDocuments> FContainers;
};

// Opens witness 1 at word 0 and witness 2 everywhere; closes witness 1
// after word 4 and opens it again at word 9.
TPart GapOfWitness1()
{
    // Both boundary words belong to the witness: 4 is its last word before the gap and 9 the first
    // after it, so words 5 to 8 are missing.
    return {DateiExportMssTestEntry(0, "w0 [1, 2") + DateiExportMssTestEntry(4, "w4 1]") + DateiExportMssTestEntry(9, "w9 [1"), false, true};
}

}  // namespace

TEST(TDateiExportMss, AbsentWitnessGetsOneLacunaMarkPerGap)
{
    TWitnessDoc doc({GapOfWitness1()});
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 w2 w3 w4 [. . .] w9 w10 w11 w12");
    // Four missing words give one mark. The blank before it is that of word 5, the first missing
    // word, and the blank after it that of word 9, where the text resumes.
    EXPECT_EQ(doc.Writes(),
              "TakeText 0 4 0\n"
              "TakeSpaceBefore 5 0\n"
              "AppendText \"[. . .]\"\n"
              "TakeSpaceBefore 9 0\n"
              "TakeText 9 12 0\n");
}

TEST(TDateiExportMss, WitnessPresentThroughoutGetsTheWholeMainText)
{
    TWitnessDoc doc({GapOfWitness1()});
    EXPECT_EQ(doc.ExportedText(2), "w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12");
    // One call for all words: the entries on 4 and 9 concern the other witness and must not split
    // the text.
    EXPECT_EQ(doc.Writes(), "TakeText 0 12 0\n");
}

// Absent from the first word and again at the last: the text starts with
// the mark and ends with the second one.
TEST(TDateiExportMss, GapsAtTheStartAndAtTheEnd)
{
    // Witness 1 opens first on word 3 and closes on word 10, so words 0 to 2 and 11 to 12 are
    // missing. The leading mark gets no blank before it.
    TWitnessDoc doc({{DateiExportMssTestEntry(0, "w0 [2") + DateiExportMssTestEntry(3, "w3 [1") + DateiExportMssTestEntry(10, "w10 1]"), false, true}});
    EXPECT_EQ(doc.ExportedText(1), "[. . .] w3 w4 w5 w6 w7 w8 w9 w10 [. . .]");
}

TEST(TDateiExportMss, WithoutWitnessListsEveryReadingOfTheWitnessCounts)
{
    // No part lists the present witnesses, so both count as present from the first word to the
    // last. The entry on word 9 has a reading for witness 2 alone, which leaves two calls for
    // witness 1.
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1: y 2") + DateiExportMssTestEntry(6, "z 2, 1") + DateiExportMssTestEntry(9, "v 2"), false, false}});
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 x w3 w4 w5 z w7 w8 w9 w10 w11 w12");
    const std::vector<QByteArray> calls = doc.Rebuilder().Calls("GetVariant");
    ASSERT_EQ(calls.size(), 2u);
    // Next is the first word of the main text not yet written: 0 here, as words 0 and 1 are still
    // to come, and 3 at the second reading, once x has taken the place of word 2.
    EXPECT_TRUE(calls[0].startsWith("GetVariant W=2 Next=0 ")) << calls[0].constData();
    EXPECT_TRUE(calls[0].endsWith("K=none NP=0 \"x\" -> 1")) << calls[0].constData();
    EXPECT_TRUE(calls[1].startsWith("GetVariant W=6 Next=3 ")) << calls[1].constData();
    EXPECT_EQ(doc.ExportedText(2), "w0 w1 y w3 w4 w5 z w7 w8 v w10 w11 w12");
}

// NP is 0 only for the first reading of the entry, whoever has it. In "x 2: y 1" witness 1 gets y
// with NP=1, because x comes before it.
TEST(TDateiExportMss, FurtherReadingsOnlyWithTheAdditionOrPrefixKeyword)
{
    struct {
        const char* name;
        QByteArray entry;
        std::vector<QByteArray> readings;  // handed to the rebuilder, in order
    } cases[] = {
        {"a second plain reading is left", DateiExportMssTestEntry(3, "x 1: y 1"), {"NP=0 \"x\" -> 1"}},
        {"an addition follows", DateiExportMssTestEntry(3, "x 1: add. y 1: z 1"), {"NP=0 \"x\" -> 1", "NP=1 \"add. y\" -> 1"}},
        {"a prefix too", DateiExportMssTestEntry(3, "x 1: praem. y 1"), {"NP=0 \"x\" -> 1", "NP=1 \"praem. y\" -> 1"}},
        {"a later first reading is a further one", DateiExportMssTestEntry(3, "x 2: y 1: praem. z 1"),
         {"NP=1 \"y\" -> 1", "NP=1 \"praem. z\" -> 1"}},
        {"after a refused reading the next one counts", DateiExportMssTestEntry(3, "note 1: y 1: z 1"),
         {"NP=0 \"note\" -> 0", "NP=1 \"y\" -> 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWitnessDoc doc({{c.entry, false, false}});
        // The fake answers false for this text, which shows as "-> 0". The next reading, y, then
        // takes the place of the main text, and the plain z after it is left out.
        doc.Rebuilder().State().RefuseTexts.insert("note");
        doc.ExportedText(1);
        const std::vector<QByteArray> calls = doc.Rebuilder().Calls("GetVariant");
        // Has to stop here when the numbers differ, as the loop uses one index for both lists.
        ASSERT_EQ(calls.size(), c.readings.size()) << doc.Rebuilder().LogText().constData();
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_TRUE(calls[i].startsWith("GetVariant W=3 ")) << calls[i].constData();
            EXPECT_TRUE(calls[i].endsWith(c.readings[i])) << calls[i].constData();
        }
    }
}

TEST(TDateiExportMss, WithACriticalPartOnlyItsReadingsCount)
{
    // The reading y on word 4 stands in a part that is not critical, so w4 stays once a critical
    // part exists. The listing part is not critical either, yet its gap still applies.
    TWitnessDoc doc({{DateiExportMssTestEntry(4, "y 1"), false, false}, {DateiExportMssTestEntry(2, "x 1"), true, false}, GapOfWitness1()});
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 x w3 w4 [. . .] w9 w10 w11 w12");
    const std::vector<QByteArray> calls = doc.Rebuilder().Calls("GetVariant");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].startsWith("GetVariant W=2 ")) << calls[0].constData();
}

// Readings inside a gap belong to text the witness does not have.
TEST(TDateiExportMss, NoReadingIsTakenWhileTheWitnessIsAbsent)
{
    // Word 6 lies in the gap from 5 to 8. The text alone would not show whether the reading was
    // tried, so the calls are checked too.
    TWitnessDoc doc({{DateiExportMssTestEntry(6, "x 1"), true, false}, GapOfWitness1()});
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 w2 w3 w4 [. . .] w9 w10 w11 w12");
    EXPECT_TRUE(doc.Rebuilder().Calls("GetVariant").empty());
}

// A reading covering several words moves the walk past them: the next
// entry of another part inside them is not applied.
TEST(TDateiExportMss, WordsOfAReadingAreSkipped)
{
    // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
    // here the 2. After x for words 2 to 5 the text goes on at word 6, past the entry on word 4.
    TWitnessDoc doc({{"{W\xC2\x81" "2-5\\#\\W} x 1\r\n", false, false}, {DateiExportMssTestEntry(4, "y 1"), false, false}});
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 x w6 w7 w8 w9 w10 w11 w12");
    EXPECT_EQ(doc.Rebuilder().Calls("GetVariant").size(), 1u);
}

// A witness written as a document of the program's own opens in the
// program: the desktop would find no other program for it (regression).
TEST(TDateiExportMss, OutputKindsMakeTheirSinksAndOpenTheFile)
{
    struct {
        const char* name;
        int32_t filter;
        const char* sink;
        bool inProgram;  // opened as a document here, not by the desktop
    } cases[] = {
        {"document", 1, "CreateFile Document ", true},
        {"UTF-16 text", 2, "CreateFile UnicodeText ", false},
        {"8-bit text", 3, "CreateFile AnsiText ", false},
        {"8-bit text for any other value", 0, "CreateFile AnsiText ", false},
    };
    for (const bool openExported : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (openExported ? ", opened" : ", not opened"));
            TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
            Preferences().OpenExportedFile = openExported;
            // Named without an extension, so that only the filter can decide the kind of file.
            const QString file = doc.Out(QStringLiteral("out"));
            EXPECT_TRUE(doc.D().ExportMss(c.filter, file, Witness(1)));
            ASSERT_FALSE(doc.Rebuilder().Log().empty());
            // Creating the file has to be the first call and has to name both the kind and the
            // path.
            EXPECT_EQ(doc.Rebuilder().Log().front(), c.sink + file.toUtf8());
            EXPECT_TRUE(QFile::exists(file));
            // The two ways of opening exclude each other: a document must not reach the desktop,
            // and a text must not turn up among the open documents.
            const bool byDesktop = openExported && !c.inProgram;
            EXPECT_EQ(doc.Test().Test().Shell().FOpened, byDesktop ? QStringList{file} : QStringList());
            TDatei* opened = Dateien().DateiFromPath(file);
            EXPECT_EQ(opened != nullptr, openExported && c.inProgram);
            if (opened != nullptr) {
                EXPECT_TRUE(opened->IsAuf());
                EXPECT_EQ(MainText(*opened), "w0 w1 x w3 w4 w5 w6 w7 w8 w9 w10 w11 w12\r\n");
                // Otherwise the document would stay open after its round of the loop.
                opened->CloseWithoutSaving();
            }
            EXPECT_TRUE(doc.FOutput->FCalls.isEmpty());
            EXPECT_EQ(doc.FShell->FGauge.back(), 0);
            // The preference is shared by the whole program, so it goes back to true for the tests
            // that follow.
            Preferences().OpenExportedFile = true;
        }
}

TEST(TDateiExportMss, UnicodeTextReadsBackThroughIconv)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "\xCE\xBB\xE1\xBD\xB9\xCE\xB3\xCE\xBF\xCF\x82 1"), false, false}});
    const QString file = doc.Out(QStringLiteral("witness.txt"));
    ASSERT_TRUE(doc.D().ExportMss(2, file, Witness(1)));
    QProcess iconv;
    // Naming the byte order keeps iconv from taking the byte order mark off. It comes out as the
    // first three bytes of the UTF-8 output, so the comparison also proves that the file starts
    // with one.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16LE"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), file});
    // Also fails when iconv could not be started, so the test needs it on the path.
    ASSERT_TRUE(iconv.waitForFinished(10000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().constData();
    EXPECT_EQ(iconv.readAllStandardOutput(),
              "\xEF\xBB\xBF" "w0 w1 \xCE\xBB\xE1\xBD\xB9\xCE\xB3\xCE\xBF\xCF\x82 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12");
}

// TEI goes through a document on a temporary file, which the TEI exporter
// reads and which is gone afterwards.
TEST(TDateiExportMss, TeiIsExportedFromATemporaryDocument)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
    const QString file = doc.Out(QStringLiteral("witness.xml"));
    EXPECT_TRUE(doc.D().ExportMss(4, file, Witness(1)));
    const QByteArray create = doc.Rebuilder().Log().front();
    ASSERT_TRUE(create.startsWith("CreateFile Document ")) << create.constData();
    // What follows the kind in the log line is the path of the temporary document.
    const QString temp = QString::fromUtf8(create.mid(int(strlen("CreateFile Document "))));
    EXPECT_NE(temp, file);
    // The exporter gets the final path and document type 1, together with the text as reloaded
    // from the temporary document.
    EXPECT_EQ(doc.FOutput->FCalls,
              QStringList{QStringLiteral("tei %1 1 \"w0 w1 x w3 w4 w5 w6 w7 w8 w9 w10 w11 w12\r\n\"").arg(file)});
    EXPECT_FALSE(QFile::exists(temp));
    // The finished file is opened, not the temporary one.
    EXPECT_EQ(doc.Test().Test().Shell().FOpened, QStringList{file});
}

TEST(TDateiExportMss, FailedTeiExportOpensNothing)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
    doc.FOutput->FOk = false;
    // Read once the document is open, because its own file in that folder belongs to both lists.
    const QStringList tempBefore = doc.TempFiles();
    const QString file = doc.Out(QStringLiteral("witness.xml"));
    // True although the exporter failed: false is the answer to a stopped export, as in
    // AbortedExportLeavesNoFileAndOpensNothing.
    EXPECT_TRUE(doc.D().ExportMss(4, file, Witness(1)));
    EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
    EXPECT_EQ(doc.TempFiles(), tempBefore);
}

// Stopping an export (Esc, then Yes on message 285) used to write the rest
// of the main text, complete the file as if the witness had been exported
// and open it: now nothing is left and nothing opens.
TEST(TDateiExportMss, AbortedExportLeavesNoFileAndOpensNothing)
{
    for (int32_t filter : {1, 2, 3, 4}) {
        SCOPED_TRACE(filter);
        // The reading on word 8 comes after the stop. Had the export gone on, the rest of the text
        // would have started with word 9, which is what the check on "TakeText 9" looks for.
        TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1") + DateiExportMssTestEntry(8, "y 1"), false, false}});
        // Clock, Esc script and answer have to be in place before ExportMss, which uses them while
        // it runs.
        doc.Test().Test().Context().SetClock(std::make_unique<TSteppingClock>());
        SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{5}));
        doc.Test().UI().FAnswers.push_back(MsgBox::IdYes);
        const QStringList tempBefore = doc.TempFiles();
        const QString file = doc.Out(QStringLiteral("out"));
        EXPECT_FALSE(doc.D().ExportMss(filter, file, Witness(1)));
        ASSERT_EQ(doc.Test().UI().FBoxes.size(), 1u);
        EXPECT_EQ(doc.Test().UI().FBoxes[0].text, LoadStr(285));
        EXPECT_EQ(doc.Test().UI().FBoxes[0].caption, LoadStr(284));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
        EXPECT_TRUE(doc.FOutput->FCalls.isEmpty());
        EXPECT_TRUE(doc.Rebuilder().Calls("Complete").empty());
        // The sink was dropped without Complete, and exactly once. For filters 1 and 4 this goes
        // through TContainerSink.
        EXPECT_EQ(doc.Rebuilder().Calls("Discarded").size(), 1u);
        EXPECT_TRUE(doc.Rebuilder().Calls("TakeText 9").empty()) << doc.Rebuilder().LogText().constData();
        EXPECT_EQ(doc.TempFiles(), tempBefore);
        EXPECT_EQ(doc.FShell->FGauge.back(), 0);
    }
}

TEST(TDateiExportMss, AnsweringNoGoesOn)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
    doc.Test().Test().Context().SetClock(std::make_unique<TSteppingClock>());
    SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{3}));
    doc.Test().UI().FAnswers.push_back(MsgBox::IdNo);
    // The same text as without the question, so the walk resumes where it stopped and neither
    // loses nor repeats a word.
    EXPECT_EQ(doc.ExportedText(1), "w0 w1 x w3 w4 w5 w6 w7 w8 w9 w10 w11 w12");
    EXPECT_EQ(doc.Test().UI().FBoxes.size(), 1u);
}

TEST(TDateiExportMss, CommandExportsTheChosenWitnessesInOrder)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1: y 2"), false, false}});
    // FChoices is still empty, so the dialog answers as if cancelled, and no sink may be made.
    doc.D().M_ExportMss();  // cancelled
    EXPECT_EQ(doc.FDialogs->FRuns, 1);
    EXPECT_TRUE(doc.Rebuilder().Log().empty());

    const QString first = doc.Out(QStringLiteral("one.txt")), second = doc.Out(QStringLiteral("two.txt"));
    // Witness 2 comes first and the kinds differ, so the order and each filter can only come from
    // the list, not from the witness numbers.
    doc.FDialogs->FChoices = {{Witness(2), first, 3}, {Witness(1), second, 2}};
    doc.D().M_ExportMss();
    EXPECT_EQ(doc.Rebuilder().Calls("CreateFile"),
              (std::vector<QByteArray>{"CreateFile AnsiText " + first.toUtf8(), "CreateFile UnicodeText " +
                                                                                    second.toUtf8()}));
    // Only the first file is compared as plain bytes; the second is UTF-16.
    EXPECT_EQ(ReadAll(first), "w0 w1 y w3 w4 w5 w6 w7 w8 w9 w10 w11 w12");
    EXPECT_EQ(doc.Test().Test().Shell().FOpened, (QStringList{first, second}));
}

// Answering Yes ends the whole command, not just the current witness: no sink is made for the
// second one.
TEST(TDateiExportMss, CommandStopsAtTheFirstAbortedExport)
{
    TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
    doc.Test().Test().Context().SetClock(std::make_unique<TSteppingClock>());
    SetCurrentEscapeCheck(std::make_unique<TScriptedEscape>(std::vector<int32_t>{1}));
    doc.Test().UI().FAnswers.push_back(MsgBox::IdYes);
    doc.FDialogs->FChoices = {{Witness(1), doc.Out(QStringLiteral("one.txt")), 3},
                              {Witness(2), doc.Out(QStringLiteral("two.txt")), 3}};
    doc.D().M_ExportMss();
    EXPECT_EQ(doc.Rebuilder().Calls("CreateFile").size(), 1u);
    EXPECT_FALSE(QFile::exists(doc.Out(QStringLiteral("one.txt"))));
}

TEST(TDateiExportMss, CommandReportsAFileThatCannotBeWritten)
{
    struct {
        const char* name;
        // Both can fail for the first witness: creating before any text is taken, completing after
        // all of it.
        bool failCreate, failComplete;
    } cases[] = {
        {"cannot create", true, false},
        {"cannot complete", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWitnessDoc doc({{DateiExportMssTestEntry(2, "x 1"), false, false}});
        doc.Rebuilder().State().FailCreate = c.failCreate;
        doc.Rebuilder().State().FailComplete = c.failComplete;
        doc.FDialogs->FChoices = {{Witness(1), doc.Out(QStringLiteral("one.txt")), 3},
                                  {Witness(2), doc.Out(QStringLiteral("two.txt")), 3}};
        doc.D().M_ExportMss();
        // One box for two chosen witnesses, as the command ends at the first failure; the single
        // CreateFile below confirms it.
        ASSERT_EQ(doc.Test().UI().FBoxes.size(), 1u);
        // Message 22, an empty line and then the reason, whose wording is left open here.
        EXPECT_TRUE(doc.Test().UI().FBoxes[0].text.startsWith(LoadStr(22) + QStringLiteral("\n\n")))
            << "the reason follows" << doc.Test().UI().FBoxes[0].text.toStdString();
        EXPECT_EQ(doc.Test().UI().FBoxes[0].caption, LoadStr(19));
        EXPECT_EQ(doc.Rebuilder().Calls("CreateFile").size(), 1u);
        EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
        // A failure has to clear the gauge just as a finished or stopped export does.
        EXPECT_EQ(doc.FShell->FGauge.back(), 0);
    }
}
