/*
 * Asks for a chapter and a line number and hands both back through references to the caller's
 * variables. The constructor fills the boxes from a record held by the application context, and
 * accept() updates that record first and then copies it to the caller. Cancel goes straight to
 * reject(), so neither the record nor the caller's variables change.
 */
#include "dialogs/application/TLocationDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/TQRXUnicodeEdit.h"
#include "platform/TAppContext.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What was entered last, kept from one use of the dialog to the next.
struct TLastLocation {
    QString Cap;
    int32_t ZeilenNr = -1;
};

TLastLocation& LastLocation()
{
    return TAppContext::Current().Global<TLastLocation>();
}

}  // namespace

TLocationDlg::TLocationDlg(QWidget* AOwner, QString& ACap, int32_t& AZeilenNr)
    : QDialog(AOwner), Cap(ACap), ZeilenNr(AZeilenNr)
{
    setWindowTitle(tr("Goto Location"));
    setProperty("HelpContext", LocationHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const TLastLocation& last = LastLocation();
    ECap = new TQRXUnicodeEdit(this);
    ECap->setObjectName(QStringLiteral("ECap"));
    ECap->setText(last.Cap);
    LCap = new QLabel(tr("&Chapter"), this);
    LCap->setBuddy(ECap);
    EZeilenNr = new QLineEdit(this);
    EZeilenNr->setObjectName(QStringLiteral("EZeilenNr"));
    // A negative number stands for no line, so the box stays empty instead of showing -1; a
    // remembered 0 is shown.
    if (last.ZeilenNr >= 0)
        EZeilenNr->setText(QString::number(last.ZeilenNr));
    LZeilenNr = new QLabel(tr("&Line"), this);
    LZeilenNr->setBuddy(EZeilenNr);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* grid = new QGridLayout;
    grid->addWidget(LCap, 0, 0);
    grid->addWidget(ECap, 0, 1);
    grid->addWidget(LZeilenNr, 1, 0);
    grid->addWidget(EZeilenNr, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TLocationDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ECap->setFocus();
}

void TLocationDlg::accept()
{
    bool ok = false;
    // toInt clears ok for empty text, letters, fractions and numbers too large for int: " 42 "
    // gives 42, while "4.5" ends as -1.
    const int line = EZeilenNr->text().trimmed().toInt(&ok);
    TLastLocation& last = LastLocation();
    last.Cap = ECap->text();
    last.ZeilenNr = ok ? int32_t(line) : -1;
    Cap = last.Cap;
    ZeilenNr = last.ZeilenNr;
    QDialog::accept();
}

bool ExecuteLocationDlg(QWidget* Owner, QString& Caption, int32_t& Line)
{
    auto* dialog = new TLocationDlg(Owner, Caption, Line);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The comparison uses the code exec() returns, since the dialog is already deleted by then.
    return dialog->exec() == QDialog::Accepted;
}
