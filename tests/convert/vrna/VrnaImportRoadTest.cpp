/*
 * Runs the VRNA import from project files on disk to the finished document, and checks its text,
 * apparatus, sigla, messages and failures. Four tests go through Dateien().Import; the last calls
 * ImportVRNA directly with a container that records the parts written. A TVrnaRoad has to exist
 * first, because its constructor installs the converters and the fake number dialog. Tests then
 * set the fake's answer or the abort flag before they import, as both are consulted while the
 * import runs.
 */
#include "VrnaProjectWriter.h"

#include "convert/TProgramImportConverters.h"
#include "convert/vrna/TVRNAChoices.h"
#include "convert/vrna/VrnaImport.h"
#include "document/container/TQRXMainFile.h"
#include "document/text/store/TFile.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/transfer/TImportConverters.h"
#include "platform/Errors.h"
#include "tests/convert/teiimport/TeiImportSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Answers the number dialog as a user would; Cancel when FCancel.
class TVrnaFakeChoices : public TVRNAChoices {
public:
    // Nr is filled in even when the answer is Cancel, so only the return value tells the import to
    // stop. The quotation is copied first, so that a test can check what the dialog would have
    // shown.
    bool Ask(TVRNAChoice& choice) override
    {
        ++FAsked;
        FQuotation = choice.FZitat;
        choice.Nr = FNr;
        choice.AddSpaces = FAddSpaces;
        return !FCancel;
    }
    int32_t FNr = 1;
    bool FAddSpaces = false;
    bool FCancel = false;
    int FAsked = 0;
    TSchrift FQuotation;
};

// Keeps the parts written into it by name.
class TVrnaRecordingContainer : public TQRXMainFile {
public:
    QString GetPathName() override { return QString(); }
    // Here and below, each step of creating, renaming and saving reports success, so that a false
    // from ImportVRNA comes from the import itself and not from its container.
    bool GetReadOnly() override { return false; }
    bool NewFile(const QString&) override { return true; }
    void Delete() override {}
    void Rewrite() override {}
    void Close() override {}
    bool Rename(const QString&) override { return true; }
    bool CheckSaved() override { return true; }
    QString SaveFailure() override { return QString(); }
    // Only this overload keeps the content, as "name=content"; the two below keep the bare name. A
    // check on a part's content therefore also shows that the part was written as bytes.
    void WritePart(const QByteArray& C, const QByteArray& S) override { FParts << C + '=' + S; }
    void WritePart(const QByteArray& C, TFile&) override { FParts << C; }
    void WritePart(const QByteArray& C, const TMarkedUpPart&) override { FParts << C; }
    QByteArray ReadPart(const QByteArray&) override { return QByteArray(); }
    bool ReadPart(const QByteArray&, TFile&, bool, bool&) override { return false; }
    bool ReadPart(const QByteArray&, const TMarkedUpPart&, bool, bool&) override { return false; }
    std::unique_ptr<TFile> ReadPart(const QByteArray&, bool&) override { return nullptr; }
    void GetBinary(QString&) override {}
    void WriteBinary(const QString&) override {}
    QByteArrayList FParts;

protected:
    void DoSetPathName(const QString&) override {}
};

TVrnaTestProject VrnaRoadProject()
{
    TVrnaTestProject project;
    // The lemma "oris Italiam" runs from the end of this line into the next one, so its entry can
    // only be placed when the lines are counted as one continuous text.
    project.Lines = {{1, u"((Liber I)) Arma virumque cano, Troiae qui primus ab oris"_qs,
                      u"Arma] Arma B. cano] canto A. oris Italiam] oras B."_qs},
                     {2, u"Italiam fato profugus {Laviniaque} venit."_qs, u"venit] venerat A B."_qs}};
    project.Sigla = {u"A 1"_qs, u"B 2 3v"_qs};
    return project;
}

// Test comes first among the members, so the document environment stands before the constructor
// body installs anything into it.
struct TVrnaRoad {
    TDocumentTest Test;
    TVrnaFakeChoices* Choices = nullptr;
    TVrnaRoad()
    {
        SetImportConverters(std::make_unique<TProgramImportConverters>());
        auto choices = std::make_unique<TVrnaFakeChoices>();
        // Fetched before the move, which leaves the local pointer null. Install takes over
        // ownership; Choices only observes the fake.
        Choices = choices.get();
        TVRNAChoices::Install(std::move(choices));
    }
    // Turns the silent abort into nullptr, so that a test can compare results. Other exceptions
    // pass through and fail the test.
    TDatei* Import(const TVrnaTestProject& project)
    {
        const QString config = WriteVrnaProject(Test.Docs() + QStringLiteral("/project"), project);
        try {
            return Dateien().Import(config, false);
        } catch (const ESilentAbort&) {
            return nullptr;
        }
    }
};

}  // namespace

TEST(VrnaImportRoad, ImportedDocumentHoldsTextApparatusAndSigla)
{
    TVrnaRoad road;
    TDatei* D = road.Import(VrnaRoadProject());
    ASSERT_NE(D, nullptr) << road.Test.Boxes().toStdString();
    EXPECT_EQ(road.Choices->FAsked, 1);
    EXPECT_EQ(road.Choices->FQuotation.GetFontStyle(TSchrift::fsItalic), 1);
    // The two source lines are joined by a blank, the double parentheses become a heading and the
    // braces become italics.
    EXPECT_EQ(TeiPartText(*D, QStringLiteral("Text")),
              "{C\\Liber I\\C} Arma virumque cano, Troiae qui primus ab oris Italiam fato profugus "
              "{Fi+\\Laviniaque\\F} venit.\r\n");
    // The reference update gives heads their lemma mark and sigla their format.
    EXPECT_EQ(TeiPartText(*D, QStringLiteral("A1")),
              "{W'2\\Arma] \\W} Arma {V2\\{Fs95\\B\\F}\\V}\r\n"
              "{W'4\\cano] \\W} canto {V1\\{Fs95\\A\\F}\\V}\r\n"
              "{W'9-10\\oris Italiam] \\W} oras {V2\\{Fs95\\B\\F}\\V}\r\n"
              "{W'14\\venit] \\W} venerat {V1\\{Fs95\\A\\F}\\V} {V2\\{Fs95\\B\\F}\\V}\r\n\r\n");
    const std::vector<TSiglum>& sigla = D->Format->Sigla;
    ASSERT_EQ(sigla.size(), 2u);
    EXPECT_EQ(sigla[0].Txt, QStringLiteral("A"));
    EXPECT_EQ(sigla[1].Txt, QStringLiteral("B"));
    // From the sigla line "B 2 3v": two witnesses under one siglum, the second being number 3 with
    // its "v" kept as attribute 2.
    ASSERT_EQ(sigla[1].Mss.size(), 2u);
    EXPECT_EQ(sigla[1].Mss[1].Ms, 3u);
    EXPECT_EQ(sigla[1].Mss[1].Attr, 2);
    EXPECT_TRUE(road.Test.Boxes().isEmpty()) << road.Test.Boxes().toStdString();
}

TEST(VrnaImportRoad, FailuresLeaveNoDocument)
{
    // Number 2 is missing because the project writes only TXT1. That case alone brings a message
    // and a beep; the other three end silently.
    const struct {
        const char* name;
        int32_t nr;
        bool cancel;
        bool abort;
        QString boxes;
        int beeps;
    } cases[] = {
        {"missing text", 2, false, false, u"Import File: There is no text with this number."_qs, 1},
        {"negative number", -1, false, false, QString(), 0},
        {"cancelled", 1, true, false, QString(), 0},
        {"aborted", 1, false, true, QString(), 0},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that boxes, beeps and the fake's answers of one case don't
        // reach the next.
        TVrnaRoad road;
        road.Choices->FNr = c.nr;
        road.Choices->FCancel = c.cancel;
        road.Test.UI().FAbortProgress = c.abort;
        EXPECT_EQ(road.Import(VrnaRoadProject()), nullptr) << c.name;
        EXPECT_EQ(road.Test.Boxes(), c.boxes) << c.name;
        EXPECT_EQ(road.Test.UI().FBeeps, c.beeps) << c.name;
        // The project lies in a subfolder, which entryList does not enter; this looks for
        // documents left in the documents folder itself.
        EXPECT_TRUE(QDir(road.Test.Docs()).entryList({QStringLiteral("*.qrx")}, QDir::Files).isEmpty()) << c.name;
    }
}

TEST(VrnaImportRoad, GoesOnWithoutSiglaAndTellsUnplacedEntries)
{
    TVrnaRoad road;
    TVrnaTestProject project = VrnaRoadProject();
    project.WithSigla = false;
    project.Lines[1].Apparatus = u"Roma] deest A. fato] facto B."_qs;
    TDatei* D = road.Import(project);
    ASSERT_NE(D, nullptr);
    EXPECT_TRUE(D->Format->Sigla.empty());
    EXPECT_EQ(road.Test.Boxes(), u"Import File: No sigla file found.|Import File: 1 apparatus entries name no words "
                                 "of their lines and were left out (lines Zeile 2)."_qs);
    // Without sigla, "A" and "B" stay plain text in the entries, with no V reference around them.
    EXPECT_EQ(TeiPartText(*D, QStringLiteral("A1")),
              "{W'2\\Arma] \\W} Arma B\r\n{W'4\\cano] \\W} canto A\r\n{W'9-10\\oris Italiam] \\W} oras B\r\n"
              "{W'11\\fato] \\W} facto B\r\n\r\n");
}

TEST(VrnaImportRoad, FileNamesIgnoreLetterCase)
{
    TVrnaRoad road;
    const QString folder = road.Test.Docs() + QStringLiteral("/lower");
    const QString config = WriteVrnaProject(folder, VrnaRoadProject());
    // Only the text file changes its case; the configuration and sigla files keep their capitals.
    // On a file system that tells case apart, the import must then find the text by comparing
    // names.
    QFile::rename(folder + QStringLiteral("/TXT1.EDT"), folder + QStringLiteral("/txt1.edt"));
    TDatei* D = nullptr;
    try {
        D = Dateien().Import(config, false);
    } catch (const ESilentAbort&) {
    }
    ASSERT_NE(D, nullptr) << road.Test.Boxes().toStdString();
}

TEST(VrnaImportRoad, WritesItsPartsOnlyWhenNotAborted)
{
    TVrnaRoad road;
    const QString config = WriteVrnaProject(road.Test.Docs() + QStringLiteral("/parts"), VrnaRoadProject());
    TVrnaRecordingContainer aborted;
    road.Test.UI().FAbortProgress = true;
    EXPECT_FALSE(ImportVRNA(config, aborted));
    EXPECT_TRUE(aborted.FParts.isEmpty());

    TVrnaRecordingContainer written;
    // Both runs share one UI, so the flag has to be cleared or the second import would abort as
    // well.
    road.Test.UI().FAbortProgress = false;
    ASSERT_TRUE(ImportVRNA(config, written));
    ASSERT_EQ(written.FParts.size(), 3);
    // The parts are expected in the order Sigla, Text, Apparatus1, and the checks below rely on
    // these positions.
    EXPECT_EQ(written.FParts[0], "Sigla=N|I1|TA|M1i|N|I2|TB|M2i,3v");
    EXPECT_TRUE(written.FParts[1].startsWith("Text={C\\Liber I\\C} Arma")) << written.FParts[1].toStdString();
    EXPECT_TRUE(written.FParts[1].endsWith("venit.\r\n{S\\\\S}\r\n")) << written.FParts[1].toStdString();
    // The lemma has no "]" yet, unlike in the imported document of the first test, where the
    // reference update has already run.
    EXPECT_TRUE(written.FParts[2].startsWith("Apparatus1={W'2\\Arma \\W}")) << written.FParts[2].toStdString();
}
