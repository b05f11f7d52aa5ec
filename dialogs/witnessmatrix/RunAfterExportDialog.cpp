#include "dialogs/witnessmatrix/RunAfterExportDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString ChooseProgramToRun(QWidget* owner, const QString& current)
{
    QFileDialog dialog(owner, QObject::tr("Application to execute after export"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Programs here are files with the execute right, whatever their name:
    // the listing is filtered by that right instead of by extension.
    dialog.setNameFilter(QObject::tr("Executable Files (*)"));
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (!current.isEmpty())
        dialog.setDirectory(QFileInfo(current).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
