/*
 * Offers two options for the plain text export and starts it on OK. Both boxes begin unchecked and
 * their state is not stored here, so each new dialog starts the same. The export runs inside the
 * OK handler while the dialog is hidden, and the dialog is accepted only afterwards.
 */
#include "dialogs/export/TExportPlainTextDlg.h"

#include "convert/plaintext/PlainTextExport.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/RunModal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t ExportPlainTextHelp = 228;

}  // namespace

TExportPlainTextDlg::TExportPlainTextDlg(QWidget* AOwner, TDatei& AD) : QDialog(AOwner), D(AD)
{
    setWindowTitle(tr("Export Plain Text"));
    setObjectName(QStringLiteral("ExportPlainTextDlg"));
    setProperty("HelpContext", ExportPlainTextHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    BHidden = new QCheckBox(tr("&Write Hidden Text"), this);
    BHidden->setObjectName(QStringLiteral("BHidden"));
    BLineBreaks = new QCheckBox(tr("&Insert Line Breaks"), this);
    BLineBreaks->setObjectName(QStringLiteral("BLineBreaks"));
    // The call sets the three button pointers, so it must come before they are connected.
    auto* buttons = AddOkCancelHelp(this, BOK, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BHidden);
    layout->addWidget(BLineBreaks);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(BOK, &QPushButton::clicked, this, &TExportPlainTextDlg::BOKClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog closes whatever the export did: a failure has been reported.
void TExportPlainTextDlg::BOKClick()
{
    // The dialog leaves the screen before the export asks its own questions; its boxes keep their
    // state while hidden and can still be read.
    hide();
    AskAndExportPlainText(D, BHidden->isChecked(), BLineBreaks->isChecked());
    accept();
}

void ExecuteExportPlainTextDlg(QWidget* Owner, TDatei& D)
{
    RunModal<TExportPlainTextDlg>(Owner, D);
}
