#include "dialogs/launchers/FileDialogs.h"

#include "resources/StringTable.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr int32_t RegExFileTitle = 468;
constexpr int32_t RegExFileHelp = 235;

// The help context as a property of the dialog; the help button is the
// window's context-help hint, taken away for one run and given back after.
const char* const HelpContextProperty = "HelpContext";

class THelpContext {
public:
    THelpContext(QFileDialog& dialog, int32_t context) : FDialog(dialog)
    {
        FDialog.setProperty(HelpContextProperty, std::max(context, 0));
        FHidden = context < 0;
        FHadButton = FDialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        if (FHidden)
            FDialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    }
    ~THelpContext()
    {
        if (FHidden && FHadButton)
            FDialog.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    }

private:
    QFileDialog& FDialog;
    bool FHidden = false;
    bool FHadButton = false;
};

void Prepare(QFileDialog& dialog, const QString& fileName, const QString& defaultExt, const QString& filter,
             int32_t titleId)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QFileInfo file(fileName);
    if (!fileName.isEmpty() && file.path() != QStringLiteral("."))
        dialog.setDirectory(file.path());
    dialog.selectFile(file.fileName());
    dialog.setDefaultSuffix(defaultExt);
    const QStringList filters = FilterToNameFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    dialog.setWindowTitle(LoadStr(titleId));
}

bool Run(QFileDialog& dialog, int32_t helpContext)
{
    const THelpContext help(dialog, helpContext);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
}

}  // namespace

QStringList FilterToNameFilters(const QString& Filter)
{
    const QStringList items = Filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString patterns = QString(items[i + 1]).replace(u';', u' ');
        filters << (items[i].contains(u'(') ? items[i] : items[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

bool ExecuteOpenDialog(QFileDialog& Dialog, const QString& FileName, const QString& DefaultExt,
                       const QString& Filter, int32_t TitleId, int32_t HelpContext)
{
    Prepare(Dialog, FileName, DefaultExt, Filter, TitleId);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(Dialog, HelpContext);
}

bool ExecuteSaveDialog(QFileDialog& Dialog, QString& FileName, const QString& DefaultExt,
                       const QString& Filter, int32_t TitleId, int32_t HelpContext)
{
    Prepare(Dialog, FileName, DefaultExt, Filter, TitleId);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    const bool chosen = Run(Dialog, HelpContext);
    FileName = Dialog.selectedFiles().value(0);
    return chosen;
}

bool OpenRegExFileDialog(QWidget* Window, QString& FileName)
{
    QFileDialog dialog(Window);
    const bool chosen = ExecuteOpenDialog(dialog, FileName, QStringLiteral("txt"),
                                          QStringLiteral("Text  (*.txt)|*.txt"), RegExFileTitle, RegExFileHelp);
    FileName = chosen ? dialog.selectedFiles().first() : QString();
    return chosen;
}
