// The macro conversation: frames answered by the program's side, and a
// Python client speaking the channel's framing to the running program.
#include "app/macromenu/TQRXMacroServer.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/startup/InstanceChannel.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text goes out as a JSON string even when it looks like a number, because the server refuses
// a poke whose text is a JSON number.
QJsonObject MacroServerTestPoke(const QString& text)
{
    return {{"kind", "poke"}, {"item", "QRXInfo"}, {"text", text}};
}

const QJsonObject MacroServerTestRequest{{"kind", "request"}, {"item", "QRXInfo"}};
// Has to be accepted on a connection before execute frames are served over the socket. Tests that
// call Answer directly send no opening and are still served, so that check sits outside Answer.
const QJsonObject MacroServerTestOpening{{"kind", "conversation"}, {"service", "QRX"}, {"topic", "QRXMacro"}};

QString MacroServerTestRequested(TQRXMacroServer& server)
{
    return server.Answer(MacroServerTestRequest).value("text").toString();
}

// A main window whose active child is a window with commands but no
// document window (as the print preview is).
class MacroServer : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // CommandTargetForm() returns a reference to state that outlives a test, so it is emptied
        // before the new form is built and again at the end of TearDown. Otherwise a pointer to a
        // destroyed form could carry over into the next test.
        CommandTargetForm() = nullptr;
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        FForm->activateWindow();
        // Activation arrives through the event loop, hence the wait. A failure here skips the test
        // body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        TWindowHost::Install(&MainFormHost());
        FChild = new TSpyTarget;
        FChild->FDocumentWindow = true;
        FForm->AddMDIChild(FChild)->show();
        FForm->ActivateMDIChild(FChild);
    }
    void TearDown() override
    {
        TearDownMainForm(FForm);
        CommandTargetForm() = nullptr;
    }
    TTestContext FContext;
    std::unique_ptr<TMainForm> FForm;
    TSpyTarget* FChild = nullptr;  // owned by its sub-window
    TQRXMacroServer FServer;
};

}  // namespace

TEST_F(MacroServer, PokedQuestionsLeaveTheirAnswers)
{
    EXPECT_EQ(MacroServerTestRequested(FServer), "--") << "the item's first text";
    struct {
        const char* name;
        bool macroFound;
        QString poked;
        QString want;
    } cases[] = {
        {"a search that found nothing", false, "1", "0"},
        {"a search that found something", true, "1", "-1"},
        {"any other number stays", true, "7", "7"},
        {"a text stays", true, "abc", "abc"},
        {"no document window has no selection", true, "2", ""},
    };
    // One server runs through all rows, so each request has to show the poke of its own row and
    // not the text left by the row before. The poke itself replies with ok alone: with MacroFound
    // true, poking "1" makes the following request return "-1", while "7" comes back as "7".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindReplData().MacroFound = c.macroFound;
        EXPECT_EQ(FServer.Answer(MacroServerTestPoke(c.poked)), QJsonObject({{"ok", true}}));
        EXPECT_EQ(MacroServerTestRequested(FServer), c.want);
    }
}

TEST_F(MacroServer, ExecutePerformsTheLinesInOrder)
{
    // The second and third numbers of a line arrive as the pair in FCommands, so "273,103,0" is
    // recorded as {103, 0}. The middle entry cannot be read as a message; it is skipped without
    // failing the frame or stopping the line after it.
    const QJsonObject execute{{"kind", "execute"}, {"lines", QJsonArray{"273,103,0", "no message", "273,104,0"}}};
    EXPECT_EQ(FServer.Answer(execute), QJsonObject({{"ok", true}}));
    EXPECT_EQ(FChild->FCommands, (std::vector<std::pair<int32_t, intptr_t>>{{103, 0}, {104, 0}}));
}

TEST_F(MacroServer, MalformedFramesAreRefusedAndChangeNothing)
{
    QJsonArray tooMany;
    // Counting up to and including the limit builds MaxExecuteLines + 1 lines, the smallest number
    // over it.
    for (qsizetype i = 0; i <= TQRXMacroServer::MaxExecuteLines; ++i)
        tooMany.append("273,103,0");
    struct {
        const char* name;
        QJsonObject frame;
    } cases[] = {
        {"lines missing", {{"kind", "execute"}}},
        {"lines not a list", {{"kind", "execute"}, {"lines", "273,103,0"}}},
        {"a line that is a number", {{"kind", "execute"}, {"lines", QJsonArray{"273,103,0", 5}}}},
        {"too many lines", {{"kind", "execute"}, {"lines", tooMany}}},
        {"poke without text", {{"kind", "poke"}, {"item", "QRXInfo"}}},
        {"poke of a number", {{"kind", "poke"}, {"item", "QRXInfo"}, {"text", 1}}},
        {"another item", {{"kind", "request"}, {"item", "Other"}}},
        {"no kind", {{"item", "QRXInfo"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject reply = FServer.Answer(c.frame);
        EXPECT_FALSE(reply.value("ok").toBool());
        EXPECT_FALSE(reply.value("error").toString().isEmpty());
    }
    // The row ending in the number 5 has a valid "273,103,0" before it, so an empty FCommands
    // shows that the whole list is checked before its first line runs. The unchanged "--" shows
    // that the refused pokes stored nothing.
    EXPECT_TRUE(FChild->FCommands.empty());
    EXPECT_EQ(MacroServerTestRequested(FServer), "--");
}

namespace {

// Sends each step's frame on one connection and prints each reply as a
// line of JSON; "reconnect" starts a new connection, "raw:<hex>" sends
// bytes as they are and prints whether the program closed the connection.
const char* const MacroServerTestClient = R"(
import json, socket, struct, sys
path = sys.argv[1]
steps = json.loads(sys.stdin.buffer.read().decode("utf-8"))
def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(30)
    s.connect(path)
    return s
def read_exact(s, n):
    data = b""
    while len(data) < n:
        try:
            chunk = s.recv(n - len(data))
        except ConnectionResetError:
            return None
        if not chunk:
            return None
        data += chunk
    return data
def say(value):
    sys.stdout.buffer.write((json.dumps(value, ensure_ascii=False) + "\n").encode("utf-8"))
s = connect()
for step in steps:
    if step == "reconnect":
        s.close()
        s = connect()
        continue
    if isinstance(step, str) and step.startswith("raw:"):
        s.sendall(bytes.fromhex(step[4:]))
        say({"closed": read_exact(s, 1) is None})
        continue
    body = json.dumps(step, ensure_ascii=False).encode("utf-8")
    s.sendall(struct.pack(">I", len(body)) + body)
    head = read_exact(s, 4)
    if head is None:
        say({"closed": True})
        continue
    say(json.loads(read_exact(s, struct.unpack(">I", head)[0]).decode("utf-8")))
)";

// The program as it starts, on a copy of the sample, with its main text
// active and the caret at its start.
class MacroConversation : public testing::Test {
protected:
    // Start is declared before Form and so is already built when Form binds to its window. ASSERT
    // macros cannot be used in a constructor, so a sample that does not open, or a window of
    // another type, leaves Text null for the test to check.
    MacroConversation() : Form(Start.Form())
    {
        D = Dateien().Get(CopySample(QStringLiteral("Sample.qrx")), true, nullptr);
        Text = D != nullptr ? dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd) : nullptr;
        if (Text != nullptr) {
            Form.ActivateMDIChild(Text);
            Text->SetCaretMark(Text->PosFirst(), -1);
        }
    }
    QString CopySample(const QString& name)
    {
        const QString copy = Start.Context().TempFolder() + u'/' + name;
        QFile::copy(SamplePath(), copy);
        // QFile::copy carries over the permissions of its source, so a read-only sample would
        // otherwise give a read-only copy.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    // The replies of a Python client run through the steps, while the
    // program serves.
    std::vector<QJsonObject> Converse(const QJsonArray& steps)
    {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(MacroServerTestClient),
                                                 InstanceChannel::SocketPath()});
        python.write(QJsonDocument(steps).toJson(QJsonDocument::Compact));
        // The client reads its input to the end before it connects, so with this channel left open
        // it would wait and run no step.
        python.closeWriteChannel();
        // qWaitFor keeps the event loop turning, which lets the program in this same process
        // answer; a blocking wait would stall that loop. The client's socket calls time out after
        // 30 seconds, so a single unanswered step fails with the client's own error text before
        // the 60 seconds here run out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return python.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        std::vector<QJsonObject> replies;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                replies.push_back(QJsonDocument::fromJson(line).object());
        return replies;
    }

    TWindowedStart Start;
    TMainForm& Form;
    TDatei* D = nullptr;
    TDChild* Text = nullptr;
};

const QJsonObject MacroServerTestOk{{"ok", true}};

// Hex carries zero bytes and bytes that are not valid UTF-8 through the JSON steps unchanged: 01
// 00 00 01 becomes "raw:01000001".
QString MacroServerTestRaw(const QByteArray& bytes)
{
    return QStringLiteral("raw:") + QString::fromLatin1(bytes.toHex());
}

}  // namespace

// Execute types Greek text into the active document window and selects it
// back (Ctrl+Shift+Left); poke "2" reads the selection; a conversation must
// be opened with the right names first.
TEST_F(MacroConversation, PythonClientTypesAndReadsTheSelection)
{
    ASSERT_NE(Text, nullptr);
    const QString greek = QStringLiteral("\u03A9\u03BC\u03AD\u03B3\u03B1");
    const QJsonObject typeGreek{{"kind", "execute"}, {"lines", QJsonArray{"1026,0,0,W," + greek, "256,37,0,K,SC"}}};
    // The same execute is sent three times: before any opening, after a refused one and after an
    // accepted one. The third alone may type, which the count of the Greek word at the end
    // confirms.
    const std::vector<QJsonObject> replies = Converse({
        typeGreek,
        QJsonObject{{"kind", "conversation"}, {"service", "QRX"}, {"topic", "Other"}},
        typeGreek,
        MacroServerTestOpening,
        typeGreek,
        MacroServerTestPoke("2"),
        MacroServerTestRequest,
    });
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[0].value("error").toString(), "no conversation");
    EXPECT_EQ(replies[1].value("error").toString(), "unknown conversation");
    EXPECT_EQ(replies[2].value("error").toString(), "no conversation") << "a refused opening leaves none";
    EXPECT_EQ(replies[3], MacroServerTestOk);
    EXPECT_EQ(replies[4], MacroServerTestOk);
    EXPECT_EQ(replies[6], QJsonObject({{"ok", true}, {"text", greek}}));
    const QString mainText = QString::fromUtf8(D->Format->TxtFile->GetAnsiString(0, D->Format->TxtFile->PosLast()));
    EXPECT_EQ(mainText.count(greek), 1) << "typed once";
}

// A peer that breaks the framing or sends an oversized frame loses its
// connection; the program goes on serving conversations and hand-offs.
TEST_F(MacroConversation, BadFramesCloseOnlyTheirConnection)
{
    const QString handed = CopySample(QStringLiteral("Handed.qrx"));
    // The first raw frame announces 3 bytes and sends "[1]", valid JSON but an array. Its size of
    // 7 is passed explicitly because the leading zero byte would end a C string. The second is a
    // header alone, announcing 16,777,217 bytes, so the connection has to close on the length
    // without waiting for a body.
    const std::vector<QJsonObject> replies = Converse({
        MacroServerTestOpening,
        MacroServerTestRaw(QByteArray("\x00\x00\x00\x03[1]", 7)),
        "reconnect",
        MacroServerTestRaw(QByteArray("\x01\x00\x00\x01", 4)),
        "reconnect",
        MacroServerTestOpening,
        MacroServerTestPoke("7"),
        MacroServerTestRequest,
        QJsonObject{{"kind", "handoff"}, {"wParam", 0}, {"text", handed}},
    });
    // Nine steps give seven replies, as "reconnect" prints nothing; the indexes below count
    // replies, not steps.
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[1], QJsonObject({{"closed", true}})) << "not a JSON object";
    EXPECT_EQ(replies[2], QJsonObject({{"closed", true}})) << "beyond the frame limit";
    EXPECT_EQ(replies[5], QJsonObject({{"ok", true}, {"text", "7"}}));
    EXPECT_EQ(replies[6], MacroServerTestOk);
    // An ok alone would not show that the file was opened, so the document is looked up by its
    // path.
    EXPECT_NE(Dateien().DateiFromPath(handed), nullptr);
}
