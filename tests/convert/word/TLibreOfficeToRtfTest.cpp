// Word documents through LibreOffice: the real program on documents it made
// itself, a missing program, a damaged file, and a stand-in that never ends.
#include "convert/word/TLibreOfficeToRtf.h"

#include "core/TPreferences.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"
#include "support/TEnvironmentOverride.h"
#include "support/TestSupport.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// The Word fixtures were made by LibreOffice from word/notes.fodt
// ("soffice --headless --convert-to docx" and "doc"): made once, they spare
// every run two starts of LibreOffice.
QString WordFixture(const QString& format)
{
    return TestData(QStringLiteral("word/notes.") + format);
}

// Reads the state letter that the kernel puts after the program name in /proc. A missing file
// means the process is gone, and state Z counts as ended too: a zombie has exited and only waits
// to be reaped.
bool WordProcessRunning(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain blanks or brackets, so the
    // last ')' is the one to look for. In "123 (sleep) S 1" it is at 10, and the letter is at 10 +
    // 2 = 12.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

QStringList WordWorkFolders()
{
    // Whatever carries the prefix counts, whoever made it, so a folder left behind by an earlier
    // conversion also fails the tests that expect an empty list.
    return QDir(GetTempFolder()).entryList({QStringLiteral("QRXWord-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(TLibreOfficeToRtf, WordDocumentsImportWithTheirFootnotes)
{
    TDocumentTest t;
    UseProgramConverters();
    Preferences().RTFFootnotes = 1;
    for (const QString format : {QStringLiteral("docx"), QStringLiteral("doc")}) {
        SCOPED_TRACE(format.toStdString());
        if (!HasTool(QStringLiteral("soffice")))
            GTEST_SKIP() << "LibreOffice is not installed";
        const QString file = WordFixture(format);
        TDatei* D = Dateien().Import(file, false);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        // Runs of white space become single blanks, so line breaks in the converted text cannot
        // hide the sentences searched for.
        const QString text = MainPlainText(*D).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Gallia est omnis divisa"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Hi omnes lingua differunt."))) << text.toStdString();
        const QByteArray notes = PartContent(*D->Format->AppNotFromNr('N', 1, false));
        EXPECT_EQ(notes.count("{W"), 2) << notes.constData();
        EXPECT_TRUE(notes.contains("diuisa B")) << notes.constData();
        EXPECT_TRUE(notes.contains("Three parts.")) << notes.constData();
        // Closed before the next format is imported, so that each pass looks at its own document.
        D->CloseWithoutSaving();
    }
    EXPECT_TRUE(WordWorkFolders().isEmpty());
}

TEST(TLibreOfficeToRtf, WithoutLibreOfficeTheImportSaysSo)
{
    TDocumentTest t;
    UseProgramConverters();
    const QTemporaryDir emptyPath;
    // PATH names a single empty folder, so a search for soffice finds nothing even where
    // LibreOffice is installed.
    const TEnvironmentOverride path("PATH", emptyPath.path().toLocal8Bit());
    const QString file = t.Write(QStringLiteral("letter.doc"), QByteArray("\xD0\xCF\x11\xE0", 4));
    EXPECT_THROW(Dateien().Import(file, false), ESilentAbort);
    EXPECT_TRUE(t.Boxes().contains(LoadStr(662))) << t.Boxes().toStdString();
    EXPECT_EQ(Dateien().Count(), 0);
}

TEST(TLibreOfficeToRtf, DamagedDocumentGivesAMessageAndNoDocument)
{
    if (!HasTool(QStringLiteral("soffice")))
        GTEST_SKIP() << "LibreOffice is not installed";
    TDocumentTest t;
    UseProgramConverters();
    // Begins like a ZIP archive, as a .docx does, but goes on with 200 filler bytes that hold no
    // archive.
    const QString file = t.Write(QStringLiteral("broken.docx"), QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f'));
    EXPECT_THROW(Dateien().Import(file, false), ESilentAbort);
    // Only the text before the first '%' is compared, because the placeholder is filled in by the
    // time the box is shown.
    EXPECT_TRUE(t.Boxes().contains(LoadStr(668).section(u'%', 0, 0))) << t.Boxes().toStdString();
    EXPECT_EQ(Dateien().Count(), 0);
    EXPECT_TRUE(WordWorkFolders().isEmpty());
}

// A stand-in that starts a child and never ends: both go at the timeout,
// and the private folder with them.
TEST(TLibreOfficeToRtf, TimeoutEndsTheProgramAndItsChildren)
{
    TDocumentTest t;
    const QString childPid = t.Docs() + QStringLiteral("/child.pid");
    // The shell puts sleep in the background, writes its process id ($!) to a file and waits. The
    // test can thus follow the child after the shell itself has gone.
    const QString fake = t.Write(QStringLiteral("soffice"), "#!/bin/sh\nsleep 600 &\necho $! > '" +
                                                                 childPid.toLocal8Bit() + "'\nwait\n");
    // Without the execute right the script could not be started, and Convert would fail for
    // another reason than the timeout.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TLibreOfficeToRtf converter(fake, 300);
    EXPECT_TRUE(converter.Convert(t.Write(QStringLiteral("a.docx"), "x")).isEmpty());
    EXPECT_TRUE(converter.Failure().contains(QStringLiteral("did not finish"))) << converter.Failure().toStdString();
    const pid_t child = pid_t(ReadAll(childPid).trimmed().toInt());
    // An empty or unreadable pid file gives 0. The checks below would then find no such process
    // and pass without having tested anything.
    ASSERT_GT(child, 0);
    // The killed child dies asynchronously: it may still be listed for a
    // moment after the converter has returned.
    const QDeadlineTimer deadline(10000);
    // Looks every 20 ms for at most 10 seconds, so a child that survives fails the test instead of
    // hanging it.
    while (WordProcessRunning(child) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(WordProcessRunning(child));
    EXPECT_TRUE(WordWorkFolders().isEmpty());
}

// LibreOffice turns an empty .docx into an RTF document without text; that
// opened as an empty document. A stand-in does what it does.
TEST(TLibreOfficeToRtf, EmptyWordFileIsNoDocument)
{
    TDocumentTest t;
    UseProgramConverters();
    const QTemporaryDir bin;
    const QString fake = bin.path() + QStringLiteral("/soffice");
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first loop leaves the last argument, the input file, in $last; the second picks the
    // value after --outdir. For empty.docx the script then writes empty.rtf into that folder, with
    // a font table and one paragraph but no text.
    script.write("#!/bin/sh\nfor a; do last=$a; prev=$out; out=$a; done\n"
                 "while [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && dir=$2; shift; done\n"
                 "name=$(basename \"$last\"); printf '{\\\\rtf1\\\\ansi{\\\\fonttbl{\\\\f0 Arial;}}\\\\par}' > \"$dir/${name%.*}.rtf\"\n");
    script.close();
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const TEnvironmentOverride path("PATH", (bin.path() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    for (const QString name : {QStringLiteral("empty.docx"), QStringLiteral("empty.doc")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(Dateien().Import(t.Write(name, QByteArray()), false), ESilentAbort);
        EXPECT_TRUE(t.Boxes().contains(LoadStr(688))) << t.Boxes().toStdString();
        EXPECT_EQ(Dateien().Count(), 0);
    }
}
