/*
 * Lists the folder's templates with their time of change and copies a chosen caption into Name.
 */
#include "dialogs/templates/TSaveTemplateModel.h"

#include "document/TemplateFolder.h"

#include <QDateTime>
#include <QLocale>

TSaveTemplateModel::TSaveTemplateModel(const QString& folder) : FFolder(folder) {}

void TSaveTemplateModel::Load()
{
    FEntries.clear();
    for (const QFileInfo& file : TemplateFolder::Files(FFolder))
        FEntries.push_back({file.completeBaseName(), QLocale().toString(file.lastModified(), QLocale::ShortFormat)});
}

void TSaveTemplateModel::Choose(int32_t i)
{
    // An index outside the list, such as -1, leaves Name alone.
    if (i >= 0 && i < int32_t(FEntries.size()))
        Name = FEntries[size_t(i)].Caption;
}
