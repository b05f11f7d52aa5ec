/*
 * Passes the document's dialog requests on to the free launcher functions and adds the owner
 * window, which the document does not supply itself. Where the caller wants yes or no, the modal
 * result is compared with Accepted; otherwise the launcher's answer is returned unchanged. The
 * leading :: is needed where member and launcher share a name, as lookup would otherwise stop at
 * the member.
 */
#include "dialogs/launchers/TWindowedDocumentDialogs.h"

#include "dialogs/export/TExportMssDlg.h"
#include "dialogs/export/TExportPlainTextDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/text/part/TDChildBas.h"

#include <QApplication>
#include <QDialog>

int32_t TWindowedDocumentDialogs::ExecuteAppNotNrDlg(int32_t Count, int32_t Kind)
{
    return ::ExecuteAppNotNrDlg(QApplication::activeWindow(), Count, Kind);
}

bool TWindowedDocumentDialogs::ExecuteDeleteMssDlg(TDatei&, std::vector<TMs>& Mss)
{
    return ::ExecuteDeleteMssDlg(QApplication::activeWindow(), Mss) == QDialog::Accepted;
}

// The dialog belongs to the window the command came from, else to the
// active one.
bool TWindowedDocumentDialogs::ExecuteFormatDlg(TDChildBas* AWnd, TDateiFormat& Format, QString& Beschreibung)
{
    // Null both for a null AWnd and for one that is not a widget; either way the active window
    // takes over.
    auto* owner = dynamic_cast<QWidget*>(AWnd);
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    return ::ExecuteFormatDlg(owner, Format, Beschreibung) == QDialog::Accepted;
}

int32_t TWindowedDocumentDialogs::ExecuteSiglaEditDlg(TDateiFormat& Format, bool Modal)
{
    return ::ExecuteSiglaEditDlg(QApplication::activeWindow(), Format, Modal);
}

void TWindowedDocumentDialogs::ExportPlainTextDlg(TDatei& D)
{
    ::ExecuteExportPlainTextDlg(QApplication::activeWindow(), D);
}

bool TWindowedDocumentDialogs::ExecuteExportMssDlg(TDatei& D, std::vector<TExportMssChoice>& Choices)
{
    return ::ExecuteExportMssDlg(QApplication::activeWindow(), D, Choices);
}
