// The real clipboard: the test runs this program again under a virtual X
// server, where a helper test puts a block and reads it back with xclip.
#include "app/TQtClipboard.h"
#include "core/files/ClipboardBlocks.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const char HelperVariable[] = "LECTIORA_CLIPBOARD_HELPER";

// xclip reads the selection from this process, so events are served
// while it runs.
QByteArray Xclip(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(u"xclip"_qs, args);
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    return process.readAllStandardOutput();
}

QByteArray XclipOut(const QString& target)
{
    return Xclip({u"-selection"_qs, u"clipboard"_qs, u"-t"_qs, target, u"-o"_qs});
}

}  // namespace

// At exit the announced formats become data while the kept block is
// there; when they may not be rendered, they are no longer offered.
TEST(TQtClipboard, AnnouncedFormatsAtExit)
{
    for (const bool render : {true, false}) {
        SCOPED_TRACE(render ? "rendered" : "dropped");
        TTestContext test;
        test.UseClipboard();
        ClipboardState().Render = [](const QByteArray&, const QString& format) {
            return format == PlainTextFormat ? QByteArray("plain") : QByteArray();
        };
        PutClipboardBlock(MakeClipboardBlock("x", ""), false, false, false, 0, 0);
        TQRXMimeData data;
        data.setData(QRXTextFormat, "given");
        data.Announce(PlainTextFormat);
        if (render)
            data.RenderAnnounced();
        else
            data.DropAnnounced();
        ClipboardState().Release();  // nothing can be rendered later
        EXPECT_EQ(data.data(QRXTextFormat), "given");
        EXPECT_EQ(data.hasFormat(PlainTextFormat), render);
        EXPECT_EQ(data.data(PlainTextFormat), render ? "plain" : "");
    }
}

TEST(TQtClipboard, HelperUnderX)
{
    if (qgetenv(HelperVariable) != "1")
        GTEST_SKIP() << "runs inside RealClipboardUnderXvfb";
    int argc = 1;
    char name[] = "clipboard-helper";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    TTestContext test;
    InstallQtClipboard();
    ASSERT_TRUE(PutClipboardBlock(MakeClipboardBlock("a{Fb+\\b\\F}c", ""), false, false, false, 1, 2));

    const QByteArray targets = XclipOut(u"TARGETS"_qs);
    EXPECT_TRUE(targets.contains("application/x-qrx-text")) << targets.constData();
    EXPECT_TRUE(targets.contains("text/plain")) << targets.constData();
    EXPECT_FALSE(targets.contains("text/rtf")) << "announced only once a writer renders it";
    EXPECT_EQ(XclipOut(u"application/x-qrx-text"_qs).left(3), "\xEF\xBB\xBF");
    EXPECT_EQ(XclipOut(u"text/plain"_qs), "abc");

    Xclip({u"-selection"_qs, u"clipboard"_qs, u"-i"_qs}, "another program's text");
    QElapsedTimer timer;
    timer.start();
    while (ClipboardState().Block && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(ClipboardState().Block) << "the kept block is released";
}

TEST(TQtClipboard, RealClipboardUnderXvfb)
{
    if (qgetenv(HelperVariable) == "1")
        GTEST_SKIP() << "the helper itself";
    if (QStandardPaths::findExecutable(u"xvfb-run"_qs).isEmpty() || QStandardPaths::findExecutable(u"xclip"_qs).isEmpty())
        GTEST_SKIP() << "xvfb-run or xclip is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(HelperVariable), u"1"_qs);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    // The X libraries keep memory to the end of the process.
    environment.insert(u"ASAN_OPTIONS"_qs, u"detect_leaks=0"_qs);
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    const QString self = QFileInfo(u"/proc/self/exe"_qs).symLinkTarget();
    helper.start(u"xvfb-run"_qs, {u"-a"_qs, self, u"--gtest_filter=TQtClipboard.HelperUnderX"_qs});
    ASSERT_TRUE(helper.waitForFinished(120000));
    const QByteArray output = helper.readAll();
    EXPECT_EQ(helper.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}
