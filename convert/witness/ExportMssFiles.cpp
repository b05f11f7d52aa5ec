/*
 * Decides which witnesses are exported and into which file each one goes. ChosenExportWitnesses
 * joins the typed witnesses with those of the selected sigla. ChooseExportMssFiles then goes
 * through such a list, asking for a file or, once one has been chosen and automatic names are on,
 * deriving the name from that first file's folder and type. It passes the names already given to
 * AutomaticExportMssName, and the settings it is handed are changed on the way and saved at the
 * end.
 */
#include "convert/witness/ExportMssFiles.h"

#include "core/files/TQRXIniFile.h"
#include "core/text/LegacyCodePage.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString ExportMssSection = QStringLiteral("ExportMss");
constexpr int32_t ExportMssHelp = 221;
constexpr int32_t ExportSourceTitle = 296;

// A folder in the way is no file to write; a file is taken when no export
// may replace it (IsTakenTarget).
bool ExportMssNameTaken(const QString& candidate, const QStringList& taken)
{
    // Names given earlier in the same run may not exist on disk yet, so the check of the file
    // system below would miss them.
    if (taken.contains(candidate, Qt::CaseInsensitive))
        return true;
    const QFileInfo info(candidate);
    return info.exists() && (!info.isFile() || IsTakenTarget(candidate));
}

}  // namespace

const QString ExportMssFilter = QStringLiteral(
    "Lectiora (*.qrx)|*.qrx|Unicode Text (*.txt)|*.txt|Ansi Text  (*.txt)|*.txt|XML (*.xml)|*.xml");

namespace {

// The extension of the filter's file type at index (0-based), with its
// dot: ".qrx" for entry 0.
QString ExportMssTypeSuffix(int32_t index)
{
    const QStringList items = ExportMssFilter.split(u'|');
    // The filter alternates label and pattern, so the pattern of entry 1 is item 3, "*.txt", and
    // its suffix ".txt". A negative index counts as 0, and one past the end falls back to the
    // first pattern.
    const qsizetype at = 2 * qsizetype(std::max(index, 0)) + 1;
    const QString pattern = at < items.size() ? items[at] : items.value(1);
    return pattern.mid(pattern.indexOf(u'.'));
}

}  // namespace

TExportMssSettings TExportMssSettings::Load()
{
    TExportMssSettings s;
    TQRXIniFile& ini = Settings();
    // The values the struct starts with are passed as defaults, so they are stated only in its
    // declaration.
    s.AutoFilenames = ini.ReadBool(ExportMssSection, QStringLiteral("AutoFilenames"), s.AutoFilenames);
    s.NoOverwritePrompt = ini.ReadBool(ExportMssSection, QStringLiteral("NoOverwritePrompt"), s.NoOverwritePrompt);
    s.FileType = ini.ReadInteger(ExportMssSection, QStringLiteral("FileType"), s.FileType);
    return s;
}

void TExportMssSettings::Save() const
{
    TQRXIniFile& ini = Settings();
    ini.WriteBool(ExportMssSection, QStringLiteral("AutoFilenames"), AutoFilenames);
    ini.WriteBool(ExportMssSection, QStringLiteral("NoOverwritePrompt"), NoOverwritePrompt);
    ini.WriteInteger(ExportMssSection, QStringLiteral("FileType"), FileType);
}

std::vector<TBlockMs> ChosenExportWitnesses(const QString& memo, const TDateiFormat& format,
                                            const std::vector<int32_t>& selectedSigla)
{
    std::vector<TMs> typed;
    ParseMsList(ToLegacyCodePage(memo), typed);
    std::vector<TBlockMs> chosen = MsArrayToBlockMs(typed);
    // An index outside the format's sigla is skipped, since it would read past the end of the
    // vector.
    for (const int32_t k : selectedSigla)
        if (k >= 0 && k < format.nSigla())
            UniteBlockMss(chosen, format.Sigla[size_t(k)].Mss);
    return chosen;
}

QString ExportMssDefaultName(const QString& documentPath, const QString& siglum)
{
    // completeBaseName drops only what follows the last dot: "Roadmap.orig.qrx" with siglum A
    // becomes "Roadmap.orig_A".
    return QFileInfo(documentPath).completeBaseName() + u'_' + siglum;
}

QString AutomaticExportMssName(const QString& folder, const QString& base, const QString& suffix,
                               const QStringList& taken)
{
    const QDir dir(folder);
    // There is no upper limit; the loop ends at the first free name. The number goes before the
    // suffix, as in "Roadmap_A(2).qrx".
    for (int32_t attempt = 1;; ++attempt) {
        const QString name = attempt == 1 ? base : base + u'(' + QString::number(attempt) + u')';
        const QString candidate = dir.filePath(name + suffix);
        if (!ExportMssNameTaken(candidate, taken))
            return candidate;
    }
}

std::vector<TExportMssChoice> ChooseExportMssFiles(TDatei& D, const std::vector<TBlockMs>& Mss,
                                                   TExportMssSettings& settings, const TExportMssSaveDialog& Ask)
{
    std::vector<TExportMssChoice> chosen;
    QStringList taken;
    QString firstFolder, firstSuffix;
    int32_t firstType = 0;
    for (const TBlockMs& ms : Mss) {
        const QString siglum = D.Format->MsToSiglum(ms.AsMs());
        const QString base = ExportMssDefaultName(D.PathName(), siglum);
        TExportMssChoice choice;
        choice.Ms = ms;
        // Tests for an accepted file, not for the first witness: while every dialog so far was
        // cancelled, firstFolder and firstSuffix are still empty and the next witness has to ask
        // again.
        if (!chosen.empty() && settings.AutoFilenames) {
            choice.FileName = AutomaticExportMssName(firstFolder, base, firstSuffix, taken);
            choice.FileFilter = firstType;
        } else {
            TOpenDialogRequest R;
            // With its type's extension: a document name with a dot ("Roadmap.orig")
            // would otherwise look like one, and the dialog would add none.
            R.FileName = QDir(firstFolder.isEmpty() ? QFileInfo(D.PathName()).path() : firstFolder)
                             .filePath(base + ExportMssTypeSuffix(settings.FileType));
            R.DefaultExt = QStringLiteral("qrx");
            R.Filter = ExportMssFilter;
            // Goes in as the type to preselect and comes back as the type the user picked, which
            // is why it is read again after the dialog.
            R.FilterIndex = settings.FileType;
            R.Title = LoadStr(ExportSourceTitle).replace(QStringLiteral("%s"), siglum);
            R.HelpContext = ExportMssHelp;
            choice.FileName = Ask ? Ask(R, !settings.NoOverwritePrompt) : DateiShell().SaveFileDialog(R);
            if (choice.FileName.isEmpty())
                continue;  // this witness only; the next takes its place
            // Carried over to the next dialog of this run and, through Save, to the next run. A
            // cancelled dialog does not get here and leaves the type as it was.
            settings.FileType = R.FilterIndex;
            // The filter index counts from 0, the file type from 1: index 2 is stored as 3.
            // Automatic names reuse firstType, which has already been shifted.
            choice.FileFilter = R.FilterIndex + 1;
            // Only the first accepted file sets the pattern for the automatic names; later dialogs
            // leave it alone, though they do open in its folder.
            if (chosen.empty()) {
                const QFileInfo info(choice.FileName);
                firstFolder = info.path();
                // The type's extension, not what follows the name's last dot:
                // in "Roadmap.orig_A" that is part of the name.
                firstSuffix = ExportMssTypeSuffix(R.FilterIndex);
                firstType = choice.FileFilter;
            }
        }
        // Names from the dialog are recorded too, so that an automatic name cannot repeat one the
        // user picked.
        taken.append(choice.FileName);
        chosen.push_back(choice);
    }
    // Reached even when every witness was cancelled, so the settings are written in any case.
    settings.Save();
    return chosen;
}
