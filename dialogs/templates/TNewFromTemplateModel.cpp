/*
 * Keeps the chosen file as a full path together with its description, and renames and deletes
 * template files on disk. The Choose methods set FFileName and end in RefreshDescription, which
 * drops a path that is not an existing file. Load has to run before StartPage, which looks at the
 * loaded list.
 */
#include "dialogs/templates/TNewFromTemplateModel.h"

#include "core/files/TQRXIniFile.h"
#include "core/TPreferences.h"
#include "document/TemplateFolder.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

constexpr int32_t DeleteTemplateCaption = 98;
constexpr int32_t DeleteTemplateText = 99;
const QString PreferencesSection = QStringLiteral("Preferences");
const QString PathsSection = QStringLiteral("Paths");

// The description of a document file; empty when it cannot be read.
QString DescriptionOf(const QString& path)
{
    try {
        std::unique_ptr<TQRXMainFile> file = TQRXMainFile::GetPhysical(path, true);
        if (!file)
            return QString();
        TDateiFormat format(nullptr, false);
        QString description;
        format.ReadBeschreibung(*file, description);
        return description;
    } catch (const std::exception&) {
        // A file that cannot be read stays chosen and merely shows no description, since OkEnabled
        // looks at the path alone.
        return QString();
    }
}

}  // namespace

// Captions are appended directly to the folder, so it has to end with a separator.
TNewFromTemplateModel::TNewFromTemplateModel(const QString& folder) : FFolder(folder) {}

void TNewFromTemplateModel::Load()
{
    FTemplates.clear();
    // Only the last suffix is cut: "a.b.qrx" is listed as "a.b", and appending the extension gives
    // the file name back.
    for (const QFileInfo& file : TemplateFolder::Files(FFolder))
        FTemplates << file.completeBaseName();
}

int32_t TNewFromTemplateModel::StartPage() const
{
    if (FTemplates.isEmpty())
        return FilePage;
    const int32_t page = Settings().ReadInteger(PreferencesSection, QStringLiteral("TemplatesPage"), TemplatePage);
    // A stored value other than 0 or 1, say 7, falls back to the template page.
    return page == FilePage ? FilePage : TemplatePage;
}

QString TNewFromTemplateModel::StartFolder() const
{
    const QString documents = Preferences().Documents;
    const QString folder = Settings().ReadString(PathsSection, QStringLiteral("TemplateDocs"), documents);
    // The remembered folder may have been removed since the last run.
    return QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void TNewFromTemplateModel::ChooseTemplate(const QString& caption)
{
    FFileName = FFolder + caption + QLatin1String(TemplateFolder::Extension);
    RefreshDescription();
}

void TNewFromTemplateModel::ChooseFile(const QString& path)
{
    const QFileInfo info(path);
    // The isFile test also turns away a folder that is named like a document, such as "a.qrx".
    FFileName = info.isFile() && path.endsWith(QLatin1String(TemplateFolder::Extension)) ? info.absoluteFilePath()
                                                                                           : QString();
    RefreshDescription();
}

void TNewFromTemplateModel::ChooseNothing()
{
    FFileName.clear();
    RefreshDescription();
}

bool TNewFromTemplateModel::CanAccept(bool filePageActive, bool templateSelected) const
{
    // The disk is asked again, because the file may have vanished since it was chosen.
    return (filePageActive || templateSelected) && !FFileName.isEmpty() && QFileInfo(FFileName).isFile();
}

void TNewFromTemplateModel::RefreshDescription()
{
    // Clearing the path also disables OK, as when a listed template was removed by another
    // program.
    if (!FFileName.isEmpty() && !QFileInfo(FFileName).isFile())
        FFileName.clear();
    FDescription = FFileName.isEmpty() ? QString() : DescriptionOf(FFileName);
}

// The new caption passes the filter of saving, so a rename can never move
// a template out of its folder ("../x") or give it a name saving refuses.
QString TNewFromTemplateModel::RenameTemplate(const QString& oldCaption, const QString& typed)
{
    const QString caption = TemplateFolder::WithoutForbiddenChars(typed);
    // An edit without change ends here; further down its own file would count as a name already
    // taken and cause a beep.
    if (caption == oldCaption)
        return oldCaption;
    const QString oldFile = FFolder + oldCaption + QLatin1String(TemplateFolder::Extension);
    const QString newFile = FFolder + caption + QLatin1String(TemplateFolder::Extension);
    const bool usable = !caption.isEmpty() && caption != QLatin1String(".") && caption != QLatin1String("..");
    // The tests run from left to right, so the file is moved only when the name is usable and
    // free.
    if (!usable || QFileInfo::exists(newFile) || !QFile::rename(oldFile, newFile)) {
        TAppContext::Current().UI().Beep();
        return oldCaption;
    }
    // oldCaption has to be in FTemplates, since replace needs a valid index.
    FTemplates.replace(FTemplates.indexOf(oldCaption), caption);
    // The chosen file has moved along. Its contents are the same, so the description stays.
    if (FFileName == oldFile)
        FFileName = newFile;
    return caption;
}

bool TNewFromTemplateModel::DeleteTemplate(const QString& caption)
{
    if (ResFmtMessageBox(DeleteTemplateText, DeleteTemplateCaption, {caption},
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return false;
    if (!QFile::remove(FFolder + caption + QLatin1String(TemplateFolder::Extension)))
        return false;
    FTemplates.removeAll(caption);
    // The path must not go on naming the removed file.
    ChooseNothing();
    return true;
}

void TNewFromTemplateModel::StoreSettings(int32_t page, const QString& folder) const
{
    // StartPage and StartFolder read these same two keys at the next showing.
    Settings().WriteInteger(PreferencesSection, QStringLiteral("TemplatesPage"), page);
    Settings().WriteString(PathsSection, QStringLiteral("TemplateDocs"), folder);
}
