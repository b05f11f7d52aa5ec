/*
 * Carries out the File menu's commands by way of the shared menu routines and the document shell.
 * Each command looks up its document when it runs, so nothing here holds on to one. Failures end
 * here: New beeps, opening stays quiet, and saving and closing go through Reporting, which shows a
 * message unless the abort was silent.
 */
#include "app/mainwindow/TFileCommands.h"

#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/TRecentFiles.h"
#include "document/seams/TDateiShell.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int32_t OpenTitle = 15;
constexpr int32_t OpenHelpContext = 201;

// A failure the document layer did not report itself reaches the user
// here; a silent abort has been reported already.
template <class F>
void Reporting(F&& action)
{
    try {
        action();
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

}  // namespace

TOpenDialogRequest TFileCommands::OpenRequest()
{
    TOpenDialogRequest R;
    // The closing slash marks the text as a folder without a file name. cleanPath drops a slash
    // already there, so "/home/texts/" and "/home/texts" both give "/home/texts/".
    const QString folder = Preferences().Documents;
    // The dialog starts in the folder of the proposed name.
    R.FileName = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + u'/';
    R.DefaultExt = QStringLiteral("qrx");
    R.Filter = QStringLiteral("Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr");
    R.FilterIndex = 0;
    R.Title = LoadStr(OpenTitle);
    R.HelpContext = OpenHelpContext;
    return R;
}

void TFileCommands::New()
{
    try {
        MenuRoutines().M_New();
    } catch (...) {
        // Whatever was thrown, the user only hears a beep; no message appears.
        TAppContext::Current().UI().Beep();
    }
}

// Opening failures have been shown where they arose.
void TFileCommands::OpenWithWindows(const QString& path)
{
    try {
        MenuRoutines().Get(path);
    } catch (...) {
    }
}

void TFileCommands::Open()
{
    const QString chosen = DateiShell().OpenDialog(OpenRequest());
    // An empty name means that nothing was chosen, and the preferred folder stays as it was.
    if (chosen.isEmpty())
        return;
    OpenWithWindows(chosen);
    // The folder is remembered even when opening failed, because OpenWithWindows lets no exception
    // out. The next OpenRequest starts there.
    Preferences().Documents = QFileInfo(chosen).absolutePath();
}

void TFileCommands::OpenRecent(int32_t index)
{
    const QStringList& items = TAppContext::Current().Global<TRecentFiles>().Items();
    // Guards against an index past the end of the list, which is read afresh at each call.
    if (index >= 0 && index < items.size())
        OpenWithWindows(items[index]);
}

void TFileCommands::Save()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.Active())
        Reporting([&] { routines.M_Save(*D); });
}

// In list order; a document loaded only as another's reference is left alone.
void TFileCommands::SaveAll()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    // Each document has its own Reporting, so one that fails to save does not keep the following
    // ones from being saved.
    for (TDatei* D : routines.ShownDocuments())
        Reporting([&] { routines.M_Save(*D); });
}

void TFileCommands::SaveAs()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.Active())
        Reporting([&] { routines.M_SaveAs(*D); });
}

void TFileCommands::Close()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    if (TDatei* D = routines.Active())
        Reporting([&] { routines.M_Close(*D, false); });
}

void TFileCommands::Exit()
{
    // An empty function is allowed and makes Exit do nothing; calling it would throw
    // std::bad_function_call.
    if (FCloseMainWindow)
        FCloseMainWindow();
}
