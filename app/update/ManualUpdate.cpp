/*
 * Carries out an update asked for from the Help menu. InstallInternetUpdate stores a launcher, and
 * each call of it builds a fresh check and a TUpdateWindow and passes both to HelpInternetUpdate.
 * From there the order is fixed: ask the service, close the documents, open the browser, close the
 * main window. A refusal at one of the first two steps returns before anything later has happened.
 */
#include "app/update/ManualUpdate.h"

#include "app/help/THelpLaunchers.h"
#include "app/mainwindow/TMainForm.h"
#include "app/update/TDownloadUpdateFetcher.h"
#include "app/update/TUpdateCheck.h"
#include "app/update/UpdateAddresses.h"
#include "core/GeneralProcs.h"
#include "core/InstalledBuild.h"
#include "document/TDateien.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace manual_update_detail {

constexpr int32_t UpdateCaption = 370;
constexpr int32_t AlreadyLatestText = 371;
constexpr int32_t NoInternetText = 70;

}  // namespace manual_update_detail

void HelpInternetUpdate(TUpdateCheck& check, QWidget* owner, const TUpdateWindow& window)
{
    // The question appears when UpdateSeemsNewer gives false; after a failed request it gives
    // true, so the update goes on unasked.
    if (!check.UpdateSeemsNewer(owner)
        && ResMessageBoxWnd(owner, manual_update_detail::AlreadyLatestText, manual_update_detail::UpdateCaption,
                            MsgBox::YesNo | MsgBox::IconQuestion)
               != MsgBox::IdYes)
        return;
    if (!window.CloseQuery())
        return;
    try {
        OpenURL(UpdateInstallerUrl(), manual_update_detail::NoInternetText);
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), QStringLiteral("Lectiora"),
                                               MsgBox::Ok | MsgBox::IconError);
        return;
    }
    window.Close();
}

void InstallInternetUpdate()
{
    HelpLaunchers().InternetUpdate = [](QWidget* owner) {
        // The check keeps a reference to the fetcher, so the fetcher is declared first and
        // outlives it.
        TDownloadUpdateFetcher fetcher;
        TUpdateCheck check(fetcher, InstalledBuildDate());
        const TUpdateWindow window{[] { return Dateien().CanClose(); },
                                   [] {
                                       if (TMainForm* form = MainForm())
                                           form->close();
                                   }};
        HelpInternetUpdate(check, owner, window);
    };
}
