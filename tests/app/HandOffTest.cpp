// Starts the built program the way a user does, offscreen, with its own
// settings, temporary and runtime folders, and checks what two starts do
// to each other through the channel.
#include "core/files/PathText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString HandOffTestProgram = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
const QString HandOffTestSample = QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx");
constexpr int HandOffTestWaitMs = 60000;

// Polls until the condition holds or the time is up.
template <class F>
bool HandOffTestWaitUntil(F condition, int ms = HandOffTestWaitMs)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

class HandOff : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(HandOffTestProgram))
            GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(FHome.isValid());
        for (const char* folder : {"config", "tmp", "run", "data", "docs1", "docs2"})
            QDir(FHome.path()).mkpath(QLatin1String(folder));
        QFile::setPermissions(Home(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        for (auto& process : FProcesses) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    QString Home(const QString& name) const { return FHome.filePath(name); }
    QString Socket() const { return Home(QStringLiteral("run/Lectiora")); }
    QString Copy(const QString& name)
    {
        const QString path = Home(name);
        EXPECT_TRUE(QFile::copy(HandOffTestSample, path));
        return path;
    }
    QProcess* Start(const QStringList& arguments, const QString& folder = QString())
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Home(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), Home(QStringLiteral("state")));
        environment.insert(QStringLiteral("TMPDIR"), Home(QStringLiteral("tmp")));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder.isEmpty() ? FHome.path() : folder);
        process->start(HandOffTestProgram, arguments);
        EXPECT_TRUE(process->waitForStarted());
        FProcesses.push_back(std::move(process));
        return FProcesses.back().get();
    }
    bool Listening() const
    {
        QLocalSocket probe;
        probe.connectToServer(Socket());
        return probe.waitForConnected(1000);
    }
    static bool Finished(QProcess* process, int ms = HandOffTestWaitMs) { return process->waitForFinished(ms); }

    QTemporaryDir FHome;
    std::vector<std::unique_ptr<QProcess>> FProcesses;
};

void TouchOld(const QString& path)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("3 days ago"), path}), 0);
}

}  // namespace

// The first start cleans the temporary folder, opens its file and stays up;
// a second start hands its files over (the relative one resolved where it
// was started), touches no temporary file and ends with 0 once both are open.
TEST_F(HandOff, SecondStartHandsItsFilesToTheRunningInstance)
{
    const QString oldTemp = Home(QStringLiteral("tmp/QRX1A2B.TMP"));
    const QString youngTemp = Home(QStringLiteral("tmp/QRX3C4D.TMP"));
    WriteAll(oldTemp, "old");
    TouchOld(oldTemp);
    WriteAll(youngTemp, "young");
    const QString first = Copy(QStringLiteral("First.qrx"));
    QProcess* instance = Start({first});
    ASSERT_TRUE(HandOffTestWaitUntil([&] { return Listening(); })) << instance->readAllStandardError().toStdString();
    EXPECT_TRUE(HandOffTestWaitUntil([&] { return !QFileInfo::exists(oldTemp); }));
    EXPECT_TRUE(QFileInfo::exists(youngTemp));
    EXPECT_TRUE(HandOffTestWaitUntil([&] { return FileIsLocked(first); }));

    const QString a = Copy(QStringLiteral("docs1/a.qrx"));
    const QString b = Copy(QStringLiteral("docs2/b.qrx"));
    const QString laterTemp = Home(QStringLiteral("tmp/QRX5E6F.TMP"));
    WriteAll(laterTemp, "old too");
    TouchOld(laterTemp);
    QProcess* second = Start({a, QStringLiteral("b.qrx")}, Home(QStringLiteral("docs2")));
    ASSERT_TRUE(Finished(second));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_TRUE(FileIsLocked(a));  // open in the first instance when the second one ended
    EXPECT_TRUE(FileIsLocked(b));
    EXPECT_TRUE(QFileInfo::exists(laterTemp));
    EXPECT_EQ(instance->state(), QProcess::Running);
}

TEST_F(HandOff, BatchStartRunsAloneAndNeverListens)
{
    QProcess* instance = Start({});
    ASSERT_TRUE(HandOffTestWaitUntil([&] { return Listening(); }));
    const QString c = Copy(QStringLiteral("c.qrx"));
    QProcess* batch = Start({QStringLiteral("-Z"), c});  // a letter that does nothing
    ASSERT_TRUE(Finished(batch));
    EXPECT_EQ(batch->exitCode(), 0) << batch->readAllStandardError().toStdString();
    EXPECT_FALSE(FileIsLocked(c));
    EXPECT_EQ(instance->state(), QProcess::Running);

    instance->kill();
    instance->waitForFinished();
    QProcess* alone = Start({QStringLiteral("-Z"), c});  // no instance: still no listener
    ASSERT_TRUE(Finished(alone));
    EXPECT_FALSE(Listening());
}

TEST_F(HandOff, SimultaneousStartsGiveExactlyOneInstance)
{
    const QString x = Copy(QStringLiteral("x.qrx"));
    const QString y = Copy(QStringLiteral("y.qrx"));
    QProcess* one = Start({x});
    QProcess* two = Start({y});
    // waitForFinished lets each process's state move on; state() alone does not.
    ASSERT_TRUE(HandOffTestWaitUntil([&] { return one->waitForFinished(50) || two->waitForFinished(50); }));
    QProcess* ended = one->state() == QProcess::NotRunning ? one : two;
    QProcess* staying = ended == one ? two : one;
    EXPECT_EQ(ended->exitCode(), 0) << ended->readAllStandardError().toStdString();
    EXPECT_EQ(staying->state(), QProcess::Running);
    EXPECT_TRUE(HandOffTestWaitUntil([&] { return FileIsLocked(x) && FileIsLocked(y); }));
}

// A killed instance leaves its socket file; the next start replaces it and
// an outside client speaking the framing is answered once the file is open.
TEST_F(HandOff, StaleSocketIsReplacedAndOutsideClientsAreServed)
{
    QProcess* killed = Start({});
    ASSERT_TRUE(HandOffTestWaitUntil([&] { return Listening(); }));
    killed->kill();
    killed->waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(Socket()));
    EXPECT_FALSE(Listening());

    Start({});
    ASSERT_TRUE(HandOffTestWaitUntil([&] { return Listening(); }));
    const QString d = Copy(QStringLiteral("d.qrx"));
    const QString client = QStringLiteral(R"(
import json, socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
body = json.dumps({"kind": "handoff", "wParam": 0, "text": sys.argv[2]}).encode()
s.sendall(struct.pack(">I", len(body)) + body)
size = struct.unpack(">I", s.recv(4, socket.MSG_WAITALL))[0]
print(s.recv(size, socket.MSG_WAITALL).decode())
)");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), client, Socket(), d});
    ASSERT_TRUE(python.waitForFinished(HandOffTestWaitMs));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray(R"({"ok":true})"))
        << python.readAllStandardError().toStdString();
    EXPECT_TRUE(FileIsLocked(d));
}

// A start that cannot deliver its files says so and fails, instead of
// ending as if they had been opened.
TEST_F(HandOff, UndeliveredHandOffFails)
{
    QLocalServer silent;  // takes the request and hangs up without answering
    ASSERT_TRUE(silent.listen(Socket()));
    const QString e = Copy(QStringLiteral("e.qrx"));
    QProcess* second = Start({e});
    ASSERT_TRUE(silent.waitForNewConnection(HandOffTestWaitMs));
    QLocalSocket* peer = silent.nextPendingConnection();
    ASSERT_TRUE(peer->waitForReadyRead(HandOffTestWaitMs));
    peer->abort();
    ASSERT_TRUE(Finished(second));
    EXPECT_NE(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains("did not answer"));
}
