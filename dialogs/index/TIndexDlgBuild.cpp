// The Index dialog's work: choosing the list files, the management menu,
// and starting a build into a text file or a field.
#include "dialogs/index/TIndexDlg.h"

#include "core/GeneralProcs.h"
#include "core/SystemHelpers.h"
#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "core/markup/EditEscapedText.h"
#include "core/text/TTextFile.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/TFrameSorting.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/TIndexOutputDCFile.h"
#include "reference/index/TIndexOutputText.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Connects the dialog's commands with file choosers, the settings string and the index builder.
// Saving a definition writes SaveToString to the document, a file or the program settings, and
// opening one feeds a file's first line to LoadFromString. A build runs through MakeIndexThrough,
// which lends a local writer to FBuild while MakeIndex copies the controls and runs the builder.
// For a text file the result is committed only when the build was neither stopped nor empty; for a
// field the writer works on the given range and is then finished.
constexpr int32_t IndexOpenTitle = 260;
constexpr int32_t SaveDefinitionTitle = 261;
constexpr int32_t CreateIndexTitle = 262;
constexpr int32_t IndexOfText = 221;
constexpr int32_t LemmaFileTitle = 287;
constexpr int32_t IndexRegExTitle = 319;
constexpr int32_t SaveDefinitionHelp = 217;
constexpr int32_t IndexOpenHelp = 218;
constexpr int32_t CreateIndexHelp = 207;
constexpr int32_t LemmaFileHelp = 224;
constexpr int32_t IndexRegExHelp = 227;
constexpr int32_t NoIndexEntriesText = 5382;
constexpr qint64 MaxIndexDefinitionBytes = 1 << 20;  // a definition is a few kB; more is no definition
const QString DefinitionFilter = QStringLiteral("Index definition (*.qri)|*.qri");
const QString DefinitionExt = QStringLiteral("qri");

QString EscapedEdit(QLineEdit* edit)
{
    return GetEditEscapedText(edit, false, false);
}

void ShowIndexFileError(const EFileError& e, int32_t captionId)
{
    TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(captionId), MsgBox::Ok | MsgBox::IconError);
}

}  // namespace

// Lemma selects which of the two list files is chosen. On cancel the stored path stays and the
// result is false, so a caller can tell that nothing was picked.
bool TIndexDlg::ChooseListFile(bool Lemma)
{
    const QString current = Lemma ? LemmaFileAbs() : RegExFileAbs();
    TOpenDialogRequest R;
    // A stored path whose file no longer exists is not offered; the chooser then starts without a
    // preset name.
    R.FileName = !current.isEmpty() && QFileInfo::exists(current) ? current : QString();
    R.DefaultExt = QStringLiteral("txt");
    R.Filter = QStringLiteral("Text  (*.txt)|*.txt");
    R.Title = LoadStr(Lemma ? LemmaFileTitle : IndexRegExTitle);
    R.HelpContext = Lemma ? LemmaFileHelp : IndexRegExHelp;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty())
        return false;
    const QString relative = MakeRelativePath(FirstDocumentFile(), chosen);
    if (Lemma)
        FLemmaFile = relative;
    else
        FRegExFile = relative;
    UpdateVisibility();
    return true;
}

// ---- the management menu ----

void TIndexDlg::Forthisdocument1Click()
{
    if (FBuild.Datei == nullptr || !FBuild.Datei->Format)
        return;
    // With false the templates are written by id. The string stays with the document whose
    // templates these ids belong to.
    FBuild.Datei->Format->Index = SaveToString(false);
    FBuild.Datei->IsDirty = true;
}

void TIndexDlg::Tofile1Click()
{
    TOpenDialogRequest R;
    R.DefaultExt = DefinitionExt;
    R.Filter = DefinitionFilter;
    R.Title = LoadStr(SaveDefinitionTitle);
    R.HelpContext = SaveDefinitionHelp;
    const QString chosen = DateiShell().SaveFileDialog(R);
    if (chosen.isEmpty())
        return;
    try {
        // With true the templates are written by name, because another document may use the same
        // id for a different template.
        WriteExportFile(chosen, SaveToString(true));
    } catch (const EFileError& e) {
        ShowIndexFileError(e, SaveDefinitionTitle);
    }
}

void TIndexDlg::AsDefault1Click()
{
    // Latin-1 maps each byte of the 8-bit settings string to one character, so no byte is lost on
    // the way into a QString.
    Settings().WriteString(QStringLiteral("Index"), QString(), QString::fromLatin1(SaveToString(true)));
}

void TIndexDlg::BOpenClick()
{
    TOpenDialogRequest R;
    R.DefaultExt = DefinitionExt;
    R.Filter = DefinitionFilter;
    R.Title = LoadStr(IndexOpenTitle);
    R.HelpContext = IndexOpenHelp;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        BeepWarning();
        return;
    }
    // Only the first line is read, up to the size limit; whatever follows in the file is ignored.
    QByteArray line = file.readLine(MaxIndexDefinitionBytes);
    // Takes off CR and LF in whatever number and order they end the line, so that they are not
    // read as part of an entry.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // A template entry in the string can only check a list item, not uncheck one. Without this
    // step the templates checked before would stay checked beside those of the opened definition.
    UncheckTemplates();
    LoadFromString(line);
}

// ---- building ----

void TIndexDlg::InitSorting()
{
    FRSorting->InitSorting();
}

// Takes a snapshot of the controls into FBuild, which is what RunIndexBuild works from. A control
// changed later has no effect on the copied values until the next build copies them again.
void TIndexDlg::CopyControlsToBuild()
{
    TIndexBuildFields& b = FBuild;
    b.NotesEntrySeparator = EscapedEdit(ENotesEntrySeparator);
    b.ToApparatus = EscapedEdit(EToApparatus);
    b.Separator = EscapedEdit(ESeparator);
    b.AfterLemma = EscapedEdit(EAfterLemma);
    b.Indent = EscapedEdit(EIndent);
    b.CustomReference = EscapedEdit(ECustomReference);
    // A reference of nothing but blanks counts as none.
    if (b.CustomReference.trimmed().isEmpty())
        b.CustomReference.clear();
    b.CBChaptersChecked = RGPagesChapters->checkedId() == 1;
    // checkedId gives -1 when no button is checked; that becomes 0, the first choice.
    b.RGLinesItemIndex = std::max(RGLines->checkedId(), 0);
    b.BRepeatChecked = BRepeat->isChecked();
    b.BuildRanges = BBuildRanges->isChecked();
    b.Statistics = BStatistics->isChecked();
    // Formats are grabbed only for an index field, whatever the check box says when the dialog
    // writes a text file.
    b.GrabFormats = Embedded() && BGrabFormats->isChecked();
    b.OutputMode = CBOutputMode->currentIndex();
    b.Alphabet = CBAlphabet->currentIndex();
    // -1 stands for a spin edit that yields no value; LayoutPart uses the same convention.
    if (!SESkipTabs->Value(b.SkipTabs))
        b.SkipTabs = -1;
    b.KWICBefore = KWICBefore();
    b.KWICFromStart = KWICFromStart();
    b.KWICLemma = BKWICLemma->isChecked();
    b.KWICEntireWords = BKWICEntireWords->isChecked();
    b.IncludeOnly = RBInclude->isChecked();
    b.CheckedTemplates.clear();
    for (int i = 0; i < LBTemplates->count(); ++i)
        if (LBTemplates->item(i)->checkState() == Qt::Checked)
            b.CheckedTemplates << LBTemplates->item(i)->text();
    // The filter counts only with a mode chosen and at least one template checked. "Include" with
    // an empty list thus leaves the filter off.
    b.HeedTemplates = (RBInclude->isChecked() || RBExclude->isChecked()) && !b.CheckedTemplates.isEmpty();
    // An empty selection has to be tested first: its data is an invalid QVariant, which toInt
    // would turn into 0 instead of -1.
    auto templateId = [](const QComboBox* box) { return box->currentIndex() < 0 ? -1 : box->currentData().toInt(); };
    b.EntriesTemplate = templateId(CBFVEntries);
    b.NewLetterTemplate = templateId(CBFVNewLetter);
    for (size_t i = 0; i < CBFVEntriesHierarchy.size(); ++i)
        b.LevelTemplates[i] = templateId(CBFVEntriesHierarchy[i]);
    b.LemmaFileAbs = LemmaFileAbs();
    b.RegExFileAbs = RegExFileAbs();
    b.Sorting = FRSorting;
    b.Language = FRSorting->Language();
    // Cleared before the test below, so that without a document or format no strings from an
    // earlier build remain.
    b.Sequens.clear();
    b.BisZeichen.clear();
    b.KapitelBeistrich.clear();
    if (b.Datei != nullptr && b.Datei->Format) {
        b.Sequens = b.Datei->Format->TxtFile->Sequens;
        b.BisZeichen = b.Datei->Format->TxtFile->BisZeichen;
        b.KapitelBeistrich = b.Datei->Format->KapitelBeistrich;
    }
}

void TIndexDlg::MakeIndex()
{
    if (FBuild.OutFile == nullptr)
        return;
    CopyControlsToBuild();
    RunIndexBuild(FBuild);
}

void TIndexDlg::WriteIndex(TDCFile& F, int32_t A, int32_t B)
{
    // The writer is constructed before MakeIndex copies the controls, so at this point FBuild
    // still holds the values from before this build.
    TIndexOutputDCFile writer(FBuild, F, A, B);
    MakeIndexThrough(writer);
    // Reached only when the build returned; an exception from it leaves without Finish.
    writer.Finish();
}

// The writer serves this build only: it is gone when the build ends.
void TIndexDlg::MakeIndexThrough(TIndexOutput& writer)
{
    FBuild.OutFile = &writer;
    try {
        MakeIndex();
    } catch (...) {
        // The writer is a local variable of the caller and dies as the exception passes on. The
        // pointer must be cleared here too, or OutFile() would keep pointing at a destroyed
        // object.
        FBuild.OutFile = nullptr;
        throw;
    }
    FBuild.OutFile = nullptr;
}

// An index without entries is no index: it would only replace the earlier
// file with an empty one.
bool TIndexDlg::WriteIndexFile(const QString& target, int32_t filterIndex)
{
    TExportFile file(target);
    bool empty = true;
    {
        // The inner block ends the writer first and then the text file it writes to, both before
        // Commit puts the finished file in place of the target. That is why the answer of IsEmpty
        // is kept in a variable outside the block.
        std::unique_ptr<TTextFile> out = TTextFile::CreateWrite(file.Path(), filterIndex);
        TIndexOutputText writer(FBuild, *out);
        MakeIndexThrough(writer);
        out->Close();
        empty = writer.IsEmpty();
    }
    // Tested before the empty case, so that a build stopped before its first entry returns without
    // the "no entries" message.
    if (FBuild.Aborted)
        return false;  // the shorter index goes with the file beside the target
    if (empty) {
        ResFmtMessageBox(NoIndexEntriesText, CreateIndexTitle, {target}, MsgBox::Ok | MsgBox::IconInformation);
        return false;
    }
    file.Commit();
    return true;
}

// Only a complete index is handed on; a failed build beeps, a file that
// could not be written says why, a build without entries says so, and a
// stopped build leaves the earlier file without a word.
void TIndexDlg::BIndexClick()
{
    TOpenDialogRequest R;
    const QString first = FBuild.Datei != nullptr ? FBuild.Datei->Caption() : QString();
    // The proposed name is the fixed text followed by the first document's caption, or the fixed
    // text alone when there is no document.
    R.FileName = LoadStr(IndexOfText) + first;
    R.DefaultExt = QStringLiteral("txt");
    R.Filter = TextFileTypeFilter;
    R.FilterIndex = 0;
    R.Title = LoadStr(CreateIndexTitle);
    R.HelpContext = CreateIndexHelp;
    const QString chosen = DateiShell().SaveFileDialog(R);
    if (chosen.isEmpty())
        return;
    bool written = false;
    try {
        // The request counts filters from 0 and WriteIndexFile from 1, so the preset filter 0 is
        // passed on as 1.
        written = WriteIndexFile(chosen, R.FilterIndex + 1);
    } catch (const EFileError& e) {
        ShowIndexFileError(e, CreateIndexTitle);
        return;
    } catch (const EQrxError&) {
        BeepWarning();
        return;
    }
    // False means a stopped or an empty build. The chosen path may then still hold an earlier
    // file, which is not opened as if it were the new index.
    if (written)
        OpenExportedFile(chosen);
}
