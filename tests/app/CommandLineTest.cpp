#include "support/TestSupport.h"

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
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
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

// Batch commands make no window, so they run where no display is at all.
TEST_F(CommandLine, BatchCommandsNeedNoDisplay)
{
    EXPECT_EQ(RunProgram({QStringLiteral("--check"), Sample}, FHome.path(), false).exitCode, 0);
    const TRun version = RunProgram({QStringLiteral("--version")}, FHome.path(), false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Lectiora 10.4.0"))) << version.out.toStdString();
}
