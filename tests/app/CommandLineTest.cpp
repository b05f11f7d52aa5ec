#include "platform/storage/TInstanceMarker.h"
#include "platform/TRandom.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
const QString Sample = QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx");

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
    environment.insert(QStringLiteral("TMPDIR"), home);
    process.setProcessEnvironment(environment);
    process.start(Program, arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class CommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(Program))
            GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(FHome.isValid());
    }
    QTemporaryDir FHome;
};

TEST_F(CommandLine, CheckSummarisesTheSample)
{
    const TRun run = RunProgram({QStringLiteral("--check"), Sample}, FHome.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("1 notes part(s), 1 apparatus part(s), 2 sigla"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Apparatus1"))) << run.out.toStdString();
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), FHome.path() + QStringLiteral("/none.qrx")}, FHome.path()).exitCode, 1);
}

// The sample was made by resaving: resaving it again changes no byte, and
// the previous file stays as the backup.
TEST_F(CommandLine, ResaveIsStableAndKeepsTheBackup)
{
    const QString copy = FHome.path() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(Sample, copy));
    EXPECT_EQ(RunProgram({QStringLiteral("--resave"), copy}, FHome.path()).exitCode, 0);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {copy, Sample}), 0);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {FHome.path() + QStringLiteral("/Sample.~qr"), Sample}), 0);
}

TEST_F(CommandLine, BatchSwitchesAreLeftAlone)
{
    const QString copy = FHome.path() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(Sample, copy));
    const TRun run = RunProgram({QStringLiteral("-O"), copy, QStringLiteral("-S"), FHome.path() + QStringLiteral("/Out.qrx")},
                         FHome.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(QFile::exists(FHome.path() + QStringLiteral("/Out.qrx")));
}

namespace {

// The sample without its last part and end byte: cut at a part boundary.
QByteArray CutSample()
{
    QByteArray bytes = ReadAll(Sample);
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
    WriteAll(old, "left over");
    WriteAll(young, "in use");
    Age(old, QDateTime::currentDateTime().addDays(-2));
    {
        const auto running = TInstanceMarker::Enter(FHome.path(), {});
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(RunProgram({QStringLiteral("--check"), Sample}, FHome.path()).exitCode, 0);
        EXPECT_TRUE(QFile::exists(old));
    }
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), Sample}, FHome.path()).exitCode, 0);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(young));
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
    const TRun run = RunProgram({QStringLiteral("--check"), Sample}, FHome.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// Batch commands make no window, so they run where no display is at all.
TEST_F(CommandLine, BatchCommandsNeedNoDisplay)
{
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), Sample}, FHome.path(), false).exitCode, 0);
    const TRun version = RunProgram({QStringLiteral("--version")}, FHome.path(), false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Lectiora 10.4.0"))) << version.out.toStdString();
}
