/*
 * Lets the user type a list of manuscripts and turns the text into witness entries in the caller's
 * vector. The launcher creates the dialog on the heap and runs it modally, and accept() does the
 * parsing. The dialog holds just a reference to the vector, so the vector must outlive it.
 */
#include "dialogs/application/TDeleteMssDlg.h"

#include "core/text/LegacyCodePage.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TUserInteraction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t DeleteMssHelp = 5016;
constexpr int32_t ProceedQuestion = 542;
constexpr int32_t ConfirmCaption = 543;

}  // namespace

TDeleteMssDlg::TDeleteMssDlg(QWidget* AOwner, std::vector<TMs>& AMss) : QDialog(AOwner), Mss(AMss)
{
    setWindowTitle(tr("Delete Manuscripts"));
    setProperty("HelpContext", DeleteMssHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("&Manuscripts to Delete:"), this);
    MMss = new QPlainTextEdit(this);
    MMss->setObjectName(QStringLiteral("MMss"));
    MMss->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the buttons instead of putting a tab character into the list.
    MMss->setTabChangesFocus(true);
    Label1->setBuddy(MMss);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(MMss);
    layout->addWidget(buttons);
    resize(330, 200);

    connect(OKBtn, &QPushButton::clicked, this, &TDeleteMssDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    MMss->setFocus();
}

// Witness references are digits and letters: the list is read in the
// legacy code page, where anything else is skipped anyway.
void TDeleteMssDlg::accept()
{
    // Any answer but OK returns before the base accept(), so the dialog stays open with the typed
    // text and the vector is untouched.
    if (ResMessageBox(ProceedQuestion, ConfirmCaption, MsgBox::OkCancel | MsgBox::IconQuestion) != MsgBox::IdOk)
        return;
    ParseMsList(ToLegacyCodePage(MMss->toPlainText()), Mss);
    QDialog::accept();
}

int32_t ExecuteDeleteMssDlg(QWidget* Owner, std::vector<TMs>& Mss)
{
    // With WA_DeleteOnClose set, exec() deletes the dialog before it returns the result code, so
    // the pointer is dead afterwards.
    auto* dialog = new TDeleteMssDlg(Owner, Mss);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
