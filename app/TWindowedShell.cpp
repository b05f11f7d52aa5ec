/*
 * Carries requests from the document layer to the main window, to modal dialogs and to the
 * document navigator. Status calls are dropped while there is no main window, so callers need not
 * check for one. The file dialogs take the main window as parent and answer with a path, where an
 * empty string means that nothing was chosen. Navigator calls go through static hooks and do not
 * look at the main window.
 */
#include "app/TWindowedShell.h"

#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TSCEUpdateReferences.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/navigation/TDocNavigation.h"
#include "dialogs/templates/TMergeAppDlg.h"
#include "dialogs/templates/TNewFromTemplateDlg.h"
#include "dialogs/templates/TSaveTemplateDlg.h"

#include <QFileDialog>
#include <QFileInfo>

void TWindowedShell::SetStatusLine(const QString& text)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusLine(text);
}

// The location is wrapped in a new event object whose ownership passes to the main window; without
// a window no event is made.
void TWindowedShell::SetStatusClick(const TLocation& L)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusClickEvent(std::make_unique<TSCEUpdateReferences>(L));
}

void TWindowedShell::SetBackgroundStatus(const QString& text)
{
    if (MainForm() != nullptr)
        MainForm()->SetBackgroundStatus(text);
}

void TWindowedShell::SetStatusGauge(int32_t percent)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusGauge(percent);
}

void TWindowedShell::BringApplicationToFront()
{
    if (MainForm() == nullptr)
        return;
    // Raising changes only the stacking order; activating then asks for the keyboard focus as
    // well.
    MainForm()->raise();
    MainForm()->activateWindow();
}

QString TWindowedShell::SaveDialog(const QString& proposed, const QString& folder)
{
    QFileDialog dialog(MainForm(), QStringLiteral("Save As"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Lectiora documents (*.qrx)"));
    // A name typed without an extension gets this one: "essay" comes back as "essay.qrx".
    dialog.setDefaultSuffix(QStringLiteral("qrx"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

namespace {

// An open dialog of the program's own kind set up from a request.
void SetUpOpenDialog(QFileDialog& dialog, const TOpenDialogRequest& R)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = FilterToNameFilters(R.Filter);
    dialog.setNameFilters(filters);
    // The index counts from 0. With three filters, 0 to 2 select one; -1 or 3 is ignored and the
    // dialog keeps its own choice.
    if (R.FilterIndex >= 0 && R.FilterIndex < filters.size())
        dialog.selectNameFilter(filters[R.FilterIndex]);
    dialog.setDefaultSuffix(R.DefaultExt);
    // Only the bare name is preselected, because the caller has already opened the dialog in the
    // folder of this file.
    if (!R.FileName.isEmpty())
        dialog.selectFile(QFileInfo(R.FileName).fileName());
}

}  // namespace

QString TWindowedShell::OpenDialog(const TOpenDialogRequest& R)
{
    // A request without a folder, such as "a.qrx", has the path "." and so starts in the current
    // directory.
    QFileDialog dialog(MainForm(), R.Title, QFileInfo(R.FileName).path());
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpOpenDialog(dialog, R);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString TWindowedShell::SaveFileDialog(TOpenDialogRequest& R)
{
    return ExecuteExportSaveDialog(MainForm(), R);
}

bool TWindowedShell::SyncWindowsAlways() const
{
    // Without a main window the answer is true, not false.
    return MainForm() == nullptr || MainForm()->SyncWindowsAlways();
}

QString TWindowedShell::ChooseTemplate()
{
    return ExecuteNewFromTemplateDlg(MainForm());
}

bool TWindowedShell::SaveTemplateDialog(QString& Name)
{
    return ExecuteSaveTemplateDlg(MainForm(), Name);
}

void TWindowedShell::DateiAbmelden(TDatei& D)
{
    if (MainForm() != nullptr)
        MainForm()->DateiAbmelden(D);
}

bool TWindowedShell::MergeAppDialog(TDatei& FD, TDatei& Source, TMergeAppModel& Choice)
{
    return TMergeAppDlg::Instance(MainForm()).Execute(FD, Source, Choice);
}

void TWindowedShell::NavigatorUpdate()
{
    DocNavigationHooks::Update();
}

void TWindowedShell::NavigatorBeginUpdate()
{
    DocNavigationHooks::BeginUpdate();
}

void TWindowedShell::NavigatorEndUpdate()
{
    DocNavigationHooks::EndUpdate();
}

void TWindowedShell::NavigatorSelect(TDCFile& part)
{
    DocNavigationHooks::SelectPart(part);
}
