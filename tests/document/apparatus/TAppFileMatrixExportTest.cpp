/*
 * Exports a document's apparatus as a PHYLIP matrix, with the chosen witnesses as rows and the
 * entries as columns, and compares the bytes written. A test usually builds a TMatrixDoc from
 * apparatus text, fills the dialog's fields through Choices and calls ExportPhylip with the paths
 * of the matrix and the weights file; the dialog tests go through M_ExportPhylip, which asks for
 * the paths itself. Fake shells, message boxes and file operations record what the export did
 * besides writing. Three tests at the end of their groups hand the files to outside readers and
 * skip when the tool is not installed.
 */
#include "tests/document/FakeVariantManager.h"
#include "tests/document/MatrixFixture.h"
#include "tests/support/BiopythonProbe.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Witnesses 1..4: x (1), y (2), the text (3, 4); an uncertain reading for
// 1, z (2), the text (3, 4); w (1), the text (2, 3, 4) under weight command
// Weight.
QByteArray ThreeEntries(const QByteArray& weight = "0")
{
    return MatrixEntry(2, "x 1 y 2") + MatrixEntry(4, "? 1 z 2") + "{Q\\vw:" + weight + "\\Q}" +
           MatrixEntry(6, "w 1");
}

// The bounds 0 and 99 leave out no entry of these tests, so a test that is about something else
// sees all its columns. The order of the witnesses given here becomes the order of the rows.
TChosenPhylipDlg Choices(std::vector<uint32_t> witnesses, int32_t labelAs = TExportPhylipDlg::laSigla,
                         int32_t weights = TExportPhylipDlg::weIgnore)
{
    TChosenPhylipDlg dlg;
    dlg.HMss = MatrixWitnesses(std::move(witnesses));
    dlg.RGLabelAs = labelAs;
    dlg.RGWeights = weights;
    dlg.SEMinStates = 0;
    dlg.SEMaxStates = 99;
    return dlg;
}

// Sorted by name and without subfolders, so the result can be compared with a fixed list.
QStringList MatrixExportFilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Whether a tool is on the path; tests that need it skip without it.
bool HasTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}


}  // namespace

TEST(TAppFileMatrixExport, MatrixOfAFixtureApparatus)
{
    TMatrixDoc doc(ThreeEntries());
    const QString file = doc.File("gen.txt");
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3, 4}), file, QString()));
    // States number the readings of an entry from 0, the text last: in the first entry x is 0, y
    // is 1 and the text is 2. The uncertain reading is written as ? but still uses up number 0, so
    // in the second entry z is 1 and the text 2. The two counts are set right in ten columns each,
    // and a name is filled up to ten bytes before its states.
    EXPECT_EQ(ReadAll(file), "         4         3\r\n"
                             "A         0?0\r\n"
                             "B         111\r\n"
                             "C         221\r\n"
                             "D         221\r\n");
    // With no program chosen to run, the finished matrix is opened through the shell.
    EXPECT_EQ(doc.Test().Test().Shell().FOpened, QStringList{file});
    EXPECT_EQ(MatrixExportFilesIn(doc.Test().Docs()), (QStringList{"edition.qrx", "gen.txt"}));
}

TEST(TAppFileMatrixExport, RowsFollowTheChosenWitnessesAndTheirLabels)
{
    TMatrixDoc doc(ThreeEntries());
    const QString file = doc.File("gen.txt");
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({3, 1}, TExportPhylipDlg::laNumbers), file, QString()));
    // Only readings with a chosen witness get a number. Witness 2 is left out, so y and z drop
    // out, and the text is state 1 in the first two entries instead of 2.
    EXPECT_EQ(ReadAll(file), "         2         3\r\n"
                             "3         111\r\n"
                             "1         0?0\r\n");

    TChosenPhylipDlg attributes = Choices({1}, TExportPhylipDlg::laNumbers);
    // The attribute adds its letter to the number, and the filling shrinks by one: "1a" and eight
    // blanks are ten bytes again.
    attributes.HMss[0].Attr = 4;  // "ac."
    ASSERT_TRUE(doc.App().ExportPhylip(attributes, file, QString()));
    EXPECT_TRUE(ReadAll(file).contains("\r\n1a        ")) << ReadAll(file).constData();
}

TEST(TAppFileMatrixExport, WeightsFromCommands)
{
    // With weInclude a column is written as often as its weight says: 0 drops the third entry and
    // leaves 2 columns, 3 writes it three times and makes 1 + 1 + 3 = 5. With weSeparate the
    // matrix keeps one column for each entry, and the weights file has one character for each:
    // after 9 the letters go on with A for 10, so the magnitude of -12 is C. With weIgnore even an
    // entry of weight 0 stays.
    struct {
        const char* name;
        QByteArray weight;
        int32_t weights;
        QByteArray matrix;
        QByteArray weightsLine;
    } cases[] = {
        {"0 leaves the entry out", "0", TExportPhylipDlg::weInclude,
         "         4         2\r\nA         0?\r\nB         11\r\nC         22\r\nD         22\r\n", ""},
        {"included weights repeat states", "3", TExportPhylipDlg::weInclude,
         "         4         5\r\nA         0?000\r\nB         11111\r\nC         22111\r\nD         22111\r\n", ""},
        {"the magnitude counts", "-12", TExportPhylipDlg::weSeparate,
         "         4         3\r\nA         0?0\r\nB         111\r\nC         221\r\nD         221\r\n", "11C"},
        {"ignored weights", "0", TExportPhylipDlg::weIgnore,
         "         4         3\r\nA         0?0\r\nB         111\r\nC         221\r\nD         221\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMatrixDoc doc(ThreeEntries(c.weight));
        const QString matrix = doc.File("gen.txt");
        const QString weights = doc.File("gen_W.txt");
        ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3, 4}, TExportPhylipDlg::laSigla, c.weights), matrix,
                                           weights));
        EXPECT_EQ(ReadAll(matrix), c.matrix);
        // The path is passed in every case, but the file may appear only when separate weights are
        // asked for.
        EXPECT_EQ(QFileInfo::exists(weights), c.weights == TExportPhylipDlg::weSeparate);
        if (c.weights == TExportPhylipDlg::weSeparate) {
            EXPECT_EQ(ReadAll(weights), c.weightsLine);
            // The order counts here: the weights file is opened first and the matrix after it.
            EXPECT_EQ(doc.Test().Test().Shell().FOpened, (QStringList{weights, matrix}));
        }
    }
}

TEST(TAppFileMatrixExport, MinimumAndMaximumStates)
{
    // States: 3, 2 (the uncertain reading has none), 2, and 0 for an entry
    // whose every present witness is uncertain.
    const QByteArray apparatus = ThreeEntries("1") + MatrixEntry(8, "? 1 2 3 4");
    // Both bounds are inclusive. From 0 all four entries stay, from 1 the last one goes, 3..3
    // keeps the first entry alone and 2..2 the second and third, which leaves row A with "?0".
    struct {
        int32_t min, max;
        QByteArray rowA;
    } cases[] = {
        {0, 99, "A         0?0?\r\n"},
        {1, 99, "A         0?0\r\n"},
        {3, 3, "A         0\r\n"},
        {2, 2, "A         ?0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        TMatrixDoc doc(apparatus);
        TChosenPhylipDlg dlg = Choices({1, 2, 3, 4});
        dlg.SEMinStates = c.min;
        dlg.SEMaxStates = c.max;
        ASSERT_TRUE(doc.App().ExportPhylip(dlg, doc.File("gen.txt"), QString()));
        const QByteArray text = ReadAll(doc.File("gen.txt"));
        // The row is matched with the line breaks on both sides, so a column too many or too few
        // fails as well.
        EXPECT_TRUE(text.contains("\r\n" + c.rowA)) << text.constData();
    }
}

TEST(TAppFileMatrixExport, EscWritesTheCharactersFoundSoFar)
{
    TMatrixDoc doc(ThreeEntries("1"));
    // The escape comes after two of the three entries. The export still returns true, and the
    // header must give 2 characters, the number found, or a reader would look for a third column.
    UseCountedEscape(2);
    TExportFileShell& shell = UseExportFileShell();
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2}), doc.File("gen.txt"), QString()));
    EXPECT_EQ(ReadAll(doc.File("gen.txt")), "         2         2\r\nA         0?\r\nB         11\r\n");
    ASSERT_FALSE(shell.FGauge.empty());
    EXPECT_GT(shell.FGauge.front(), 0);
    EXPECT_EQ(shell.FGauge.back(), -1) << "the gauge is hidden again";
}

// A write error used to sound the beep and leave the partial file behind.
// Every write, sync and rename failing in turn: the export reports message
// 21 (caption 19) with the beep and leaves no file, until nothing fails.
TEST(TAppFileMatrixExport, WriteErrorRemovesTheFilesAndSaysSo)
{
    // Each round starts with a fresh document and fails one operation later than the round before,
    // so every write, sync and rename of the export gets its turn.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TMatrixDoc doc(ThreeEntries("2"));
        // Taken before the export, so the comparison after a failure finds partial and temporary
        // files as well as finished ones.
        const QStringList before = MatrixExportFilesIn(doc.Test().Docs());
        // Installed once the document is in place, so the count covers the export and not the
        // setting up of the fixture.
        auto& disk = doc.Test().Test().UseFiles(
            std::make_unique<TFailingFileOps>(failAt, TFailingFileOps::kWrite | TFailingFileOps::kSync |
                                                          TFailingFileOps::kRename));
        const bool ok = doc.App().ExportPhylip(Choices({1, 2}, TExportPhylipDlg::laSigla,
                                                       TExportPhylipDlg::weSeparate),
                                               doc.File("gen.txt"), doc.File("gen_W.txt"));
        // Nothing failed, so the export has fewer than failAt such operations and all of them were
        // covered by earlier rounds. This last round must succeed and write complete weights.
        if (!disk.Fired()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(ReadAll(doc.File("gen_W.txt")), "112");
            break;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(MatrixExportFilesIn(doc.Test().Docs()), before);
        EXPECT_EQ(doc.UI().FBeeps, 1);
        EXPECT_EQ(doc.Test().Boxes(), "File Error: Cannot save document.");
        EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
        // Ends the test if an operation still fails in the fiftieth round; without it, an export
        // that retried for ever would keep the loop going.
        ASSERT_LT(failAt, 50);
    }
}

// The matrix and weights files kept the rights of the temporary files they
// were written as (0600); they get the rights the user's umask gives, as
// every export.
TEST(TAppFileMatrixExport, NewFilesGetTheRightsOfTheUmask)
{
    TMatrixDoc doc(ThreeEntries("2"));
    // The mask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early and pass the mask on to later tests.
    const mode_t userMask = ::umask(027);
    const bool ok = doc.App().ExportPhylip(Choices({1, 2}, TExportPhylipDlg::laSigla, TExportPhylipDlg::weSeparate),
                                           doc.File("gen.txt"), doc.File("gen_W.txt"));
    ::umask(userMask);
    ASSERT_TRUE(ok);
    for (const char* name : {"gen.txt", "gen_W.txt"}) {
        SCOPED_TRACE(name);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(doc.File(name)).constData(), &st), 0);
        // 0666 without the bits of 027 is 0640: the owner reads and writes, the group reads,
        // others get nothing. The mask 07777 removes the file type that st_mode also holds.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    }
}

TEST(TAppFileMatrixExport, FileDialogsProposeNamesAndCancelWritesNothing)
{
    TMatrixDoc doc(ThreeEntries());
    TExportFileShell& shell = UseExportFileShell();
    // The function makes a new dialog for each of the two M_ExportPhylip calls below, with the
    // same choices.
    TExportPhylipDlg::Install([](TDatei&) {
        auto dlg = std::make_unique<TChosenPhylipDlg>();
        dlg->HMss = MatrixWitnesses({1, 2});
        dlg->RGWeights = TExportPhylipDlg::weSeparate;
        return dlg;
    });
    // One answer for two requests: the matrix gets its name, and the second request finds no
    // answer left.
    shell.FAnswers = {doc.File("out.txt")};  // the weights dialog is cancelled
    doc.App().M_ExportPhylip();
    ASSERT_EQ(shell.FRequests.size(), 2u);
    EXPECT_EQ(shell.FRequests[0].FileName, "edition_Gen");
    EXPECT_EQ(shell.FRequests[0].DefaultExt, "txt");
    EXPECT_EQ(shell.FRequests[0].Filter, "Text  (*.txt)|*.txt");
    EXPECT_EQ(shell.FRequests[0].HelpContext, 222);
    // The name proposed for the weights comes from the matrix name just chosen, not from the
    // document: out.txt gives out_W, in the same folder and without an extension.
    EXPECT_EQ(shell.FRequests[1].FileName, doc.File("out_W"));
    // The matrix name had been accepted, yet no matrix is there: both names must be known before
    // anything is written.
    EXPECT_EQ(MatrixExportFilesIn(doc.Test().Docs()), QStringList{"edition.qrx"});

    // With both requests answered the same choices write two files, and the weights go to the name
    // given rather than the one proposed.
    shell.FAnswers = {doc.File("out.txt"), doc.File("weights.txt")};
    doc.App().M_ExportPhylip();
    EXPECT_EQ(MatrixExportFilesIn(doc.Test().Docs()), (QStringList{"edition.qrx", "out.txt", "weights.txt"}));
}

TEST(TAppFileMatrixExport, HeadlessDialogIsCancelled)
{
    TMatrixDoc doc(ThreeEntries());
    TExportFileShell& shell = UseExportFileShell();
    // No dialog was installed in this test, so the choices count as cancelled and the command ends
    // before it asks for a file name.
    doc.App().M_ExportPhylip();
    EXPECT_TRUE(shell.FRequests.empty());
}

TEST(TAppFileMatrixExport, RunsTheProgramInItsFolderWithTheMatrixFile)
{
    TMatrixDoc doc(ThreeEntries());
    QDir(doc.Test().Docs()).mkdir("prog dir");
    const QString program = doc.File("prog dir/reader");
    // The script notes its working folder, the number of its arguments and the first argument. It
    // writes to a temporary name and renames at the end, so the loop below cannot find a
    // half-written file.
    WriteAll(program, "#!/bin/sh\n{ pwd; printf '%s\\n' \"$#\" \"$1\"; } > \"$1.ran.tmp\" && mv \"$1.ran.tmp\" \"$1.ran\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TChosenPhylipDlg dlg = Choices({1, 2});
    dlg.ERun = program;
    // Blanks, quotes and a dollar sign would be split or replaced if the path went through a shell
    // unquoted; the program must get it as one argument, unchanged.
    const QString matrix = doc.File("gen 'data' $x.txt");
    ASSERT_TRUE(doc.App().ExportPhylip(dlg, matrix, QString()));
    QElapsedTimer waited;
    waited.start();
    // The export may return while the script is still running, so the test looks for its result
    // every 20 ms, for at most 20 seconds.
    while (!QFileInfo::exists(matrix + ".ran") && waited.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(matrix + ".ran"));
    EXPECT_EQ(ReadAll(matrix + ".ran"), (QFileInfo(program).absolutePath() + "\n1\n" + matrix + "\n").toUtf8());
    EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty()) << "the program takes the matrix";
    EXPECT_TRUE(doc.UI().FBoxes.empty());
}

TEST(TAppFileMatrixExport, ProgramThatCannotStartIsReported)
{
    TMatrixDoc doc(ThreeEntries());
    TChosenPhylipDlg dlg = Choices({1, 2});
    dlg.ERun = doc.File("no such program");
    // The result is still true: the matrix was written and stays, and only the start of the
    // program failed, which the message box tells.
    ASSERT_TRUE(doc.App().ExportPhylip(dlg, doc.File("gen.txt"), QString()));
    EXPECT_EQ(doc.Test().Boxes(), "Genealogical data: Unable to run " + dlg.ERun + ".");
    EXPECT_TRUE(QFileInfo::exists(doc.File("gen.txt")));
}

// Outside readers ------------------------------------------------------------

TEST(TAppFileMatrixExport, BiopythonReadsTheMatrix)
{
    const QString python = PythonWithBiopython();
    if (python.isEmpty())
        GTEST_SKIP() << "Biopython is not installed";
    QByteArray apparatus;
    // Twelve entries, one at each word, give twelve columns. The single reading goes to witness 1
    // + w % 3, so it moves through 2, 3 and 1 while witness 4 keeps the text.
    for (int32_t w = 1; w <= 12; ++w)
        apparatus += MatrixEntry(w, "r" + QByteArray::number(w) + " " + QByteArray::number(1 + w % 3));
    TMatrixDoc doc(apparatus);
    const QString file = doc.File("gen.txt");
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3, 4}), file, QString()));
    QProcess reader;
    // newline='' hands the line ends to the reader as they were written. AlignIO.read raises if it
    // cannot find exactly one alignment, and the exit code shows it.
    reader.start(python, {"-c", "import sys\nfrom Bio import AlignIO\n"
                                   "a = AlignIO.read(open(sys.argv[1], newline=''), 'phylip')\n"
                                   "print(len(a), a.get_alignment_length(), ' '.join(r.id for r in a))\n",
                             file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), "4 12 A B C D");
}

// PHYLIP's pars reads the matrix and, asked to weigh the sites, the weights
// file: every weight 2 doubles the length of the most parsimonious tree.
TEST(TAppFileMatrixExport, PhylipParsReadsMatrixAndWeights)
{
    if (!HasTool("phylip"))
        GTEST_SKIP() << "PHYLIP is not installed";
    QByteArray apparatus;
    // The two readings go to different witnesses, for w = 1 to 2 and 3, while the other two have
    // the text. Every site thus has three states and adds to the tree length, so the comparison of
    // the lengths is not one of zeros.
    for (int32_t w = 1; w <= 12; ++w)
        apparatus += "{Q\\vw:2\\Q}" + MatrixEntry(w, "r" + QByteArray::number(w) + " " + QByteArray::number(1 + w % 3) +
                                                      " s " + QByteArray::number(1 + (w + 1) % 3));
    TMatrixDoc doc(apparatus);
    const QString run = doc.Test().Docs() + "/pars";
    QDir().mkpath(run);
    // pars looks in its working folder for files named infile and weights, so the export writes
    // there under these names.
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3, 4}, TExportPhylipDlg::laSigla, TExportPhylipDlg::weSeparate),
                                       run + "/infile", run + "/weights"));
    ASSERT_EQ(ReadAll(run + "/weights"), "222222222222");
    auto treeLength = [&](const QByteArray& answers) {
        // With an old outfile or outtree in place pars would ask whether to replace it, and that
        // question would take up the answers meant for the menu.
        QFile::remove(run + "/outfile");
        QFile::remove(run + "/outtree");
        QProcess pars;
        pars.setWorkingDirectory(run);
        pars.start("phylip", {"pars"});
        pars.write(answers);
        // The end of input keeps pars from waiting for answers that do not come.
        pars.closeWriteChannel();
        EXPECT_TRUE(pars.waitForFinished(60000));
        const QByteArray said = pars.readAllStandardOutput() + pars.readAllStandardError();
        EXPECT_EQ(pars.exitCode(), 0) << said.constData();
        EXPECT_FALSE(said.toUpper().contains("ERROR")) << said.constData();
        const QByteArray out = ReadAll(run + "/outfile");
        const qsizetype at = out.indexOf("requires a total of");
        EXPECT_GE(at, 0) << out.constData();
        // Steps over the 19 characters of the phrase and reads the number from the rest of that
        // line. Without the phrase the result is -1, which the check for a positive length
        // refuses.
        return at < 0 ? -1.0 : out.mid(at + 19).trimmed().split('\n').front().trimmed().toDouble();
    };
    // Y accepts the settings as they are; W in the second run first turns on the weights.
    const double plain = treeLength("Y\n");
    EXPECT_GT(plain, 0.0);
    EXPECT_EQ(treeLength("W\nY\n"), 2 * plain);
}

// Without a weight command the weight is the smallest pair weight of the
// readings as the rebuilder gives them (the text reading empty); uncertain
// readings are not rebuilt, and a lone reading leaves the weight at 36.
TEST(TAppFileMatrixExport, AutomaticWeightsFromRebuiltReadings)
{
    TMatrixDoc doc(MatrixEntry(2, "amor 1 ramo 2") + MatrixEntry(4, "? 1 b 2") + "{Q\\vw:7\\Q}" +
                   MatrixEntry(6, "amor 1 ramo 2") + MatrixEntry(8, "c 1 2 3 4"));
    TFakeVariantInstaller fake;
    TChosenPhylipDlg dlg = Choices({1, 2, 3, 4}, TExportPhylipDlg::laSigla, TExportPhylipDlg::weSeparate);
    dlg.BAutoWeights = true;
    ASSERT_TRUE(doc.App().ExportPhylip(dlg, doc.File("gen.txt"), doc.File("gen_W.txt")));
    // The first two weights come from the rebuilt readings, and 7 from the command before the
    // third entry. In the last entry all witnesses share one reading, so there is no pair to lower
    // the starting value of 36, which is written as Z, the last letter.
    EXPECT_EQ(ReadAll(doc.File("gen_W.txt")), "357Z");
    const std::vector<QByteArray> calls = fake.Calls("GetVariant");
    // Four calls for four entries, but not one for each: the first entry needs two, the second one
    // for b alone, the third none because its weight is given, and the last one for c.
    ASSERT_EQ(calls.size(), 4u) << fake.LogText().constData();
    struct {
        // The flag is NP=0 for the first reading of an entry and NP=1 for a later one; b counts as
        // later although the uncertain reading before it is not rebuilt.
        const char* reading;
        const char* notPositive;
    } want[] = {{"\"amor\"", "NP=0"}, {"\"ramo\"", "NP=1"}, {"\"b\"", "NP=1"}, {"\"c\"", "NP=0"}};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(calls[i].constData());
        EXPECT_TRUE(calls[i].contains(want[i].reading));
        EXPECT_TRUE(calls[i].contains(want[i].notPositive));
    }
}

TEST(TAppFileMatrixExport, SiglaLabelsBecomeValidNameFields)
{
    TMatrixDoc doc(MatrixEntry(2, "x 1 y 2"), "N|I1|TVat.(gr.)1234|l0|S0|H0|P100|M1|"
                                             "N|I2|T\xC3\x89" "cole\xC3\x84|l0|S0|H0|P100|M2|"
                                             "N|I3|T\xC3\x89" "coles\xC3\x84\xC3\x84|l0|S0|H0|P100|M3");
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3}), doc.File("gen.txt"), QString()));
    // Brackets become underscores, and the name is cut to ten bytes, with the state right behind
    // it: "Vat._gr._1" and 0. The cut does not split a character. The second name has 8 bytes and
    // gets two blanks; the third would have 11, so its last two-byte letter goes and one blank
    // fills the 9 bytes left.
    EXPECT_EQ(ReadAll(doc.File("gen.txt")), "         3         1\r\n"
                                            "Vat._gr._10\r\n"
                                            "\xC3\x89" "cole\xC3\x84  1\r\n"
                                            "\xC3\x89" "coles\xC3\x84 2\r\n");
}

// The rows count the witnesses as the ordered apparatus and the road map
// do: a reading without text reads the lemma, and so does a present
// witness that no reading names; one not present is unknown. Rows used to
// give such witnesses a state of their own in every entry, and two
// witnesses of one siglum rows of one name.
TEST(TAppFileMatrixExport, RowsAsTheOtherExportsCountTheWitnesses)
{
    // Names that clash in three ways: the same siglum for witnesses 1 and 2, with A_2 already used
    // by witness 3, and two pairs that differ only after their first ten bytes, one in Latin and
    // one in Greek letters.
    const QByteArray sigla = "N|I1|TA|l0|S0|H0|P100|M1|N|I2|TA|l0|S0|H0|P100|M2|N|I3|TA_2|l0|S0|H0|P100|M3|"
                             "N|I4|TVaticanus gr. 1209|l0|S0|H0|P100|M4|N|I5|TVaticanus gr. 1210|l0|S0|H0|P100|M5|"
                             "N|I6|T\xCE\x91\xCE\xBB\xCE\xB5\xCE\xBE\xCE\xAC\xCE\xBD\xCE\xB4\xCF\x81\xCE\xB5\xCE\xB9\xCE\xB1"
                             " 1|l0|S0|H0|P100|M6|"
                             "N|I7|T\xCE\x91\xCE\xBB\xCE\xB5\xCE\xBE\xCE\xAC\xCE\xBD\xCE\xB4\xCF\x81\xCE\xB5\xCE\xB9\xCE\xB1"
                             " 2|l0|S0|H0|P100|M7";
    // Witnesses 1, 2, 3 from word 1; 4 comes in at word 5.
    const QByteArray sources = "{W\xC2\x81" "1\\#\\W} a [1, 2, 3\r\n{W\xC2\x81" "5\\#\\W} e [4\r\n";
    // A reading without text takes no number: in "1 dominus 2" dominus is 0 and the lemma 1, which
    // witnesses 1, 3 and 4 share. When names clash, the later one gets a number that is still
    // free, so the second A becomes A_3 because A_2 is taken. The suffix must fit into the ten
    // bytes: "Vaticanusg" is shortened to "Vaticanu_2", and the Greek name loses one two-byte
    // letter for it.
    struct {
        const char* name;
        QByteArray apparatus;
        QByteArray sigla;
        QByteArray sources;
        QByteArray matrix;
    } cases[] = {
        {"a present witness that no reading names reads the lemma", MatrixEntry(2, "1 dominus 2"), {}, {},
         "         4         1\r\nA         1\r\nB         0\r\nC         1\r\nD         1\r\n"},
        {"a witness named in no entry shares the lemma's state of each",
         MatrixEntry(2, "1 2 x 3") + MatrixEntry(4, "1 y 2 3") + MatrixEntry(6, "z 1 2 3"), {}, {},
         "         4         3\r\nA         110\r\nB         100\r\nC         000\r\nD         111\r\n"},
        {"a witness not present is unknown, and reads the lemma once present",
         MatrixEntry(2, "1 x 2") + MatrixEntry(6, "1 x 2"), {}, sources,
         "         4         2\r\nA         11\r\nB         00\r\nC         11\r\nD         ?1\r\n"},
        {"one siglum twice, and names alike in their first ten bytes", MatrixEntry(2, "x 1 y 2"), sigla, {},
         "         7         1\r\n"
         "A         0\r\n"
         "A_3       1\r\n"
         "A_2       2\r\n"
         "Vaticanusg2\r\n"  // the siglum text holds no blanks
         "Vaticanu_22\r\n"
         "\xCE\x91\xCE\xBB\xCE\xB5\xCE\xBE\xCE\xAC" "2\r\n"
         "\xCE\x91\xCE\xBB\xCE\xB5\xCE\xBE_22\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMatrixDoc doc(c.apparatus, c.sigla, c.sources);
        // The case with its own sigla has seven witnesses; the others use four.
        const std::vector<uint32_t> witnesses =
            c.sigla.isEmpty() ? std::vector<uint32_t>{1, 2, 3, 4} : std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7};
        ASSERT_TRUE(doc.App().ExportPhylip(Choices(witnesses), doc.File("gen.txt"), QString()));
        EXPECT_EQ(ReadAll(doc.File("gen.txt")), c.matrix);
    }
}

// A matrix of no characters used to be written without a word: the user
// is told that there is nothing to export, and no file is written, nor the
// ordered apparatus made.
TEST(TAppFileMatrixExport, NothingToExportWritesNoFile)
{
    // The second case has entries, but none with more than 3 states, so a minimum of 4 leaves no
    // column.
    struct {
        const char* name;
        QByteArray apparatus;
        int32_t minStates;
    } cases[] = {
        {"no entries", "", 0},
        {"no entry with enough states", ThreeEntries("1"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMatrixDoc doc(c.apparatus);
        TChosenPhylipDlg dlg = Choices({1, 2, 3, 4}, TExportPhylipDlg::laSigla, TExportPhylipDlg::weSeparate);
        dlg.SEMinStates = c.minStates;
        // Asks for the ordered apparatus too, so that the count of apparatuses at the end shows
        // that the export stopped before making it.
        dlg.BList = true;
        EXPECT_FALSE(doc.App().ExportPhylip(dlg, doc.File("gen.txt"), doc.File("gen_W.txt")));
        EXPECT_EQ(MatrixExportFilesIn(doc.Test().Docs()), QStringList{"edition.qrx"});
        EXPECT_TRUE(doc.Test().Boxes().startsWith("Genealogical data: There is nothing to export"))
            << doc.Test().Boxes().toStdString();
        EXPECT_TRUE(doc.Test().Test().Shell().FOpened.isEmpty());
        EXPECT_EQ(doc.D().Format->nApp(), 1);
    }
}

// DendroPy refuses a matrix with two rows of one name; it reads the rows
// of two witnesses of one siglum, a witness that no reading names with the
// lemma's state, and one not present as unknown.
TEST(TAppFileMatrixExport, DendropyReadsTheRows)
{
    const QString python = PythonWithModule(QStringLiteral("dendropy"));
    if (python.isEmpty())
        GTEST_SKIP() << "DendroPy is not installed";
    // Witness 4 repeats the siglum of witness 1. Witness 5 has no siglum here, so its row is named
    // by its number, and the sources do not list it either.
    const QByteArray sigla = "N|I1|TA|l0|S0|H0|P100|M1|N|I2|TB|l0|S0|H0|P100|M2|N|I3|TC|l0|S0|H0|P100|M3|"
                             "N|I4|TA|l0|S0|H0|P100|M4";
    const QByteArray sources = "{W\xC2\x81" "1\\#\\W} a [1, 2, 3\r\n{W\xC2\x81" "5\\#\\W} e [4\r\n";
    TMatrixDoc doc(MatrixEntry(2, "1 dominus 2") + MatrixEntry(6, "deus 1 dominus 2"), sigla, sources);
    const QString file = doc.File("gen.txt");
    ASSERT_TRUE(doc.App().ExportPhylip(Choices({1, 2, 3, 4, 5}), file, QString()));
    QProcess reader;
    // strict=True makes the reader take the first ten columns as the name, as the export lays them
    // out.
    reader.start(python, {"-c", "import sys, dendropy\n"
                                "m = dendropy.StandardCharacterMatrix.get(path=sys.argv[1], schema='phylip', "
                                "strict=True)\n"
                                "print(' '.join(t.label + ':' + str(m[t]) for t in m.taxon_namespace))\n",
                          file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    // At word 2 dominus is 0 and the lemma 1; at word 6 deus is 0, dominus 1 and the lemma 2. So
    // C, named in neither entry, reads 1 and 2. The second A comes in at word 5 and has ? before
    // its 2, and witness 5 is unknown in both. Here A_2 is free, so the repeated siglum takes it.
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), "A:10 B:01 C:12 A_2:?2 5:??");
}
