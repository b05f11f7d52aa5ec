// The witness matrix in the PHYLIP text form: the dialog, the walk over
// the entries, the files and the program that reads them.
#include "document/text/entries/TAppFile.h"

#include "core/GeneralProcs.h"
#include "core/markup/TCommandStr.h"
#include "core/tables/DefinitionTables.h"
#include "core/text/PlainText.h"
#include "document/apparatus/TAppFileMatrixReadings.h"
#include "document/TDatei.h"
#include "document/container/TExportFile.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFileMatrix.h"
#include "document/text/entries/TVariantManager.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"
#include "platform/TUserInteraction.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <optional>
#include <fcntl.h>

namespace {

constexpr char WeightCommand[] = "vw";
constexpr char CommandOpening[] = "{Q\\";
constexpr int32_t HelpMatrixFile = 222;
constexpr int32_t StrFileError = 21, StrFileErrorCaption = 19;
constexpr int32_t StrUnableToRun = 431, StrGenealogicalData = 430;
constexpr int32_t StrNothingToExport = 5462;

// The witness number with the letter of its attribute, when not plain.
QByteArray NumberLabel(const TBlockMs& ms)
{
    QByteArray label = QByteArray::number(ms.Ms);
    // Starts at bit 1, so bit 0 adds no letter. Witness 5 with Attr 6 (bits 1 and 2) becomes "5"
    // followed by the letters of table entries 1 and 2.
    for (size_t bit = 1; bit < WitnessAttributes.size(); ++bit)
        if (ms.Attr & (1u << bit))
            label += WitnessAttributes[bit].Letter;
    return label;
}

std::vector<QByteArray> Labels(TAppFile& app, TDateiFormat& format, const TExportPhylipDlg& dlg)
{
    std::vector<QByteArray> labels;
    for (const TBlockMs& ms : dlg.HMss) {
        QByteArray label;
        if (dlg.RGLabelAs == TExportPhylipDlg::laSigla)
            label = MarkupToPlain(format.MsToString(ms, app, 0), 0).trimmed();
        // A siglum that is blank once its markup is stripped falls back to the number. One label
        // is pushed per witness, which keeps the labels parallel to HMss.
        labels.push_back(label.isEmpty() ? NumberLabel(ms) : label);
    }
    return labels;
}

// The argument of the last "vw" command in the entry's paragraph before
// its tag, as a magnitude; none when there is no such command.
std::optional<int32_t> WeightCommandOf(TAppFile& app, int32_t tag)
{
    // The paragraph starts after the nearest line feed before the tag, or at 0 when there is none.
    const int32_t lf = tag > 0 ? app.SearchBack(tag, "\n") : -1;
    const int32_t start = lf >= 0 ? lf + 1 : 0;
    std::optional<int32_t> weight;
    // Goes on behind the three bytes of the opening just found. Each valid command overwrites
    // weight, which is how the last one wins.
    for (int32_t p = app.SearchUntil(start, tag, CommandOpening); p >= 0 && p < tag;
         p = app.SearchUntil(p + 3, tag, CommandOpening)) {
        TCommandStr c;
        if (!app.GetCommand(p + 1, c) || !c.IsCommand(WeightCommand))
            continue;
        bool ok = false;
        // A missing or unreadable number counts as weight 0, not as no command: "-3" gives 3,
        // "abc" gives 0, and 5000000000 is capped at INT32_MAX.
        const int64_t n = c.A1 <= c.A2 ? app.GetAnsiString(c.A1, c.A2).trimmed().toLongLong(&ok) : 0;
        weight = ok ? int32_t(std::min<int64_t>(n < 0 ? -n : n, INT32_MAX)) : 0;
    }
    return weight;
}

// The texts of the readings as the witnesses read them, rebuilt from the
// main text; the text reading is empty.
std::vector<QString> RebuiltTexts(TAppFile& app, TDatei& D, const TAppFileMatrixReadings& table)
{
    std::vector<QString> texts;
    for (const auto& r : table.Readings) {
        // Readings that no chosen witness carries, and uncertain ones, have no say in the
        // automatic weight.
        if (r.Mss.empty() || r.Uncertain)
            continue;
        QByteArray out;
        if (!r.IsTextReading) {
            std::unique_ptr<TVariantManager> vm = TVariantManager::CreateString(D, out);
            int32_t next = table.Entry.W1;
            // True for all readings but the first. The test compares addresses, so r must stay a
            // reference into table.Readings; a copy would make it true for the first one as well.
            const bool notPositive = &r != &table.Readings.front();
            // The rebuilder takes the reading's last byte.
            vm->GetVariant(app, table.Entry.W1, next, table.Tag, r.T1, r.T2 - 1, -1, -1, notPositive);
        }
        texts.push_back(QString::fromUtf8(out).trimmed());
    }
    return texts;
}

int32_t EntryWeight(TAppFile& app, TDatei& D, const TExportPhylipDlg& dlg, const TAppFileMatrixReadings& table)
{
    if (dlg.RGWeights == TExportPhylipDlg::weIgnore)
        return 1;
    // Tests whether a command is present, not its value, so an explicit weight of 0 also takes
    // precedence over the automatic weight.
    if (const std::optional<int32_t> w = WeightCommandOf(app, table.Tag))
        return *w;
    return dlg.BAutoWeights ? TAppFileMatrix::AutoWeight(RebuiltTexts(app, D, table)) : 1;
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(path, O_WRONLY | O_CREAT | O_TRUNC, NewFileMode());
    if (fd < 0)
        return false;
    const bool ok = PWriteAll(files, fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size() &&
                    files.FSync(fd) == 0;
    // Close stands to the left of && so that the descriptor is closed even after a failed write or
    // sync; a failing close also makes the result false.
    return files.Close(fd) == 0 && ok;
}

// Each file is written as an export file (TExportFile) and takes its
// target's name only when every file was written: a failure leaves no part
// of the export behind, and no file the user chose to replace is emptied.
// A taken target raises EFileError before anything is written.
bool WriteExportFiles(const std::vector<std::pair<QString, QByteArray>>& outputs)
{
    std::vector<std::unique_ptr<TExportFile>> files;
    for (const auto& [target, bytes] : outputs) {
        files.push_back(std::make_unique<TExportFile>(target));
        // The bytes go to the export file's own path; the target name comes into play only at
        // Commit, after this loop has written every output.
        if (!WriteWhole(files.back()->Path(), bytes))
            return false;
    }
    // Declared outside the try so that the handler knows how many files already took their target
    // names. If the second Commit throws, committed is 1 and just the first target is removed.
    size_t committed = 0;
    try {
        for (; committed < files.size(); ++committed)
            files[committed]->Commit();
    } catch (const EFileError&) {
        for (size_t i = 0; i < committed; ++i)
            TAppContext::Current().Files().Unlink(files[i]->Target());
        return false;
    }
    return true;
}

// No shell: the file name goes to the program as one argument as it stands.
void RunProgram(const QString& program, const QString& matrixFile)
{
    const QString folder = QFileInfo(program).absolutePath();
    // The program runs detached in its own folder. Only a failure to start is reported; its later
    // exit code is not seen here.
    if (!QProcess::startDetached(program, {matrixFile}, folder))
        ResFmtMessageBox(StrUnableToRun, StrGenealogicalData, {program}, MsgBox::Ok | MsgBox::IconError);
}

QString AskFile(const QString& proposed)
{
    TOpenDialogRequest R;
    R.FileName = proposed;
    R.DefaultExt = QStringLiteral("txt");
    R.Filter = QStringLiteral("Text  (*.txt)|*.txt");
    R.HelpContext = HelpMatrixFile;
    return DateiShell().SaveFileDialog(R);
}

QString WithoutExtension(const QString& path)
{
    const QFileInfo info(path);
    // Drops the last extension only: "/a/b.c.txt" gives "/a/b.c", from which the proposed weights
    // name "/a/b.c_W" is made.
    return info.dir().filePath(info.completeBaseName());
}

}  // namespace

void TAppFile::M_ExportPhylip()
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr)
        return;
    std::unique_ptr<TExportPhylipDlg> dlg = TExportPhylipDlg::Create(*doc);
    if (!dlg->Execute())
        return;
    // All names are asked for before the export starts, so cancelling any of the dialogs leaves no
    // file written.
    const QString matrixFile = AskFile(doc->Caption() + QStringLiteral("_Gen"));
    if (matrixFile.isEmpty())
        return;
    QString weightsFile;
    if (dlg->RGWeights == TExportPhylipDlg::weSeparate) {
        weightsFile = AskFile(WithoutExtension(matrixFile) + QStringLiteral("_W"));
        if (weightsFile.isEmpty())
            return;
    }
    ExportPhylip(*dlg, matrixFile, weightsFile);
}

// Turns each suitable entry in the applicable range into one matrix character, writes the files,
// then opens them or starts the chosen program. The result tells whether the files were written: a
// program that fails to start still gives true.
bool TAppFile::ExportPhylip(const TExportPhylipDlg& Dlg, const QString& MatrixFile, const QString& WeightsFile)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr)
        return false;
    doc->UpdateWordChanges();
    int32_t N = 0, M = 0;
    GetApplicableRange(N, M);
    const bool separate = Dlg.RGWeights == TExportPhylipDlg::weSeparate;
    // Labels and witnesses are passed in the same order. The clamp keeps the cast within the
    // values 0 to 2.
    TAppFileMatrix matrix(Dlg.HMss, Labels(*this, *doc->Format, Dlg),
                          TAppFileMatrix::TWeights(std::clamp(Dlg.RGWeights, 0, 2)));
    TAppFileMatrixReadings table(*this, *doc, Dlg.HMss);
    table.Walk(N, M, [&] {
        // Replaces the entry's raw readings in the table itself, because both ForMatrix and the
        // weight calculation read table.Readings. The next Read clears the list again.
        table.Readings = table.WithTextReading();
        const TAppFileMatrix::TReadings readings = table.ForMatrix();
        const int32_t states = TAppFileMatrix::StateCount(readings);
        // Checked before the weight, which may need the readings rebuilt from the main text. With
        // limits 2 and 5, an entry of six states is left out.
        if (states < Dlg.SEMinStates || states > Dlg.SEMaxStates)
            return;
        // Weight 0 drops the entry from the matrix altogether; this is how a "vw" command with 0
        // excludes one.
        if (const int32_t weight = EntryWeight(*this, *doc, Dlg, table); weight > 0)
            matrix.AddCharacter(readings, weight);
    });

    // Happens before any output is created, so an empty result touches no file.
    if (matrix.CharacterCount() == 0) {
        ResMessageBox(StrNothingToExport, StrGenealogicalData, MsgBox::Ok | MsgBox::IconInformation);
        return false;
    }
    // Matrix and weights go through one call, so that a failed write of either keeps both from
    // taking their target names.
    std::vector<std::pair<QString, QByteArray>> outputs{{MatrixFile, matrix.MatrixText()}};
    if (separate)
        outputs.emplace_back(WeightsFile, matrix.WeightsText());
    if (!WriteExportFiles(outputs)) {
        TAppContext::Current().UI().Beep();
        ResMessageBox(StrFileError, StrFileErrorCaption, MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    if (separate)
        OpenExportedFile(WeightsFile);
    // A named program receives the matrix file in place of the usual opening; the weights file has
    // been opened in both cases.
    if (!Dlg.ERun.isEmpty())
        RunProgram(Dlg.ERun, MatrixFile);
    else
        OpenExportedFile(MatrixFile);
    // Uses the same range, witnesses and state limits as the matrix; the maximum is passed before
    // the minimum.
    if (Dlg.BList)
        BuildOrderedApparatus(N, M, false, true, false, Dlg.SEMaxStates, Dlg.SEMinStates, Dlg.HMss, Dlg.nMss(),
                              otNewApparatus);
    return true;
}
