// Batch switches through the built program, offscreen: what each writes,
// its exit status and what it tells on stderr. The update check is off and
// the runs keep to their own folders, runtime folder and no session bus.
#include "core/files/TQRXIniFile.h"
#include "support/TPrivateCups.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Adjacent string literals are joined at compile time, so the build must define both macros as
// quoted strings; a plain path would not compile.
const QString BatchRunProgram = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
const QString BatchRunSample = QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx");

// Outcome of one finished run. The exit code is the program's own after a normal end, -1 when the
// wait failed and -2 after a crash, so neither of the last two can pass for the 0 or 1 the tests
// expect.
struct TBatchRun {
    int exitCode;
    QString err;
};

// Gives 0 when pdfinfo does not finish within ten seconds, prints no page count or prints one that
// is no number. A PDF that is still being written therefore counts as not ready, and the caller
// can simply ask again.
int32_t BatchRunPdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(10000))
        return 0;
    // "Pages:" has six characters, so a line "Pages:   3" is cut to "   3", trimmed to "3" and
    // returned as 3.
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

}  // namespace

class BatchRun : public testing::Test {
protected:
    // A skip here leaves the rest of the setup undone, and googletest then does not run the test
    // body, so no test meets an empty FFolder.
    void SetUp() override
    {
        if (!QFileInfo::exists(BatchRunProgram))
            GTEST_SKIP() << "the program is not built";
        FFolder = FTest.TempFolder();
        // Both settings must be stored before the first run starts, because the child process
        // reads them from the same store.
        Settings().WriteInteger("Preferences", "UpdateFrequency", -1);
        Settings().WriteBool("Preferences", "ShowSplashScreen", false);
        ASSERT_TRUE(QFile::copy(BatchRunSample, Path("doc.qrx")));
        // QFile::copy takes over the permissions of the source. In a read-only source tree the
        // copy would be read-only too, so the owner's right to write is set explicitly.
        QFile::setPermissions(Path("doc.qrx"), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QDir(FFolder).mkpath("out"));
        ASSERT_TRUE(QDir(FFolder).mkpath("run"));
        // A runtime folder must belong to its user alone. Qt complains on stderr about wider
        // permissions, and stderr is what these tests examine.
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Path(const QString& name) const { return FFolder + u'/' + name; }

    // Returns at once, without waiting for the program to come up. The caller owns the process
    // object and has to wait for it or kill it before it goes out of scope.
    void Start(QProcess& process, const QStringList& arguments)
    {
        // Starts from the real environment and replaces single entries, so that the search path
        // and library settings the program needs stay in force.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_RUNTIME_DIR", Path("run"));
        environment.insert("XDG_STATE_HOME", Path("state"));
        environment.insert("TMPDIR", FFolder);
        // Without this variable a D-Bus client may still look for a socket in the runtime folder;
        // as that is the private one set above, the desktop's bus is not found there either.
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        // QProcess hands the environment over when it starts the program, so this has to come
        // before start().
        process.setProcessEnvironment(environment);
        process.start(BatchRunProgram, arguments);
    }
    // Runs the program to its end and collects its status and stderr. It blocks for at most two
    // minutes, so a run that waits on a dialog shows up as a failure instead of hanging the suite.
    TBatchRun Run(const QStringList& arguments)
    {
        QProcess process;
        Start(process, arguments);
        // The wait also fails when the program could not be started, so -1 stands for that case
        // too.
        if (!process.waitForFinished(120000)) {
            process.kill();
            // Waits for the killed process to be gone; otherwise the QProcess would be destroyed
            // while its program is still running.
            process.waitForFinished();
            return {-1, "did not end"};
        }
        // An exit code means something only after a normal end, so the exit status is looked at
        // first.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    TTestContext FTest;  // its settings store is the runs' store
    // Empty until SetUp has asked FTest for its folder. Path() builds on it, so it must not be
    // used earlier.
    QString FFolder;
};

TEST_F(BatchRun, ExportsWriteTheirFilesAndFailuresEndNonZero)
{
    // A lower case letter with a folder as target: the file name is made from the document's, so
    // doc.qrx becomes doc.htm in that folder.
    const TBatchRun html = Run({"-h", Path("doc.qrx"), Path("out")});
    EXPECT_EQ(html.exitCode, 0) << html.err.toStdString();
    // The size of a file that does not exist is 0, so this covers a missing file as well as an
    // empty one.
    EXPECT_GT(QFileInfo(Path("out/doc.htm")).size(), 0);

    const TBatchRun tei = Run({"-X", Path("doc.qrx"), Path("out/f.xml")});
    EXPECT_EQ(tei.exitCode, 0) << tei.err.toStdString();
    ASSERT_TRUE(QFile::exists(Path("out/f.xml")));
    // The judgement from outside is optional: where xmllint is installed, it must be able to parse
    // the file, else the check is left out.
    if (!QStandardPaths::findExecutable("xmllint").isEmpty())
        EXPECT_EQ(QProcess::execute("xmllint", {"--noout", Path("out/f.xml")}), 0);
    // Taken after the two good exports and compared again at the end. The failing runs and the
    // unknown switch between must neither add a file to the folder nor remove one.
    const QStringList written = QDir(Path("out")).entryList(QDir::Files);

    // Each entry must end with status 1 and have its words somewhere in stderr. Only a fragment is
    // compared, so the rest of a message may change freely.
    struct {
        const char* name;
        QStringList arguments;
        const char* told;
    } failures[] = {
        {"a missing folder", {"-T", Path("doc.qrx"), Path("gone/f.xml")}, "does not exist"},
        {"a missing document", {"-H", Path("none.qrx"), Path("out")}, "could not be opened"},
        {"no operand", {"-H"}, "missing"},
        {"no name after -S", {"-O", Path("doc.qrx"), "-S"}, "missing"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        const TBatchRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.told))) << run.err.toStdString();
    }
    // The export must refuse the missing folder, not create it on the way to failing.
    EXPECT_FALSE(QDir(Path("gone")).exists());

    // An unknown letter is no error: the run ends with 0 and leaves the output folder as it was,
    // although a document was named.
    const TBatchRun unknown = Run({"-Z", Path("doc.qrx")});
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err.toStdString();
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), written);
}

// The parameters an update kept run at the next start without any, once.
TEST_F(BatchRun, StoredRestartParametersRunOnceAndGo)
{
    // The name holds a blank and quotes, the characters that the quoting of the stored parameters
    // has to carry through.
    ASSERT_TRUE(QFile::copy(Path("doc.qrx"), Path("a \"b\".qrx")));
    // Each parameter stands in quotes and a quote inside is doubled, so the name a "b".qrx is
    // stored as a ""b"".qrx. The two paths are put in by a single arg() call, so a percent sign in
    // the first cannot be taken for a place marker.
    Settings().WriteString("Update", "Params",
                           QStringLiteral("\"-X\" \"%1\" \"%2\"").arg(Path("a \"\"b\"\".qrx"), Path("out/f.xml")));
    const TBatchRun run = Run({});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(Path("out/f.xml")));
    // Opened after the run has ended, straight from the file below the run's configuration folder.
    // The default "<gone>" comes back when the entry is missing, which is what keeps the export
    // from being repeated at the next start.
    TQRXIniFile store(Path("config/Lectiora/settings.sqlite"), TSettingsAccess::ReadOnly);
    EXPECT_EQ(store.ReadString("Update", "Params", "<gone>"), "<gone>");
}

// -O stays open with the document once the format is taken over and the
// copy saved.
TEST_F(BatchRun, OpenSwitchSavesAndStaysOpen)
{
    // Run() cannot be used here, as it waits for an end that this form of the command line must
    // not reach.
    QProcess process;
    Start(process, {"-O", Path("doc.qrx"), "-F", Path("doc.qrx"), "-S", Path("new.qrx")});
    const QDeadlineTimer deadline(120000);
    ASSERT_TRUE(process.waitForStarted(30000));
    // Ends when the copy appears, the time is up or the program has gone. The short wait serves as
    // the pause between two looks, and it also lets QProcess notice an end, since no event loop
    // runs here to update state().
    while (!QFile::exists(Path("new.qrx")) && !deadline.hasExpired() && process.state() == QProcess::Running)
        process.waitForFinished(100);
    EXPECT_TRUE(QFile::exists(Path("new.qrx"))) << process.readAllStandardError().toStdString();
    // A program that closed itself after saving gets a second to do so. The wait is expected to
    // fail, which leaves the state at Running.
    process.waitForFinished(1000);
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
    // A second process opens the saved copy after the first one is gone, so the file is judged by
    // itself and not by what the writer still held in memory.
    QProcess check;
    check.start(BatchRunProgram, {"--check", Path("new.qrx")});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

// Each document goes to the default printer, here the PDF printer's queue
// of a private cupsd, with the print dialog's defaults; the run then ends.
TEST_F(BatchRun, PrintSwitchPrintsEachDocumentAndEnds)
{
    // The PDFs are judged by their page count, so without pdfinfo nothing could be told about
    // them.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    TPrivateCups cups;
    // An empty answer means that cupsd is up; anything else is the reason it is not, and becomes
    // the text of the skip.
    const QString why = cups.Start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The command line names no printer, so the queue has to be the default one for the run to
    // find it.
    ASSERT_TRUE(cups.MakeQueueTheDefault());
    ASSERT_TRUE(QFile::copy(Path("doc.qrx"), Path("a b.qrx")));
    // The PDF folder is not the test's own and may hold older files, so those are noted and left
    // out of the count and the removal.
    const QStringList before = QDir(TPrivateCups::PdfFolder()).entryList({"*.pdf"}, QDir::Files);
    const TBatchRun run = Run({"/P", Path("doc.qrx"), Path("a b.qrx")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList made;
    // The end of the program does not mean that the queue is done: the jobs are printed by cupsd
    // in its own time, so the files are polled for up to a minute.
    EXPECT_TRUE(WaitForCondition(
        [&] {
            // The list is built anew at each look, so a PDF found twice is not counted twice.
            made.clear();
            for (const QString& name : QDir(TPrivateCups::PdfFolder()).entryList({"*.pdf"}, QDir::Files))
                if (!before.contains(name) && BatchRunPdfPages(TPrivateCups::PdfFolder() + u'/' + name) > 0)
                    made << name;
            return made.size() >= 2;
        },
        60000))
        << "PDF files: " << made.join(", ").toStdString();
    for (const QString& name : made)
        QFile::remove(TPrivateCups::PdfFolder() + u'/' + name);
}

// A batch run waits on no dialog: a VRNA project is read with the choice
// the dialog offers first, which stderr names, and footnotes the RTF
// preferences leave out are counted there, as the status line would.
TEST_F(BatchRun, ImportsAnswerTheirChoicesAndTellWhatWasLeftOut)
{
    // The project file and the two files of its text go into one folder under their own names.
    for (const char* name : {"VRNA.CFG", "TXT1.EDT", "TXT1.SIG"})
        ASSERT_TRUE(QFile::copy(TestData(QStringLiteral("vrna/") + QLatin1String(name)), Path(QLatin1String(name))));
    const TBatchRun vrna = Run({"-T", Path("VRNA.CFG"), Path("out/vrna.xml")});
    EXPECT_EQ(vrna.exitCode, 0) << vrna.err.toStdString();
    EXPECT_TRUE(vrna.err.contains(QLatin1String("text 1"))) << vrna.err.toStdString();
    const QByteArray tei = ReadAll(Path("out/vrna.xml"));
    // The phrases stand for the text and its markup; a missing one prints the whole export, which
    // shows what was read instead.
    for (const char* expected : {"Troiae qui primus ab", "memorem Iunonis ob iram", "canto", "venerat"})
        EXPECT_TRUE(tei.contains(expected)) << expected << "\n" << tei.constData();

    // Two notes, each a superscript mark followed by a footnote group, hence "2 footnotes" below.
    // The word gamma stands after the second note, so finding it shows that reading went on past
    // both.
    WriteAll(Path("notes.rtf"), "{\\rtf1\\ansi Alpha{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note one.} "
                                "beta{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note two.} gamma.\\par}");
    const TBatchRun rtf = Run({"-T", Path("notes.rtf"), Path("out/rtf.xml")});
    EXPECT_EQ(rtf.exitCode, 0) << rtf.err.toStdString();
    EXPECT_TRUE(ReadAll(Path("out/rtf.xml")).contains("gamma"));
    EXPECT_TRUE(rtf.err.contains(QLatin1String("2 footnotes were not imported"))) << rtf.err.toStdString();
}

// An imported edition with cross references is laid out page by page for
// the reference update; a batch run told each page ("Calculating Page N.
// Press <Esc> to abort...") and the update's hint for a click in the
// window. It tells what it did, once.
TEST_F(BatchRun, ImportsTellWhatTheyDidOnce)
{
    // Sixty paragraphs, each with an anchor and a reference to the anchor three before it:
    // paragraph 10 points to a7, while 0 to 3 all point to a0. No reference lacks its target.
    QByteArray body;
    for (int i = 0; i < 60; ++i)
        body += QStringLiteral("<p>Paragraphus %1 <anchor xml:id=\"a%1\"/>habet verba multa et varia, quae in libro "
                               "scripta sunt, ut legantur. Vide <ref target=\"#a%2\">supra</ref>.</p>\n")
                    .arg(i)
                    .arg(std::max(0, i - 3))
                    .toUtf8();
    WriteAll(Path("refs.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                               "<teiHeader><fileDesc><sourceDesc><p/></sourceDesc></fileDesc></teiHeader>\n<text><body>\n" +
                                   body + "</body></text></TEI>\n");
    struct {
        const char* name;
        QStringList arguments;
        QString told;
    } cases[] = {
        {"TEI", {"-T", Path("refs.xml"), Path("out/refs.xml")}, "lectiora: wrote the TEI file " + Path("out/refs.xml")},
        {"HTML", {"-H", Path("refs.xml"), Path("out/refs.htm")}, "lectiora: wrote the HTML file " + Path("out/refs.htm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBatchRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Lines without the program's prefix are left out, since Qt or the platform may write some
        // of their own.
        QStringList told;
        for (const QString& line : run.err.split(u'\n'))
            if (line.startsWith(QLatin1String("lectiora:")))
                told << line;
        // Comparing whole lists asks for exactly one such line with exactly this text; a repeated
        // or additional one fails.
        EXPECT_EQ(told, QStringList{c.told}) << run.err.toStdString();
        // Searched in all of stderr, because a page message need not carry the prefix that the
        // filter above looks for.
        EXPECT_FALSE(run.err.contains(QLatin1String("Calculating Page"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("Click here"))) << run.err.toStdString();
    }
}
