#include "platform/storage/TInstanceMarker.h"
#include "platform/TRandom.h"
#include "support/TStoreHolder.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString CommandLineTestProgram = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
const QString CommandLineTestSample = QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx");

struct TRun {
    int exitCode;
    QString out;
    QString err;
};

TRun RunProgram(const QStringList& arguments, const QString& home, bool display = true)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!display) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), home);
    process.setProcessEnvironment(environment);
    process.start(CommandLineTestProgram, arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class CommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(CommandLineTestProgram))
            GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(FHome.isValid());
    }
    QTemporaryDir FHome;
};

TEST_F(CommandLine, CheckSummarisesTheSample)
{
    const TRun run = RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("1 notes part(s), 1 apparatus part(s), 2 sigla"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Apparatus1"))) << run.out.toStdString();
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), FHome.path() + QStringLiteral("/none.qrx")}, FHome.path()).exitCode, 1);
}

// A missing file was called "Unknown file type", and the version text
// denied the document windows this build has.
TEST_F(CommandLine, MessagesGiveTheRealReason)
{
    const QString missing = FHome.path() + QStringLiteral("/none.qrx");
    const TRun check = RunProgram({QStringLiteral("--check"), missing}, FHome.path());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.err, missing + QStringLiteral(": the file does not exist\n"));
    const TRun version = RunProgram({QStringLiteral("--version")}, FHome.path());
    EXPECT_TRUE(version.out.contains(QStringLiteral("the main window and the document windows"))) << version.out.toStdString();
    EXPECT_FALSE(version.out.contains(QStringLiteral("not part of this build"))) << version.out.toStdString();
}

// A text file with Linux line ends had its lines glued into one paragraph;
// it now imports as the same text with CR LF does.
TEST_F(CommandLine, TextFilesImportWithAnyLineEnds)
{
    QStringList summaries;  // four line ends and the paragraph that ends the part
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const QString text = FHome.path() + QStringLiteral("/Aeneis.txt");
        WriteAll(text, QByteArray("Troiae qui primus ab\noris\nItaliam fato profugus Laviniaque\nvenit\nlitora.")
                           .replace("\n", lineEnd));
        const TRun run = RunProgram({QStringLiteral("--check"), text}, FHome.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        summaries << run.out;
    }
    EXPECT_TRUE(summaries[0].contains(QRegularExpression(QStringLiteral("Text +\\d+ bytes +5 paragraphs"))))
        << summaries[0].toStdString();
    EXPECT_EQ(summaries[0], summaries[1]);
}

// A locked store made every settings read of an open wait; a damaged one
// was read as empty without a word. Either is told once now, a damaged
// file is kept aside, and the check goes on with the defaults.
TEST_F(CommandLine, SettingsStoreTroubleIsToldOnceAndTheCheckGoesOn)
{
    const QString store = FHome.path() + QStringLiteral("/Lectiora/settings.sqlite");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    {
        TStoreHolder other(store);
        if (!other.Held())
            GTEST_SKIP() << "python3 with sqlite3 is not at hand";
        const TRun run = RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QStringLiteral("could not be read")), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Apparatus1")));
    }
    ASSERT_TRUE(QFile::remove(store));
    QByteArray damage(8192, '\0');
    for (qsizetype i = 0; i < damage.size(); ++i)
        damage[i] = char((i * 104729 + 7) % 253);
    WriteAll(store, damage);
    const TRun run = RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("was damaged")), 1) << run.err.toStdString();
    const QStringList aside = QDir(QFileInfo(store).path()).entryList({QStringLiteral("settings.sqlite.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(QFileInfo(store).dir().filePath(aside[0])), damage);
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path()).err, QString());  // told once
}

// The sample was made by resaving: resaving it again changes no byte, and
// the previous file stays as the backup.
TEST_F(CommandLine, ResaveIsStableAndKeepsTheBackup)
{
    const QString copy = FHome.path() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(CommandLineTestSample, copy));
    EXPECT_EQ(RunProgram({QStringLiteral("--resave"), copy}, FHome.path()).exitCode, 0);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {copy, CommandLineTestSample}), 0);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {FHome.path() + QStringLiteral("/Sample.~qr"), CommandLineTestSample}), 0);
}

// A document another instance holds was answered "not saved" and no more:
// the reason comes with it, and the file keeps its bytes.
TEST_F(CommandLine, ResaveOfAHeldDocumentSaysWhy)
{
    const QString copy = FHome.path() + QStringLiteral("/Held.qrx");
    ASSERT_TRUE(QFile::copy(CommandLineTestSample, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const int fd = ::open(QFile::encodeName(copy).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const TRun run = RunProgram({QStringLiteral("--resave"), copy}, FHome.path());
    ::close(fd);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is open in this or another program, or write-protected"))) << run.err.toStdString();
    EXPECT_EQ(ReadAll(copy), ReadAll(CommandLineTestSample));
}

namespace {

// The sample without its last part and end byte: cut at a part boundary.
QByteArray CutSample()
{
    QByteArray bytes = ReadAll(CommandLineTestSample);
    bytes.chop(1);
    return bytes.left(bytes.lastIndexOf("\r\n{Apparatus1\\") + 2);
}

void Age(const QString& path, const QDateTime& changed)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

}  // namespace

TEST_F(CommandLine, DamagedZipFailsTheCheckAndIsNotImported)
{
    const QString zip = FHome.path() + QStringLiteral("/Damaged.zip");
    WriteAll(zip, QByteArray("PK\x03\x04\x14\x00\x00\x00 cut short", 18));
    const TRun run = RunProgram({QStringLiteral("--check"), zip}, FHome.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("File format is invalid."))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Text"))) << run.out.toStdString();
}

// A file cut at a part boundary opens with a warning on stderr, and the
// command line never saves it in place.
TEST_F(CommandLine, CutFileOpensWithAWarningAndIsNotResaved)
{
    const QString cut = FHome.path() + QStringLiteral("/Cut.qrx");
    WriteAll(cut, CutSample());
    const TRun check = RunProgram({QStringLiteral("--check"), cut}, FHome.path());
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.err.count(QStringLiteral("incomplete")), 1) << check.err.toStdString();
    EXPECT_EQ(RunProgram({QStringLiteral("--resave"), cut}, FHome.path()).exitCode, 1);
    EXPECT_EQ(ReadAll(cut), CutSample());
    EXPECT_FALSE(QFile::exists(FHome.path() + QStringLiteral("/Cut.~qr")));
}

// Temporary files a crashed run left more than a day ago go at start, the
// command line too; not while another instance runs, whose files they may
// be.
TEST_F(CommandLine, OldTemporaryFilesGoAtStartUnlessAnotherInstanceRuns)
{
    const QString old = FHome.path() + QStringLiteral("/QRX1B2C.TMP");
    const QString young = FHome.path() + QStringLiteral("/QRX1B2D.TMP");
    const QString users = FHome.path() + QStringLiteral("/QRX-user-file.TMP");  // not a name the program gives
    WriteAll(old, "left over");
    WriteAll(young, "in use");
    WriteAll(users, "the user's");
    Age(old, QDateTime::currentDateTime().addDays(-2));
    Age(users, QDateTime::currentDateTime().addDays(-2));
    {
        ASSERT_TRUE(QDir().mkpath(FHome.path() + QStringLiteral("/Lectiora")));
        const auto running = TInstanceMarker::Enter(FHome.path() + QStringLiteral("/Lectiora"), {});
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path()).exitCode, 0);
        EXPECT_TRUE(QFile::exists(old));
    }
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path()).exitCode, 0);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(young));
    EXPECT_TRUE(QFile::exists(users));
}

// Regression: what a killed run left (its scratch files in the temporary
// folder, an export's file beside its target) stayed for good. The next
// start removes the files of instances no longer running, young as they
// are, and keeps those of a running one.
TEST_F(CommandLine, NextStartRemovesWhatGoneInstancesLeft)
{
    const QString markers = FHome.path() + QStringLiteral("/Lectiora");
    const QString exports = FHome.path() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(markers));
    ASSERT_TRUE(QDir().mkpath(exports));
    auto running = TInstanceMarker::Enter(markers, {});
    auto killed = TInstanceMarker::Enter(markers, {});
    ASSERT_NE(running, nullptr);
    ASSERT_NE(killed, nullptr);
    killed->NoteFolder(FHome.path());
    killed->NoteFolder(exports);
    const auto fileOf = [](const QString& folder, const TInstanceMarker& marker) {
        const uint32_t number = (uint32_t(marker.Number()) << 16) | 0x1234u;
        return folder + QStringLiteral("/QRX%1.TMP").arg(QString::number(number, 16).toUpper());
    };
    const QStringList left{fileOf(FHome.path(), *killed), fileOf(exports, *killed)};
    const QStringList kept{fileOf(FHome.path(), *running), fileOf(exports, *running)};
    for (const QString& file : left + kept)
        WriteAll(file, "x");
    killed.reset();

    EXPECT_EQ(RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path()).exitCode, 0);
    for (const QString& file : left)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// The random source was never seeded: every run drew the same temporary
// names, and whoever created them first in a shared temporary folder kept
// every document from opening. Here the names the unseeded source draws
// first are all taken.
TEST_F(CommandLine, TakenTemporaryNamesOfAnUnseededRunDoNotStopOpening)
{
    TSystemRandom unseeded;
    for (int draw = 0; draw < 4; ++draw) {
        const uint32_t start = unseeded.Next(0xFFFFu) + 1u;
        for (uint32_t k = 0; k < 1000; ++k) {
            const uint32_t number = ((start + k - 1u) & 0xFFFFu) + 1u;
            QFile taken(FHome.path() + QStringLiteral("/QRX%1.TMP").arg(QString::number(number, 16).toUpper()));
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        }
    }
    const TRun run = RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// Batch commands make no window, so they run where no display is at all.
TEST_F(CommandLine, BatchCommandsNeedNoDisplay)
{
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), CommandLineTestSample}, FHome.path(), false).exitCode, 0);
    const TRun version = RunProgram({QStringLiteral("--version")}, FHome.path(), false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Lectiora 10.4.0"))) << version.out.toStdString();
}

// -S onto a document another instance holds open replaced it without a
// word; the run fails with the reason and the document keeps its bytes.
TEST_F(CommandLine, SaveOntoADocumentAnotherInstanceHoldsFails)
{
    const QString taken = FHome.path() + QStringLiteral("/Doc.qrx");
    ASSERT_TRUE(QFile::copy(CommandLineTestSample, taken));
    QFile::setPermissions(taken, QFile::ReadOwner | QFile::WriteOwner);
    const QString other = FHome.path() + QStringLiteral("/words.txt");
    WriteAll(other, "alpha beta\n");
    const QByteArray before = ReadAll(taken);
    const int holder = ::open(QFile::encodeName(taken).constData(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const TRun run = RunProgram({QStringLiteral("-O"), other, QStringLiteral("-S"), taken}, FHome.path());
    ::close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("it was not replaced"))) << run.err.toStdString();
    EXPECT_EQ(ReadAll(taken), before);
}

// -T onto the document it exports, or onto one another instance holds open,
// replaced the edition with TEI and ended with 0. Every export switch fails
// with the reason Save As gives, and the edition keeps its bytes.
TEST_F(CommandLine, ExportsOntoAnOpenEditionFail)
{
    const QString exported = FHome.path() + QStringLiteral("/S.qrx");
    const QString held = FHome.path() + QStringLiteral("/Doc.qrx");
    for (const QString& copy : {exported, held}) {
        ASSERT_TRUE(QFile::copy(CommandLineTestSample, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QByteArray before = ReadAll(CommandLineTestSample);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const struct {
        const char* letter;
        QString target;
    } cases[] = {
        {"-T", exported}, {"-X", exported}, {"-H", exported},
        {"-T", held},     {"-X", held},     {"-H", held},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " onto " + QFileInfo(c.target).fileName().toStdString());
        const TRun run = RunProgram({QLatin1String(c.letter), exported, c.target}, FHome.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.target + QStringLiteral(" is open in this or another program"))) << run.err.toStdString();
        EXPECT_TRUE(ReadAll(c.target) == before) << "the edition keeps its bytes";
    }
    ::close(holder);
    EXPECT_EQ(QDir(FHome.path()).entryList({QStringLiteral("*.qrx"), QStringLiteral("*.~qr"), QStringLiteral("QRX*.TMP")}),
              (QStringList{QStringLiteral("Doc.qrx"), QStringLiteral("S.qrx")}));
}

// --check w.docx said that LibreOffice "is not installed" where it is, and a
// sound TEI file "could not be interpreted" where -T reads it. These
// commands open documents and import plain text: they say that they do not
// import such a file and which start does; the file stays as it was.
TEST_F(CommandLine, WindowlessCommandsNameTheKindsTheyDoNotImport)
{
    const struct {
        const char* file;
        QByteArray bytes;
        const char* kind;
    } files[] = {
        {"w.docx", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00word/document.xml", 27), "a Word document"},
        {"t.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
         "<titleStmt><title>T</title></titleStmt><publicationStmt><p/></publicationStmt><sourceDesc><p/></sourceDesc>"
         "</fileDesc></teiHeader><text><body><p>Alpha TEI</p></body></text></TEI>\n",
         "a TEI file"},
        {"n.rtf", "{\\rtf1\\ansi Alpha beta\\par}", "an RTF file"},
    };
    for (const auto& f : files) {
        const QString path = FHome.path() + u'/' + QLatin1String(f.file);
        WriteAll(path, f.bytes);
        for (const char* command : {"--check", "--resave"}) {
            SCOPED_TRACE(std::string(command) + " " + f.file);
            const TRun run = RunProgram({QLatin1String(command), path}, FHome.path());
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, QStringLiteral("%1: %2, which %3 does not import; the program imports it in its window "
                                              "(lectiora %1)\n")
                                   .arg(path, QLatin1String(f.kind), QLatin1String(command)));
            EXPECT_EQ(ReadAll(path), f.bytes);
        }
    }
    const QString tei = FHome.path() + QStringLiteral("/t.xml");
    const QString out = FHome.path() + QStringLiteral("/out.xml");
    const TRun imported = RunProgram({QStringLiteral("-T"), tei, out}, FHome.path());
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(ReadAll(out).contains("Alpha TEI")) << "the windowed start imports the same file";
}
