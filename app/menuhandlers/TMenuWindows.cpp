/*
 * Each method forwards a menu item's request to the launcher that opens the window or dialog, and
 * hands back the launcher's answer where there is one. The object doing this sits in a slot of the
 * application context, so one put there with SetMenuWindows serves the later calls of MenuWindows.
 * Three methods do more than forward: the file search is given its callback for opening documents,
 * the viewer is made by the main window's maker and added as an MDI child, and the printer set-up
 * runs a page dialog on the print settings' printer.
 */
#include "app/menuhandlers/TMenuWindows.h"

#include "app/mainwindow/TMainForm.h"
#include "dialogs/filesearch/TFileSearchDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TAppContext.h"
#include "print/printing/TQRXPrintDialog.h"
#include "resources/NotAvailable.h"

#include <QMdiSubWindow>
#include <QPageSetupDialog>

namespace {

// A fresh slot already holds the forwarding object, so MenuWindows can dereference it without an
// earlier SetMenuWindows.
struct TMenuWindowsSlot {
    std::unique_ptr<TMenuWindows> Windows = std::make_unique<TMenuWindows>();
};

}  // namespace

TMenuWindows& MenuWindows()
{
    return *TAppContext::Current().Global<TMenuWindowsSlot>().Windows;
}

// The object held before is destroyed here, so a reference kept from MenuWindows does not survive
// the call. The new one must not be null, because MenuWindows dereferences it.
void SetMenuWindows(std::unique_ptr<TMenuWindows> windows)
{
    TAppContext::Current().Global<TMenuWindowsSlot>().Windows = std::move(windows);
}

// Found documents open as the main window opens any file it is given.
QWidget* TMenuWindows::FileSearch(QWidget* Owner)
{
    QWidget* shown = ShowFileSearchDlg(Owner);
    // The cast gives null both when nothing opened and when the window is of another class; the
    // callback is then left alone. The callback keeps a plain pointer to the main window, which
    // must outlive its use.
    auto* search = qobject_cast<TFileSearchDlg*>(shown);
    if (auto* form = dynamic_cast<TMainForm*>(Owner); search != nullptr && form != nullptr)
        search->OpenDocument = [form](const QString& path) { form->OpenFile(path); };
    return shown;
}

bool TMenuWindows::IsFileSearch(const QWidget* Window)
{
    return IsFileSearchDlg(Window);
}

QWidget* TMenuWindows::FindWitnesses(QWidget* Owner)
{
    return ShowFindMssWnd(Owner);
}

QWidget* TMenuWindows::Navigator(QWidget* Owner)
{
    return ShowDocNavigation(Owner);
}

QWidget* TMenuWindows::ManualCollation(QWidget* Owner, TDatei& D)
{
    return ShowManualCollation(Owner, D);
}

// The viewer comes with the facsimile windows, which fill in the main
// window's maker.
QWidget* TMenuWindows::NewGraphicsViewer(TMainForm& Owner)
{
    if (!Owner.MakeGraphicsViewer) {
        SayNotAvailable();
        return nullptr;
    }
    QWidget* viewer = Owner.MakeGraphicsViewer(nullptr);
    if (viewer != nullptr)
        Owner.AddMDIChild(viewer)->show();
    return viewer;
}

void TMenuWindows::UndoList(QWidget* Owner, QPoint Where, TDatei& D, bool Modal)
{
    ExecuteUndoDlg(Owner, Where, D, Modal);
}

int32_t TMenuWindows::Collate(QWidget* Owner, TDatei& D)
{
    return ExecuteCollateDlg(Owner, D);
}

int32_t TMenuWindows::Statistics(QWidget* Owner, TDatei& D)
{
    return ExecuteStatisticsDlg(Owner, D);
}

int32_t TMenuWindows::Index(QWidget* Owner, TDatei& D)
{
    return ExecuteIndexDlg(Owner, D);
}

int32_t TMenuWindows::AutotextEditor(QWidget* Owner)
{
    return ExecuteShortcutEditDlg(Owner);
}

int32_t TMenuWindows::Preferences(QWidget* Owner)
{
    return ExecutePreferencesDlg(Owner);
}

int32_t TMenuWindows::HyphenationMechanisms(QWidget* Owner)
{
    return ExecuteHyphMechanDlg(Owner);
}

// The set-up edits the printer that the next print starts from.
bool TMenuWindows::PrinterSetup(QWidget* Owner)
{
    TQRXPrintDialog* settings = MakeQRXPrintDialog();
    if (settings == nullptr)
        return false;
    // The dialog works on the settings' own printer through a pointer, not on a copy. Its result
    // is ignored, so true means that there was a printer to set up, even if the user cancelled.
    QPageSetupDialog dialog(&settings->Printer(), Owner);
    dialog.exec();
    return true;
}
