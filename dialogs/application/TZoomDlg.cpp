/*
 * Edits one whole number, the zoom factor, through a reference to the caller's variable. The
 * constructor shows the present value, fully selected so that typing replaces it, and accept()
 * parses, rounds and checks the new one before it writes.
 */
#include "dialogs/application/TZoomDlg.h"

#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int32_t ZoomHelp = 5015;

}  // namespace

TZoomDlg::TZoomDlg(QWidget* AOwner, int32_t& AZoom) : QDialog(AOwner), Zoom(AZoom)
{
    setWindowTitle(tr("Zoom"));
    setProperty("HelpContext", ZoomHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("&Enter New Zoom Factor:"), this);
    EZoom = new QLineEdit(QString::number(AZoom), this);
    EZoom->setObjectName(QStringLiteral("EZoom"));
    Label1->setBuddy(EZoom);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(EZoom);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TZoomDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    EZoom->selectAll();
}

// nearbyint rounds in the default mode, to the nearest with halves to the
// even neighbour, as typed numbers are rounded everywhere.
void TZoomDlg::accept()
{
    double value = 0;
    // Text that is no number becomes 0, which lies below MinZoom, so the range check below turns
    // it away too. Typing 9.5 rounds to 10 and passes, and 2000.5 rounds to 2000 and passes as
    // well.
    const double rounded = EditToFloat(EZoom, value) ? std::nearbyint(value) : 0;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is also
    // refused.
    if (!(rounded >= MinZoom && rounded <= MaxZoom)) {
        TAppContext::Current().UI().Beep();
        reject();
        return;
    }
    // The cast comes after the range check, because converting a double that does not fit into
    // int32_t is undefined.
    Zoom = int32_t(rounded);
    QDialog::accept();
}

int32_t ExecuteZoomDlg(QWidget* Owner, int32_t& Zoom)
{
    auto* dialog = new TZoomDlg(Owner, Zoom);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
