/*
 * Exercises the local socket over which a second start of the program hands its request to the
 * running instance. Messages are JSON objects, each sent as a frame behind its length;
 * TFrameReader puts them together again from whatever pieces arrive. ClaimInstance either yields a
 * listening server, which TInstanceServer takes over, or reports that an instance is already
 * running. Client and server mostly share one thread here, so the server gets its turn only while
 * a test runs the event loop, and the tests wait through QTest instead of blocking on a reply.
 */
#include "tests/app/AppTestSupport.h"
#include "app/startup/EChannelError.h"
#include "app/startup/InstanceChannel.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/TInstanceServer.h"
#include "support/TEnvironmentOverride.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace InstanceChannel;

namespace {

QJsonObject HandOffRequest(int wParam, const QString& text)
{
    return {{QStringLiteral("kind"), QStringLiteral("handoff")}, {QStringLiteral("wParam"), wParam},
            {QStringLiteral("text"), text}};
}

// Reads replies from a socket while the event loop serves the other end.
std::vector<QJsonObject> WaitForReplies(QLocalSocket& socket, size_t count)
{
    // The reader lives across all polls, because one read may end in the middle of a reply or
    // bring several. After ten seconds the replies received so far are returned, so callers check
    // the count before they index.
    TFrameReader reader;
    std::vector<QJsonObject> replies;
    (void)QTest::qWaitFor([&] {
        reader.Append(socket.readAll());
        while (std::optional<QJsonObject> reply = reader.Next())
            replies.push_back(*reply);
        return replies.size() >= count;
    }, 10000);
    return replies;
}

}  // namespace

TEST(InstanceChannel, FramesSurviveAnySplit)
{
    const QJsonObject first = HandOffRequest(0, QStringLiteral("/tmp/\u00E4 b.qrx"));
    const QJsonObject second{{QStringLiteral("ok"), true}};
    const QByteArray stream = EncodeFrame(first) + EncodeFrame(second);
    // The length at the front is big-endian and counts the payload without the header.
    EXPECT_EQ(qFromBigEndian<quint32>(stream.constData()), quint32(EncodeFrame(first).size() - HeaderBytes));
    // Steps of 1 and 3 cut through the four-byte length itself, 5 cuts through the payload, and
    // 1000 delivers both frames in one piece, so the inner loop must yield two messages from one
    // append.
    for (qsizetype step : {1, 3, 5, 1000}) {
        SCOPED_TRACE(step);
        TFrameReader reader;
        std::vector<QJsonObject> got;
        for (qsizetype at = 0; at < stream.size(); at += step) {
            reader.Append(stream.mid(at, step));
            while (std::optional<QJsonObject> message = reader.Next())
                got.push_back(*message);
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], first);
        EXPECT_EQ(got[1], second);
    }
}

TEST(InstanceChannel, BadFramesAreRefused)
{
    // Only a header is sent, one byte over the limit: the reader must refuse on the length alone,
    // without waiting for the payload.
    QByteArray oversized(HeaderBytes, '\0');
    qToBigEndian(quint32(MaxFrameBytes + 1), oversized.data());
    QByteArray notAnObject(HeaderBytes, '\0');
    // The length 7 is right for "[1,2,3]" and the text is valid JSON, so the refusal can only come
    // from its being an array.
    qToBigEndian(quint32(7), notAnObject.data());
    notAnObject += "[1,2,3]";
    for (const QByteArray& bytes : {oversized, notAnObject}) {
        TFrameReader reader;
        reader.Append(bytes);
        EXPECT_THROW(reader.Next(), EChannelError);
    }
}

// Without a runtime folder the socket goes into a folder of the temporary
// folder that only the user can enter.
TEST(InstanceChannel, SocketFolderIsPrivateWithoutRuntimeFolder)
{
    QTemporaryDir temp;
    // An empty variable must count as no runtime folder. TMPDIR then leads the fallback into this
    // test's own temporary folder.
    TEnvironmentOverride runtime("XDG_RUNTIME_DIR", "");
    TEnvironmentOverride tmp("TMPDIR", QFile::encodeName(temp.path()));
    const QString path = SocketPath();
    const QString folder = QFileInfo(path).path();
    EXPECT_EQ(folder, temp.path() + QStringLiteral("/Lectiora-") + QString::number(getuid()));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask keeps only the permission bits; 0700 gives entry to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    chmod(QFile::encodeName(folder).constData(), 0755);  // widened by someone: narrowed again
    // Called for its effect on the existing folder; the path it returns is not needed.
    SocketPath();
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each test gets a socket path in a temporary folder of its own, so it meets neither a running
// program nor the socket of another test.
class InstanceServer : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(FFolder.isValid());
        FPath = FFolder.filePath(QStringLiteral("Lectiora"));
    }
    QTemporaryDir FFolder;
    QString FPath;
};

// Requests that arrive before the main window exists wait for it; then
// each is served in order and answered only once it has been carried out.
TEST_F(InstanceServer, ServesRequestsInOrderOnceAReceiverIsSet)
{
    TInstanceClaim claim = ClaimInstance(FPath, true);
    ASSERT_TRUE(claim.Server);
    EXPECT_FALSE(claim.RunningInstance);
    // The claim gives its listening server away here, so the TInstanceServer alone answers on the
    // path from now on.
    TInstanceServer server(std::move(claim.Server));
    QLocalSocket client;
    client.connectToServer(FPath);
    ASSERT_TRUE(client.waitForConnected(3000));
    // All four frames go out together, so their order on arrival is certain. The third has wParam
    // 1, which the handler below turns down, and the poke comes without an opened conversation.
    client.write(EncodeFrame(HandOffRequest(0, QStringLiteral("/a.qrx"))) +
                 EncodeFrame(HandOffRequest(0, QStringLiteral("/b.qrx"))) +
                 EncodeFrame(HandOffRequest(1, QStringLiteral("/c.qrx"))) +
                 EncodeFrame({{QStringLiteral("kind"), QStringLiteral("poke")}}));
    client.flush();
    // Runs the event loop, so the server has its chance to read the frames; without this the check
    // below would prove nothing.
    QTest::qWait(100);
    EXPECT_EQ(client.bytesAvailable(), 0);  // no receiver yet: nothing answered

    QStringList served;
    server.SetHandOff([&](int32_t wParam, const QString& text) {
        served << QString::number(wParam) + text;
        // The return value decides the reply: true becomes ok, false becomes the error "not yet
        // supported".
        return wParam == 0;
    });
    const std::vector<QJsonObject> replies = WaitForReplies(client, 4);
    // The poke is missing from the list because it is no hand-off, but it still gets its reply, so
    // four replies stand against three calls.
    EXPECT_EQ(served, QStringList({QStringLiteral("0/a.qrx"), QStringLiteral("0/b.qrx"), QStringLiteral("1/c.qrx")}));
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0], QJsonObject({{QStringLiteral("ok"), true}}));
    EXPECT_EQ(replies[1], QJsonObject({{QStringLiteral("ok"), true}}));
    EXPECT_EQ(replies[2].value(QStringLiteral("error")).toString(), QStringLiteral("not yet supported"));
    EXPECT_FALSE(replies[3].value(QStringLiteral("ok")).toBool());
}

TEST_F(InstanceServer, APeerBreakingTheFramingIsDropped)
{
    TInstanceServer server(ClaimInstance(FPath, true).Server);
    server.SetHandOff([](int32_t, const QString&) { return true; });
    QLocalSocket client;
    client.connectToServer(FPath);
    ASSERT_TRUE(client.waitForConnected(3000));
    // The four bytes read as a length of 4294967295, far over the limit, so the server has to hang
    // up without any payload.
    client.write(QByteArray("\xff\xff\xff\xff", 4));
    client.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
    QLocalSocket next;  // the server goes on
    next.connectToServer(FPath);
    EXPECT_TRUE(next.waitForConnected(3000));
}

// A killed instance leaves its socket file behind; nobody answers on it.
TEST_F(InstanceServer, StaleSocketIsReplacedAndALiveOneFound)
{
    // Binding a socket creates its file, and closing it does not remove the file. Since it never
    // listened, a connection to the path is refused, just as after a killed instance.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(FPath);
    // The extra byte copies the ending zero. The whole path has to fit into sun_path.
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()) + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(FPath));

    TInstanceClaim first = ClaimInstance(FPath, true);
    EXPECT_FALSE(first.RunningInstance);
    ASSERT_TRUE(first.Server);
    // The first claim still holds its server while the second is made; that is what makes the
    // instance a live one.
    TInstanceClaim second = ClaimInstance(FPath, true);
    EXPECT_TRUE(second.RunningInstance);
    EXPECT_FALSE(second.Server);
}

// A second start waits while the instance asks its user; it was killed at
// the question, and the answer ended the instance: the peer was deleted
// while its own read handler ran the question's event loop. The instance
// now answers nobody and goes on serving.
TEST_F(InstanceServer, ASecondStartKilledAtTheQuestionLeavesTheInstanceRunning)
{
    const QString program = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built";
    TInstanceServer server(ClaimInstance(FPath, true).Server);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Leads the started program to this test's folder, where it looks for the socket under the
    // same name as FPath. Its settings and temporary files stay in there as well.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FFolder.path());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), FFolder.path() + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FFolder.path());
    environment.insert(QStringLiteral("TMPDIR"), FFolder.path());
    second.setProcessEnvironment(environment);
    QStringList asked;
    server.SetHandOff([&](int32_t, const QString& text) {
        asked << text;
        // Only the first request plays the question; the later one is accepted at once.
        if (asked.size() == 1) {  // the question: the asking start dies meanwhile
            second.kill();
            second.waitForFinished(10000);
            // The question's own event loop, as a message box runs it,
            // until the instance has seen the peer go.
            QEventLoop question;
            // The loop has to keep running until the server has noticed the lost peer, because its
            // removal must fall inside the handler that is serving it. The poll checks for this
            // every 10 ms.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (server.PeerCount() == 0)
                    question.quit();
            });
            poll.start(10);
            // Ends the loop after ten seconds in any case, so that a peer that stays makes the
            // check below fail instead of hanging the test.
            QTimer::singleShot(10000, &question, &QEventLoop::quit);
            question.exec();
            EXPECT_EQ(server.PeerCount(), 0);
        }
        return true;
    });
    second.start(program, {FFolder.filePath(QStringLiteral("some.qxm"))});
    // The handler runs inside this wait, so the condition is looked at again only after the
    // handler, with its nested loop, has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 30000)) << second.readAllStandardError().toStdString();

    QLocalSocket next;  // the instance is alive and answers the next start
    next.connectToServer(FPath);
    ASSERT_TRUE(next.waitForConnected(3000));
    next.write(EncodeFrame(HandOffRequest(0, QStringLiteral("/b.qrx"))));
    const std::vector<QJsonObject> replies = WaitForReplies(next, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], QJsonObject({{QStringLiteral("ok"), true}}));
    // The killed start's file was handed over once, before it died, and the new request came
    // through after it.
    EXPECT_EQ(asked, QStringList({FFolder.filePath(QStringLiteral("some.qxm")), QStringLiteral("/b.qrx")}));
}

// Peers that each sent most of a large frame added up without bound; the
// oldest unfinished one is dropped once they hold more than the cap.
TEST_F(InstanceServer, UnfinishedFramesOfAllPeersAreCapped)
{
    TInstanceServer server(ClaimInstance(FPath, true).Server);
    server.SetHandOff([](int32_t, const QString&) { return true; });
    // Three eighths of the cap each: two peers hold six eighths and fit, a third would make nine
    // eighths.
    constexpr qsizetype Sent = MaxPendingBytes * 3 / 8;
    QByteArray unfinished(HeaderBytes, '\0');
    // The header promises the largest frame allowed, so the length is accepted, but the payload
    // stops short and the frame stays unfinished. The header counts toward the bytes held, so it
    // is taken off the filling to make exactly Sent in all.
    qToBigEndian(quint32(MaxFrameBytes), unfinished.data());
    unfinished += QByteArray(Sent - HeaderBytes, '{');
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int n = 0; n < 5; ++n) {
        peers.push_back(std::make_unique<QLocalSocket>());
        QLocalSocket& peer = *peers.back();
        peer.connectToServer(FPath);
        ASSERT_TRUE(peer.waitForConnected(3000));
        peer.write(unfinished);
        // From the third peer on, each arrival costs the oldest one its place: the third drops the
        // first, the fourth the second, the fifth the third. The sum therefore stays at two
        // shares.
        const qsizetype expected = std::min<qsizetype>(n + 1, 2) * Sent;  // a third would pass the cap
        // Waits until the server holds the expected bytes before the next peer connects; otherwise
        // the order of arrival, and with it the one to be dropped, would be left to chance.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.bytesToWrite() == 0 && server.PendingBytes() == expected; }, 20000))
            << server.PendingBytes();
    }
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const bool dropped = n < 3;
        // The first three must be disconnected within five seconds. For the last two the wait is
        // meant to run out, so it is kept to 100 ms.
        EXPECT_EQ(QTest::qWaitFor([&] { return peers[n]->state() == QLocalSocket::UnconnectedState; }, dropped ? 5000 : 100), dropped);
    }
    EXPECT_EQ(server.PendingBytes(), 2 * Sent);
}

// Execute, poke and request reach the conversation only on a connection
// whose last conversation frame named the macro service and topic.
TEST_F(InstanceServer, ConversationFramesNeedAnOpeningOnTheirConnection)
{
    TInstanceServer server(ClaimInstance(FPath, true).Server);
    server.SetHandOff([](int32_t, const QString&) { return true; });
    QStringList conversed;
    // Notes the text of each message that gets through, so the list shows what the server let pass
    // and not only what it answered.
    server.SetConversation([&](const QJsonObject& message) {
        conversed << message.value(QStringLiteral("text")).toString();
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
    const auto opening = [](const char* topic) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("conversation")},
                           {QStringLiteral("service"), QStringLiteral("QRX")},
                           {QStringLiteral("topic"), QLatin1String(topic)}};
    };
    const auto poke = [](const char* text) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("poke")},
                           {QStringLiteral("item"), QStringLiteral("QRXInfo")},
                           {QStringLiteral("text"), QLatin1String(text)}};
    };
    QLocalSocket open;
    QLocalSocket stranger;
    for (QLocalSocket* client : {&open, &stranger}) {
        client->connectToServer(FPath);
        ASSERT_TRUE(client->waitForConnected(3000));
    }
    // An opening for another topic is refused and also ends the conversation before it. So "a"
    // passes, "b" is turned away, and "c" passes again after a new opening.
    open.write(EncodeFrame(opening("QRXMacro")) + EncodeFrame(poke("a")) + EncodeFrame(opening("Other")) +
               EncodeFrame(poke("b")) + EncodeFrame(opening("QRXMacro")) + EncodeFrame(poke("c")));
    // This peer sends its poke with no opening of its own; the one made on the other connection
    // must not count for it.
    stranger.write(EncodeFrame(poke("d")));
    open.flush();
    stranger.flush();
    const std::vector<QJsonObject> replies = WaitForReplies(open, 6);
    const std::vector<QJsonObject> refused = WaitForReplies(stranger, 1);
    ASSERT_EQ(replies.size(), 6u);
    // One entry for each frame in the order sent: opening, a, the other topic, b, opening, c.
    const std::vector<bool> ok = {true, true, false, false, true, true};
    for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i].value(QStringLiteral("ok")).toBool(), ok[i]) << i;
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].value(QStringLiteral("error")).toString(), QStringLiteral("no conversation"));
    EXPECT_EQ(conversed, QStringList({QStringLiteral("a"), QStringLiteral("c")}));
}
