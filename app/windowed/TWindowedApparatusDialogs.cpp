/*
 * Connects the apparatus editor to its dialogs and picks an owner widget for each. The modal ones
 * hang on the active document window; the reference options and the messages fall back to the
 * application's active window when there is none. The witness popup hangs on the main window
 * instead and does not block the caller. Nothing is kept between calls.
 */
#include "app/windowed/TWindowedApparatusDialogs.h"

#include "app/mainwindow/TMainForm.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"
#include "dialogs/sigla/TMsgWithSiglaDlg.h"
#include "dialogs/sigla/TShowStemma.h"
#include "document/text/part/TDCFile.h"
#include "editor/sigla/TFindSiglaWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

TDChild* ActiveDocumentWindow()
{
    TWindowHost* host = TWindowHost::Current();
    return host != nullptr ? host->ActiveDChild() : nullptr;
}

}  // namespace

bool TWindowedApparatusDialogs::ReferenceOptions(uint16_t& Flags, uint16_t& Mask)
{
    QWidget* owner = ActiveDocumentWindow();
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    return ExecuteReferenceFlgDlg(owner, Flags, Mask) == QDialog::Accepted;
}

bool TWindowedApparatusDialogs::FindSigla(TDatei& D)
{
    // The guarded pointer turns null if the window is destroyed while the dialog runs, so the send
    // callback never holds a dangling address.
    QPointer<QWidget> owner = ActiveDocumentWindow();
    auto send = [owner](int32_t command) {
        if (TCommandTarget* target = CommandTargetOf(owner.data()))
            target->PerformCommand(command, 0);
    };
    auto setSearchUntil = [] {
        if (TMainForm* main = MainForm())
            main->SetSearchUntil();
    };
    RunModal<TFindSiglaWnd>(owner.data(), D, send, setSearchUntil);
    return false;
}

void TWindowedApparatusDialogs::ShowWitnessGroups(const std::vector<TWitnessReading>& Readings, int32_t Realm,
                                                  const std::vector<TBlockMs>& Mss, TDateiFormat& Format)
{
    QWidget* owner = MainForm();
    // show() returns at once and the popup lives on after this call, so it is made on the heap.
    auto* popup = new TShowStemma(owner, Format, Mss, Realm, Readings);
    popup->show();
}

// The row takes the face of the standard paragraph format of the window
// the message is about.
void TWindowedApparatusDialogs::MessageWithSigla(const QString& Caption, const QString& Text,
                                                 const std::vector<TBlockMs>& Mss, TDateiFormat& Format)
{
    TDChild* window = ActiveDocumentWindow();
    QString face;
    // Part() is read only once File() is known to be non-null; otherwise face stays empty and the
    // dialog receives it so.
    if (window != nullptr && window->File() != nullptr)
        face = window->Part().Ab.A[0].Schrift.SchriftFontName();
    std::vector<TMs> mss;
    BlockMsArrayToMs(Mss, mss);
    RunModal<TMsgWithSiglaDlg>(window != nullptr ? static_cast<QWidget*>(window) : QApplication::activeWindow(),
                               Text, Caption, Format, std::move(mss), face);
}
