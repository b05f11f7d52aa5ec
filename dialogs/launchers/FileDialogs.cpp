/*
 * Sets up Qt's file dialogs for opening, saving and exporting, runs them modally and reports the
 * chosen file. Opening and saving share Prepare for the common settings and Run for the modal
 * part, and set their own mode in between. Exporting has its own dialog class, which ties the
 * default extension to the selected type and checks the target before the dialog may close. Both
 * routes build their type list with FilterToNameFilters.
 */
#include "dialogs/launchers/FileDialogs.h"

#include "document/container/TExportFile.h"
#include "document/seams/TOpenDialogRequest.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int32_t RegExFileTitle = 468;
constexpr int32_t RegExFileHelp = 235;

// The help context as a property of the dialog; the help button is the
// window's context-help hint, taken away for one run and given back after.
const char* const HelpContextProperty = "HelpContext";

class THelpContext {
public:
    // Context -1 is stored as 0 and hides the button; context 0 is stored as 0 too but leaves the
    // button alone. The property stays on the dialog after the run, only the button is restored.
    THelpContext(QFileDialog& dialog, int32_t context) : FDialog(dialog)
    {
        FDialog.setProperty(HelpContextProperty, std::max(context, 0));
        FHidden = context < 0;
        // Remembered so that the destructor does not give a button to a dialog that came without
        // one.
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
    // QFileInfo gives "." as the path of a bare name: "a.txt" leaves the dialog's directory as it
    // is, "/texts/a.txt" moves it to "/texts". This comes before selectFile, which looks for a
    // bare name in the current directory.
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
    // Lives until the function returns, so the button comes back only after exec() has ended.
    const THelpContext help(dialog, helpContext);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
}

constexpr int32_t FileErrorCaption = 19;

// The one extension a name filter such as "Unicode Text (*.txt)" stands
// for; empty for "*.*", several patterns or none.
QString FilterExtension(const QString& nameFilter)
{
    // "Text (*.txt)" gives "txt" and "Archive (*.tar.gz)" gives "tar.gz". "(*.htm *.html)" fails
    // on the blank and "(*.*)" on the second star, as the captured part may hold neither. Only a
    // bracket at the very end of the filter counts.
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([^*?\\[\\] ()]+)\\)\\s*$"));
    const QRegularExpressionMatch match = single.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Refuses a taken file before the question whether to replace it: the
// user stays in the dialog and chooses another name.
class TExportSaveDialog : public QFileDialog {
public:
    TExportSaveDialog(QWidget* owner, const TOpenDialogRequest& R, bool overwritePrompt)
        : QFileDialog(owner, R.Title, QFileInfo(R.FileName).path()), FDefaultExt(R.DefaultExt)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // Turns off only Qt's question about existing files; the check in accept() runs either
        // way.
        setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
        setAcceptMode(QFileDialog::AcceptSave);
        // The dialog keeps its filters simplified ("Ansi Text  (*.txt)" has
        // two blanks): the chosen one is found again among these.
        for (const QString& filter : FilterToNameFilters(R.Filter))
            FFilters << filter.simplified();
        setNameFilters(FFilters);
        // An index outside the list leaves the type the dialog starts with.
        if (R.FilterIndex >= 0 && R.FilterIndex < FFilters.size())
            selectNameFilter(FFilters[R.FilterIndex]);
        // Called once directly to set the extension for the starting type; the signal then covers
        // the types the user picks.
        FollowType(selectedNameFilter());
        connect(this, &QFileDialog::filterSelected, this, &TExportSaveDialog::FollowType);
        if (!R.FileName.isEmpty())
            selectFile(QFileInfo(R.FileName).fileName());
    }
    // indexOf gives -1 when the selected type is not in the list; that is reported as 0, the first
    // type.
    int32_t FilterIndex() const { return std::max(int32_t(FFilters.indexOf(selectedNameFilter())), 0); }

protected:
    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        if (IsTakenTarget(chosen)) {
            // The error object only supplies the message text; nothing is thrown.
            TAppContext::Current().UI().MessageBox(QString::fromStdString(TakenTargetError(chosen).what()),
                                                   LoadStr(FileErrorCaption), MsgBox::Ok | MsgBox::IconWarning);
            // Without the call to the base accept() the dialog does not close and its exec() goes
            // on.
            return;
        }
        QFileDialog::accept();
    }

private:
    // "Text (*.txt)" sets "txt"; "All (*.*)" has no single extension and falls back to the
    // caller's default.
    void FollowType(const QString& nameFilter)
    {
        const QString ext = FilterExtension(nameFilter);
        setDefaultSuffix(ext.isEmpty() ? FDefaultExt : ext);
    }

    QString FDefaultExt;
    QStringList FFilters;
};

}  // namespace

// "Text|*.txt;*.asc" becomes "Text (*.txt *.asc)", since Qt separates patterns by blanks. A name
// that already holds a bracket is taken unchanged, so its own bracket must contain the patterns.
QStringList FilterToNameFilters(const QString& Filter)
{
    const QStringList items = Filter.split(u'|');
    QStringList filters;
    // Steps over whole pairs: a last name without patterns is dropped, and an empty filter, which
    // splits into one item, gives an empty list.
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
    // Read whatever Run answered; value(0) gives an empty string when nothing is selected.
    FileName = Dialog.selectedFiles().value(0);
    return chosen;
}

QString ExecuteExportSaveDialog(QWidget* Owner, TOpenDialogRequest& R, bool OverwritePrompt)
{
    TExportSaveDialog dialog(Owner, R, OverwritePrompt);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Stored before the result is looked at, so a changed type is kept after Cancel too.
    R.FilterIndex = dialog.FilterIndex();
    return chosen ? dialog.selectedFiles().first() : QString();
}

bool OpenRegExFileDialog(QWidget* Window, QString& FileName)
{
    QFileDialog dialog(Window);
    const bool chosen = ExecuteOpenDialog(dialog, FileName, QStringLiteral("txt"),
                                          QStringLiteral("Text  (*.txt)|*.txt"), RegExFileTitle, RegExFileHelp);
    FileName = chosen ? dialog.selectedFiles().first() : QString();
    return chosen;
}
