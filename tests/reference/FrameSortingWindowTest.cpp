// The sorting options frame in a window of its own under a virtual X
// server: xdotool chooses the mechanisms and answers the install question,
// the window's own process takes screenshots of the screen on request.

#include "reference/TFrameSorting.h"

#include "editor/popups/TQtInteraction.h"
#include "platform/TAppContext.h"
#include "support/KeptApplication.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tells the two tests below apart: when it is set, this process is the one that shows the window
// and the value is the folder shared with the test; when it is empty, the process is the one that
// drives it.
const char* const FolderVariable = "LECTIORA_FRAME_WINDOW_FOLDER";
const QString WindowTitle = QStringLiteral("Sorting Options Window");

bool WaitUntil(const std::function<bool()>& condition, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        // Looked at only after the condition has failed, so the condition is tried at least once.
        // The wait blocks this thread without running Qt events, so it suits conditions that
        // another process fulfils.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The window's side, run by the test below in its own process: the frame
// over a data folder in the given folder; a file "shoot-NAME" asks for a
// screenshot NAME.png; closing writes what the controls show.
TEST(FrameSortingWindow, ShownUnderAVirtualDisplay)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs inside FrameSortingWindow.ChoosesTheMechanismsUnderXvfb";
    KeepApplication();
    TTestContext test;
    test.Context().SetDataFolder(folder);
    test.Context().SetUI(std::make_unique<TQtInteraction>());
    QDialog window;
    window.setWindowTitle(WindowTitle);
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new TFrameSorting(&window);
    layout->addWidget(frame);
    frame->Init(nullptr);
    // The table offered for installing is the small one that the driving test has written into the
    // folder.
    frame->SetDefaultTableSource(folder + QStringLiteral("/allkeys.txt"));
    QTimer shots;
    QObject::connect(&shots, &QTimer::timeout, [&] {
        for (const QString& request : QDir(folder).entryList({QStringLiteral("shoot-*")}, QDir::Files)) {
            // The request is removed before the picture is taken, so that the next tick of the
            // timer does not answer it again.
            QFile::remove(folder + u'/' + request);
            // Cuts off "shoot-": the request "shoot-qrx-unicode" gives qrx-unicode.png.
            const QString name = request.mid(6);
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u'/' + name + QStringLiteral(".png"));
        }
    });
    shots.start(100);
    window.resize(420, 260);
    // Runs the event loop in which the timer answers requests, and returns when the window is
    // closed.
    window.exec();
    // The window is already hidden at this point, so isVisible() would be false for every control.
    // isVisibleTo tells whether a control would show if the window did.
    WriteAll(folder + QStringLiteral("/state"),
             QStringLiteral("mechanism %1, file %2, language list %3, file list %4")
                 .arg(frame->BSortingType->currentText(), frame->CBCollFile->currentText(),
                      frame->CBCollLang->isVisibleTo(&window) ? u"shown"_qs : u"hidden"_qs,
                      frame->CBCollFile->isVisibleTo(&window) ? u"shown"_qs : u"hidden"_qs)
                 .toUtf8());
}

class TDisplayRun {
public:
    explicit TDisplayRun(const QString& folder) : FFolder(folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform set for the test run, such as offscreen, would keep the window off the X
        // server.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // With the sharding variables inherited, the single test chosen by the filter could fall
        // to another shard, and the process would end without showing a window.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        environment.insert(QString::fromLatin1(FolderVariable), folder);
        FRun.setProcessEnvironment(environment);
        // xvfb-run sets DISPLAY and XAUTHORITY only for what it starts, so the script writes them
        // to files where Tool finds them. In "sh -c" the first argument after the script is $0,
        // here the test program, and the rest are "$@"; exec then puts the program in the shell's
        // place.
        const QString script = QStringLiteral("echo $XAUTHORITY > '%1/authority'; echo $DISPLAY > '%1/display'; "
                                              "exec \"$0\" \"$@\"")
                                   .arg(folder);
        FRun.start(QStringLiteral("xvfb-run"),
                   {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
                    QStringLiteral("sh"), QStringLiteral("-c"), script, QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=FrameSortingWindow.ShownUnderAVirtualDisplay")});
    }
    ~TDisplayRun()
    {
        // The window's process gets 20 seconds to end by itself, as it does after Escape, before
        // it is killed. The second wait collects a killed process before FRun is destroyed.
        if (!FRun.waitForFinished(20000))
            FRun.kill();
        FRun.waitForFinished(5000);
    }
    QString Tool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Read anew for each call: until the script has written the files both values are empty,
        // xdotool finds no display and the result is empty, so Window just tries again.
        environment.insert(QStringLiteral("DISPLAY"), Read(QStringLiteral("display")));
        environment.insert(QStringLiteral("XAUTHORITY"), Read(QStringLiteral("authority")));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(60000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    QString Window(const QString& name)
    {
        QString id;
        // The result of the wait is not passed on. After 60 seconds without a match the id is
        // still empty, which callers have to check.
        WaitUntil([&] {
            // The name is a regular expression and may match several windows; only the first id
            // printed is taken.
            id = Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name})
                     .section(u'\n', 0, 0);
            return !id.isEmpty();
        });
        return id;
    }
    void Key(const QString& window, const QString& key)
    {
        Tool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        Tool({QStringLiteral("key"), QStringLiteral("--window"), window, key});
    }
    // A screenshot of the whole screen, taken by the window's process.
    bool Shoot(const QString& name)
    {
        WriteAll(FFolder + QStringLiteral("/shoot-") + name, "");
        // Waits for content, as the file exists before anything is written to it. Each name can be
        // used once per folder, since an older picture would end the wait at once.
        return WaitUntil([&] { return QFileInfo(FFolder + u'/' + name + QStringLiteral(".png")).size() > 0; });
    }
    QString Read(const QString& name) const
    {
        QFile file(FFolder + u'/' + name);
        // A missing file reads as empty, which the waiting code takes as "not yet".
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

private:
    QString FFolder;
    QProcess FRun;
};

TEST(FrameSortingWindow, ChoosesTheMechanismsUnderXvfb)
{
    if (!qEnvironmentVariableIsEmpty(FolderVariable))
        GTEST_SKIP() << "the window's own process";
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    KeepApplication();
    TTestContext test;
    const QString folder = test.TempFolder();
    WriteAll(folder + QStringLiteral("/allkeys.txt"), "# a small table\n0061 ; [.1C47.0020.0002] # a\n");
    // Declared after the test context, so the window's process is ended before the context is torn
    // down.
    TDisplayRun run(folder);
    // The anchors make the title match as a whole.
    const QString window = run.Window(QStringLiteral("^") + WindowTitle + u'$');
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(run.Shoot(QStringLiteral("system-locale")));

    // Down on the mechanism box: "QRX Unicode", with an empty "Collate"
    // folder the install question; Return takes its default, Yes.
    run.Key(window, QStringLiteral("Down"));
    const QString question = run.Window(QStringLiteral("^Sorting Error$"));
    ASSERT_FALSE(question.isEmpty());
    run.Key(question, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(folder + QStringLiteral("/Collate/All Keys")); }));
    // The installed copy has lost its comments: the first line is left empty, the second is cut at
    // "#" and keeps the blank before it, and both end in CR LF.
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/Collate/All Keys")), "\r\n0061 ; [.1C47.0020.0002] \r\n");
    ASSERT_TRUE(run.Shoot(QStringLiteral("qrx-unicode")));

    run.Key(window, QStringLiteral("Escape"));
    // The state is written only after the window has closed, so its arrival also shows that Escape
    // was taken.
    ASSERT_TRUE(WaitUntil([&] { return !run.Read(QStringLiteral("state")).isEmpty(); }));
    EXPECT_EQ(run.Read(QStringLiteral("state")),
              QStringLiteral("mechanism QRX Unicode, file All Keys, language list hidden, file list shown"));
    // Kept beside the build for a look.
    for (const QString& name : {QStringLiteral("system-locale"), QStringLiteral("qrx-unicode")}) {
        const QString kept = QStringLiteral(TEST_BINARY_DIR "/frame-sorting-") + name + QStringLiteral(".png");
        // QFile::copy does not overwrite, so a picture from an earlier run has to go first.
        QFile::remove(kept);
        QFile::copy(folder + u'/' + name + QStringLiteral(".png"), kept);
    }
}

}  // namespace
