/*
 * Runs DownloadToString against a loopback server with canned responses and checks the returned
 * flag, the destination string, DownloadErrorText and the message boxes. The destination string
 * has two roles: when it is empty on entry the decoded body lands in it, when it holds a path the
 * body goes into that file and the path stays. Failures are provoked by error statuses, a refused
 * connection and a folder that does not exist.
 */
#include "editor/TFrmDownload.h"

#include "WidgetTestSupport.h"
#include "support/TLoopbackServer.h"
#include "support/TTestContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// expected bytes fails visibly.
QByteArray DownloadTestReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a function returning void; when it fires it leaves just this helper, not the
// calling test. The QFile destructor closes the file, so the bytes are written out before the
// caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The i / 251 term breaks the 256-byte period of i * 7. Bytes 1 MiB apart then differ by 81 or 82,
// so a block written twice or in the wrong place changes the contents.
QByteArray Binary(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace

TEST(DownloadToString, TextDecodedByTheResponsesCharacterSet)
{
    PrepareWidgetTests();
    TTestContext t;
    TLoopbackServer server;
    // The byte E9 is é in ISO-8859-1 but no complete character in UTF-8, so this case fails if the
    // charset is ignored. The response for /plain names no charset and is expected to be read as
    // UTF-8.
    server.FResponses["/latin1"] = {"200 OK", "text/plain; charset=ISO-8859-1", "Caes\xE9r"};
    server.FResponses["/utf8"] = {"200 OK", "text/plain; charset=utf-8", "\xCE\xB1\xCE\xB2"};
    server.FResponses["/plain"] = {"200 OK", "text/plain", "Caes\xC3\xA9r"};
    struct {
        const char* path;
        QString want;
    } cases[] = {
        {"/latin1", QStringLiteral("Caes\u00E9r")},
        {"/utf8", QStringLiteral("\u03B1\u03B2")},
        {"/plain", QStringLiteral("Caes\u00E9r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared inside the loop so that each request starts with an empty string; a leftover
        // text would be taken for a path.
        QString dest;
        EXPECT_TRUE(DownloadToString(nullptr, server.Url(c.path), dest));
        EXPECT_EQ(dest, c.want);
        EXPECT_EQ(DownloadErrorText(), "");
    }
    EXPECT_TRUE(t.UI().FBoxes.empty());
}

// Copied through the 1 MiB buffer in several blocks; the path stays.
TEST(DownloadToString, BodyIntoAFile)
{
    PrepareWidgetTests();
    TTestContext t;
    TLoopbackServer server;
    // 3145745 bytes: three full buffers and a rest of 17, so the last, partly filled block is
    // covered too.
    const QByteArray body = Binary(3 * 0x100000 + 17);
    server.FResponses["/table"] = {"200 OK", "application/octet-stream", body};
    const QString path = t.TempFolder() + QStringLiteral("/table.bin");
    WriteFile(path, "old");
    QString dest = path;
    EXPECT_TRUE(DownloadToString(nullptr, server.Url("/table"), dest));
    EXPECT_EQ(dest, path);
    EXPECT_TRUE(DownloadTestReadAll(path) == body);
    // The target is the sole file left in the folder, so no temporary file may remain beside it.
    EXPECT_EQ(QDir(t.TempFolder()).entryList(QDir::Files), QStringList{"table.bin"});
}

// Regression: any completed request counted as success, so an error page
// became the table or picture and replaced the file that was there.
TEST(DownloadToString, ErrorStatusIsAFailureAndLeavesTheFile)
{
    PrepareWidgetTests();
    TTestContext t;
    TLoopbackServer server;
    server.FResponses["/broken"] = {"500 Internal Server Error", "text/html", "<p>oops</p>"};
    struct {
        const char* path;
        const char* status;
    } cases[] = {{"/missing", "404"}, {"/broken", "500"}};
    // No response is registered for /missing; the test counts on the server answering 404 for such
    // a path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = t.TempFolder() + QStringLiteral("/picture.png");
        WriteFile(path, "old picture");
        QString dest = path;
        // The last two arguments choose whether the progress window is visible and whether a
        // failure is shown in a message box.
        EXPECT_FALSE(DownloadToString(nullptr, server.Url(c.path), dest, {}, true, false));
        EXPECT_EQ(DownloadTestReadAll(path), "old picture");
        EXPECT_EQ(QDir(t.TempFolder()).entryList(QDir::Files), QStringList{"picture.png"});
        EXPECT_TRUE(DownloadErrorText().contains(QLatin1String(c.status))) << DownloadErrorText().toStdString();
        // Second request with an empty destination: the body of the error page must not come back
        // as text either.
        QString text;
        EXPECT_FALSE(DownloadToString(nullptr, server.Url(c.path), text, {}, true, false));
        EXPECT_EQ(text, "");
    }
    EXPECT_TRUE(t.UI().FBoxes.empty());
}

TEST(DownloadToString, RefusedConnectionIsShownOnlyWithNotify)
{
    PrepareWidgetTests();
    TTestContext t;
    quint16 port = 0;
    {
        // Listening without a port number picks a free one. It has to be read while the server
        // listens; leaving the block closes the server, so that connections to the port are
        // refused.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        port = closed.serverPort();
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
    QString dest;
    EXPECT_FALSE(DownloadToString(nullptr, url, dest, {}, true, false));
    EXPECT_FALSE(DownloadErrorText().isEmpty());
    EXPECT_TRUE(t.UI().FBoxes.empty());
    // The same request with notification on: exactly one box, carrying the same text that
    // DownloadErrorText returns.
    EXPECT_FALSE(DownloadToString(nullptr, url, dest, {}, true, true));
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.UI().FBoxes[0].text, DownloadErrorText());
}

TEST(DownloadToString, InvisibleWindowStillBlocksUntilTheAnswer)
{
    PrepareWidgetTests();
    TTestContext t;
    TLoopbackServer server;
    server.FResponses["/late"] = {"200 OK", "text/plain", "at last", 150};
    double opacity = -1;
    QString caption;
    // The window exists only during the call, so its properties are read from inside the modal
    // loop. The start value -1 and the empty caption make the checks below fail if the callback
    // never runs.
    WhenModal([&](QWidget* w) {
        opacity = w->windowOpacity();
        caption = w->windowTitle();
    });
    QString dest;
    EXPECT_TRUE(DownloadToString(nullptr, server.Url("/late"), dest, "Fetching", false, false));
    EXPECT_EQ(server.FAnswered, 1);
    EXPECT_EQ(dest, "at last");
    // Invisible means fully transparent: the window is still opened modally and keeps its caption.
    EXPECT_EQ(opacity, 0.0);
    EXPECT_EQ(caption, "Fetching");
}

TEST(DownloadToString, MissingFolderIsAFailure)
{
    PrepareWidgetTests();
    TTestContext t;
    TLoopbackServer server;
    server.FResponses["/table"] = {"200 OK", "text/plain", "x"};
    // The server answers 200 here, so the failure can come only from the file that cannot be
    // created.
    QString dest = t.TempFolder() + QStringLiteral("/no/such/folder/t.txt");
    EXPECT_FALSE(DownloadToString(nullptr, server.Url("/table"), dest, {}, true, false));
    EXPECT_FALSE(DownloadErrorText().isEmpty());
}
