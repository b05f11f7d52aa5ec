// The grammar of the command line over recorded document work: which
// documents are opened, exported, saved and printed, and which runs end
// the program with which status.
#include "app/batch/TBatchDocuments.h"
#include "app/batch/TCommandLine.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Logs each call as one line; a file "bad.qrx" or one that does not exist
// will not open, a target "fail.*" fails its export or save. The group of
// "master.qrx" holds "assoc.qrx" too.
class TRecordingBatchDocuments : public TBatchDocuments {
public:
    // Takes any name without looking for the file, which is why the plain-names case can log
    // none.qrx like the others.
    void OpenParam(const QString& path) override { Log << "param " + Name(path); }
    // Returns the document's position in Files as its number, or -1 for one that is refused. A
    // refused file takes no number: after "a b.qrx" as 0 and bad.qrx, doc.qrx becomes 1.
    int32_t OpenDocumentForBatch(const QString& fileName) override
    {
        if (!QFileInfo(fileName).isFile() || Name(fileName) == QLatin1String("bad.qrx")) {
            Log << "not opened " + Name(fileName);
            return -1;
        }
        Log << "open " + Name(fileName);
        Files << fileName;
        return int32_t(Files.size() - 1);
    }
    // The group starts with the document itself. For master.qrx, opened as 0, a second entry is
    // added to Files as 1. It gets no "open" line and its file need not exist, as nothing checks
    // for it.
    std::vector<TNamedDocument> OpenAssociated(int32_t document) override
    {
        Log << QStringLiteral("associated %1").arg(document);
        std::vector<TNamedDocument> group{{document, Files[document]}};
        if (Name(Files[document]) == QLatin1String("master.qrx")) {
            Files << QFileInfo(Files[document]).dir().filePath(QStringLiteral("assoc.qrx"));
            group.push_back({int32_t(Files.size() - 1), Files.last()});
        }
        return group;
    }
    // Logs first and then decides, so a failing export still shows in the log. Nothing is written
    // to disk.
    bool Export(int32_t document, char16_t kind, const QString& target) override
    {
        Log << QStringLiteral("export %1 %2 %3").arg(QChar(kind)).arg(document).arg(Name(target));
        return !Name(target).startsWith(QLatin1String("fail."));
    }
    bool ImportFormat(int32_t document, const QString& modelFile) override
    {
        Log << QStringLiteral("format %1 %2").arg(document).arg(Name(modelFile));
        return true;
    }
    bool SaveAs(int32_t document, const QString& fileName) override
    {
        Log << QStringLiteral("save %1 %2").arg(document).arg(Name(fileName));
        return !Name(fileName).startsWith(QLatin1String("fail."));
    }
    // Failure is an exception here, not a false result, because its message is the reason the
    // command line has to pass on.
    bool Print(int32_t document) override
    {
        Log << QStringLiteral("print %1").arg(document);
        if (Name(Files[document]).startsWith(QLatin1String("fail.")))
            throw EQrxError("No printer seems to be available.");
        return true;
    }
    // The entry stays in Files, so numbers are not used again and a later document gets the next
    // one.
    void CloseWithoutSaving(int32_t document) override { Log << QStringLiteral("close %1").arg(document); }

    // Drops the folder, so the expected logs do not depend on where the temporary folder lies.
    static QString Name(const QString& path) { return QFileInfo(path).fileName(); }
    QStringList Log;
    // The place in this list is the document number that the calls above receive, so entries are
    // only ever appended.
    QStringList Files;
};

}  // namespace

class CommandLineGrammar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // One byte is enough, since the recorder looks at the name and at whether the file exists,
        // never at the content.
        for (const char* name : {"doc.qrx", "master.qrx", "model.qrx", "a b.qrx", "bad.qrx", "-x"})
            WriteAll(Path(name), "x");
        QDir(FDir.path()).mkdir(QStringLiteral("out"));
    }
    QString Path(const char* name) const { return FDir.filePath(QLatin1String(name)); }

    QTemporaryDir FDir;
};

TEST_F(CommandLineGrammar, SwitchLetters)
{
    // A switch is a first argument of exactly two characters that starts with a dash or slash; its
    // letter is returned in upper case. Thus "-h" gives H, while "-ho" and "/tmp/a.qrx" are too
    // long and give 0, the sign for file names.
    struct {
        const char* name;
        QStringList list;
        char16_t letter;
    } cases[] = {
        {"dash, lower case", {"-h", "a"}, u'H'},
        {"slash", {"/P"}, u'P'},
        {"unknown letter", {"-z"}, u'Z'},
        {"a digit stays", {"-1"}, u'1'},
        {"three characters: a file", {"-ho", "a"}, 0},
        {"a path after the slash", {"/tmp/a.qrx"}, 0},
        {"switch not first", {"a.qrx", "-P"}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as numbers, so that a failure prints plain character codes.
        EXPECT_EQ(int(SwitchLetter(c.list)), int(c.letter));
    }
}

// Runs each form against a fresh recorder and compares the whole log, so a step too many, a
// missing one or a wrong order fails alike.
TEST_F(CommandLineGrammar, RunsEachForm)
{
    const QString out = Path("out");
    // In the options case "-S", "-S", two.qrx, the first -S takes the word after it as its name
    // and saves to "-S". That word is then looked at again as an option and saves to two.qrx,
    // which makes two saves out of three words.
    struct {
        const char* name;
        QStringList list;
        QStringList log;
        // One failure is enough for status 1, even if the run goes on: the print case skips
        // bad.qrx, still prints doc.qrx and ends with 1.
        int exitCode;
        // Plain names and a successful -O leave the program open, and so does -O with nothing
        // after it. Exports, prints and unknown letters close it, as does an -O whose document,
        // save or missing name fails.
        bool closes;
    } cases[] = {
        {"plain names", {Path("doc.qrx"), Path("none.qrx")}, {"param doc.qrx", "param none.qrx"}, 0, false},
        {"html into a folder: the whole group",
         {"-h", Path("master.qrx"), out},
         {"open master.qrx", "associated 0", "export H 0 master.htm", "export H 1 assoc.htm", "close 0"},
         0,
         true},
        {"tei of the first kind into a file", {"-T", Path("doc.qrx"), out + "/f.xml"},
         {"open doc.qrx", "export T 0 f.xml", "close 0"}, 0, true},
        {"tei into a missing folder: nothing written",
         {"-X", Path("doc.qrx"), Path("gone") + "/f.xml"},
         {"open doc.qrx", "close 0"},
         1,
         true},
        {"export that fails", {"-X", Path("doc.qrx"), out + "/fail.xml"},
         {"open doc.qrx", "export X 0 fail.xml", "close 0"}, 1, true},
        {"export of a document that does not open", {"-H", Path("bad.qrx"), out}, {"not opened bad.qrx"}, 1, true},
        {"export without its target", {"-H", Path("doc.qrx")}, {}, 1, true},
        {"export without anything", {"-H"}, {}, 1, true},
        {"open, format, save: stays open",
         {"-o", Path("doc.qrx"), "-F", Path("model.qrx"), "-S", Path("new.qrx")},
         {"open doc.qrx", "format 0 model.qrx", "save 0 new.qrx"},
         0,
         false},
        {"options repeat, in order; a value is looked at too",
         {"-O", Path("doc.qrx"), "-s", Path("one.qrx"), "-S", "-S", Path("two.qrx")},
         {"open doc.qrx", "save 0 one.qrx", "save 0 -S", "save 0 two.qrx"},
         0,
         false},
        {"save without its name", {"-O", Path("doc.qrx"), "-S"}, {"open doc.qrx"}, 1, true},
        {"save that fails", {"-O", Path("doc.qrx"), "-S", Path("fail.qrx")}, {"open doc.qrx", "save 0 fail.qrx"}, 1, true},
        {"open alone does nothing", {"-O"}, {}, 0, false},
        {"open of a missing document", {"-O", Path("none.qrx"), "-S", Path("new.qrx")}, {"not opened none.qrx"}, 1, true},
        {"print each, skipping one that does not open",
         {"/P", Path("a b.qrx"), Path("bad.qrx"), Path("doc.qrx")},
         {"open a b.qrx", "print 0", "close 0", "not opened bad.qrx", "open doc.qrx", "print 1", "close 1"},
         1,
         true},
        {"unknown letter does nothing", {"-Z", Path("doc.qrx")}, {}, 0, true},
        {"a file named like a switch is one", {"-x", Path("doc.qrx")}, {}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case starts the document numbers at 0 again, which the expected
        // logs rely on.
        TRecordingBatchDocuments documents;
        const TCommandLineOutcome outcome = TCommandLine(documents).Run(c.list);
        EXPECT_EQ(documents.Log, c.log);
        EXPECT_EQ(outcome.ExitCode, c.exitCode);
        EXPECT_EQ(outcome.ClosesProgram(), c.closes);
    }
}

// A batch print that could not print said only "not printed": the reason
// follows, and the run fails.
TEST_F(CommandLineGrammar, PrintThatCannotPrintSaysWhy)
{
    // The name makes the recorder's Print throw, but the file has to exist or the document would
    // already be refused at opening.
    WriteAll(Path("fail.qrx"), "x");
    TRecordingBatchDocuments documents;
    // Capturing must begin before the run and is ended by fetching the text, ahead of the checks,
    // so that stderr is back in place if one of them fails.
    testing::internal::CaptureStderr();
    const TCommandLineOutcome outcome = TCommandLine(documents).Run({"-P", Path("fail.qrx")});
    const std::string err = testing::internal::GetCapturedStderr();
    // Getting here at all shows that Run() caught the printer's exception and turned it into a
    // status.
    EXPECT_EQ(outcome.ExitCode, 1);
    // The line is made of the file name, the fixed words and the text of the exception, unchanged.
    EXPECT_NE(err.find("fail.qrx: not printed: No printer seems to be available."), std::string::npos) << err;
}
