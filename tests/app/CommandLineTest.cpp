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

TRun RunProgram(const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
