/*
 * Drives xclip as a child process while this process goes on answering X events, and starts the
 * test binary again inside a virtual X server. The helper run counts as passed on exit code 0
 * together with gtest's report of one passed test, whereas a plain xclip call hands back whatever
 * was printed.
 */
#include "support/XclipRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QByteArray Xclip(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(u"xclip"_qs, args);
    if (!input.isNull())
        process.write(input);
    // Closing the write channel gives xclip its end of input; while the pipe stayed open, a
    // reading xclip would go on waiting.
    process.closeWriteChannel();
    QElapsedTimer timer;
    timer.start();
    // Blocking here would deadlock when xclip asks for a selection that this process owns. After
    // 10 seconds the loop gives up and the output so far is returned.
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

QString XclipRunMissing()
{
    if (QStandardPaths::findExecutable(u"xvfb-run"_qs).isEmpty() || QStandardPaths::findExecutable(u"xclip"_qs).isEmpty())
        return u"xvfb-run or xclip is not installed"_qs;
    return QString();
}

bool RunHelperUnderXvfb(const char* helperVariable, const QString& filter, QByteArray& output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(helperVariable), u"1"_qs);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    // The X libraries keep memory to the end of the process.
    environment.insert(u"ASAN_OPTIONS"_qs, u"detect_leaks=0"_qs);
    // The helper is one test, not a share of the caller's.
    for (const char* sharding : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(sharding));
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    const QString self = QFileInfo(u"/proc/self/exe"_qs).symLinkTarget();
    helper.start(u"xvfb-run"_qs, {u"-a"_qs, self, u"--gtest_filter="_qs + filter});
    const bool finished = helper.waitForFinished(120000);
    output = helper.readAll();
    // A filter that matches nothing also exits with 0, so the count is what proves that the helper
    // test ran.
    return finished && helper.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
}
