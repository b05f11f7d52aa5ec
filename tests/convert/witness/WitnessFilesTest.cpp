// The witness export from the choice of witnesses to the files on disk, on
// the program's own rebuilder and TEI exporter: the texts of two witnesses
// of a small edition in every output kind, read back by the program itself
// or by outside tools (iconv, file, xmllint), with the rights the user's
// umask gives new files.
#include "convert/witness/ExportMssFiles.h"

#include "app/TWindowedDocumentOutput.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray WitnessFilesEntry(const QByteArray& words, const QByteArray& body)
{
    return "{W\xC2\x81" + words + "\\#\\W} " + body + "\r\n";
}

// Witness 1 (A) reads "x" at word 1 and "z" at word 5; witness 2 (B) reads
// "ü" at word 1 and, by the witness lists, lacks word 3.
QList<std::pair<QByteArray, QByteArray>> WitnessFilesParts()
{
    return {
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=2"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2"},
        {"Text", "a b c d e f g\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", WitnessFilesEntry("1", "x 1: \xC3\xBC 2") + WitnessFilesEntry("5", "z 1")},
        {"Apparatus2", WitnessFilesEntry("0", "a [1, 2") + WitnessFilesEntry("2", "c 2]") +
                           WitnessFilesEntry("4", "e [2")},
    };
}

const QByteArray WitnessFilesAText = "a x c d e z g";
const QByteArray WitnessFilesBText = "a \xC3\xBC c [. . .] e f g";

// The dialog's OK step with both sigla selected, automatic names and the
// file type given for the first witness, which is saved as FirstFile.
class TWitnessFilesDialogs : public TDocumentDialogs {
public:
    TWitnessFilesDialogs(const QString& firstFile, int32_t filterIndex)
        : FFirstFile(firstFile), FFilterIndex(filterIndex)
    {
    }
    bool ExecuteExportMssDlg(TDatei& D, std::vector<TExportMssChoice>& Choices) override
    {
        TExportMssSettings settings;
        settings.AutoFilenames = true;
        const TExportMssSaveDialog ask = [this](TOpenDialogRequest& R, bool) {
            R.FilterIndex = FFilterIndex;
            return FFirstFile;
        };
        Choices = ChooseExportMssFiles(D, ChosenExportWitnesses(QString(), *D.Format, {0, 1}), settings, ask);
        return !Choices.empty();
    }

private:
    QString FFirstFile;
    int32_t FFilterIndex;
};

// The tool's standard output; a failing or missing tool fails the test.
QByteArray WitnessFilesTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished()) {
        ADD_FAILURE() << program.toStdString() << " did not run";
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

// The main text of a written document as the program reads it back, up
// to its closing section command.
QByteArray WitnessFilesReloaded(const QString& file)
{
    TDatei* written = TDatei::Open(file, nullptr, false);
    if (written == nullptr) {
        ADD_FAILURE() << file.toStdString() << " does not open";
        return {};
    }
    const QByteArray text = PartContent(*written->Format->TxtFile);
    return text.left(text.indexOf("{S"));
}

mode_t WitnessFilesMode(const QString& file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(0);
}

}  // namespace

TEST(WitnessFiles, BothWitnessesInEveryKind)
{
    struct {
        const char* name;
        int32_t filterIndex;  // of the save dialog, 0-based
        const char* suffix;
    } cases[] = {
        {"document", 0, "qrx"},
        {"UTF-16 text", 1, "txt"},
        {"8-bit text", 2, "txt"},
        {"TEI", 3, "xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(WitnessFilesParts());
        TDatei& D = edition.D();
        D.Format->AppFile(1)->SetCriticus(1);
        D.Format->AppFile(2)->SetMssListe(1);
        TVariantManager::Install(RebuilderMakers());
        SetDocumentOutput(std::make_unique<TWindowedDocumentOutput>());
        const QString folder = edition.Out(QStringLiteral("out"));
        QDir().mkpath(folder);
        const QString fileA = folder + QStringLiteral("/edition_A.") + QLatin1String(c.suffix);
        const QString fileB = folder + QStringLiteral("/edition_B.") + QLatin1String(c.suffix);
        SetDocumentDialogs(std::make_unique<TWitnessFilesDialogs>(fileA, c.filterIndex));
        const QStringList tempBefore = QDir(GetTempFolder()).entryList(QDir::Files);

        const mode_t userMask = ::umask(027);
        D.M_ExportMss();
        ::umask(userMask);

        EXPECT_EQ(edition.Test().Boxes(), QString()) << "no message";
        // Witnesses of the program's own type open in the program, the
        // others through the desktop.
        const bool own = c.filterIndex == 0;
        EXPECT_EQ(edition.Test().Test().Shell().FOpened, own ? QStringList() : (QStringList{fileA, fileB}));
        for (const QString& file : {fileA, fileB}) {
            TDatei* opened = Dateien().DateiFromPath(file);
            EXPECT_EQ(opened != nullptr, own) << file.toStdString();
            if (opened != nullptr)
                opened->CloseWithoutSaving();
        }
        EXPECT_EQ(QDir(GetTempFolder()).entryList(QDir::Files), tempBefore) << "temporary documents stay behind";
        for (const QString& file : {fileA, fileB})
            EXPECT_EQ(WitnessFilesMode(file), mode_t(0640)) << "the rights the umask gives, as every export";
        switch (c.filterIndex) {
        case 0:
            EXPECT_EQ(WitnessFilesReloaded(fileA), WitnessFilesAText);
            EXPECT_EQ(WitnessFilesReloaded(fileB), WitnessFilesBText);
            break;
        case 1:
            for (const QString& file : {fileA, fileB})
                EXPECT_TRUE(WitnessFilesTool(QStringLiteral("file"), {QStringLiteral("-b"), file})
                                .contains("UTF-16, little-endian"));
            EXPECT_EQ(WitnessFilesTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16"),
                                                                  QStringLiteral("-t"), QStringLiteral("UTF-8"), fileA}),
                      WitnessFilesAText);
            EXPECT_EQ(WitnessFilesTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16"),
                                                                  QStringLiteral("-t"), QStringLiteral("UTF-8"), fileB}),
                      WitnessFilesBText);
            break;
        case 2:
            EXPECT_EQ(ReadAll(fileA), WitnessFilesAText);
            EXPECT_EQ(WitnessFilesTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"),
                                                                  QStringLiteral("-t"), QStringLiteral("UTF-8"), fileB}),
                      WitnessFilesBText);
            break;
        case 3:
            for (const auto& [file, want] : {std::pair{fileA, WitnessFilesAText}, std::pair{fileB, WitnessFilesBText}}) {
                EXPECT_EQ(XmlLintErrors(file), QString());
                const QByteArray body = WitnessFilesTool(
                    QStringLiteral("xmllint"),
                    {QStringLiteral("--xpath"), QStringLiteral("string(//*[local-name()='body'])"), file});
                EXPECT_EQ(body.simplified(), want) << ReadAll(file).constData();
            }
            break;
        }
    }
}
