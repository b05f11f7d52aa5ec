/*
 * Shows the user an address to open in the browser and takes the verification code that is typed
 * in afterwards. The default button follows these two steps: Enter opens the address while the
 * code box is empty and confirms the dialog once it holds text. The code reaches the caller's
 * string just before accept(), so Cancel leaves that string alone.
 */
#include "dialogs/bibliography/TBiblAuthDlg.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t AuthDlgBrowserText = 443;
constexpr int32_t AuthDlgBrowserCaption = 444;

}  // namespace

TBiblAuthDlg::TBiblAuthDlg(QWidget* Owner, QString& Code, const QString& Address)
    : QDialog(Owner), FCode(Code), FAddress(Address)
{
    setWindowTitle(tr("Bibliography Authorisation"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("This tool requires authorization. Please open the following URL in your web browser "
                                "and follow the instructions in order to receive a verification code:"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    EURL = new QPlainTextEdit(Address, this);
    EURL->setReadOnly(true);
    // A text edit receives its mouse events on the viewport, not on the widget itself, so the
    // filter has to sit there.
    EURL->viewport()->installEventFilter(this);
    layout->addWidget(EURL);
    BOpenURL = new QPushButton(tr("&Open in Browser"), this);
    layout->addWidget(BOpenURL);
    layout->addWidget(new QLabel(tr("Then enter your verification code here:"), this));
    ECode = new QLineEdit(this);
    layout->addWidget(ECode);
    auto* buttons = new QDialogButtonBox(this);
    BOK = buttons->addButton(QDialogButtonBox::Ok);
    BCancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // Without this, OK would become the default button whenever it gets the focus, whatever the
    // code box holds.
    BOK->setAutoDefault(false);
    BOpenURL->setDefault(true);
    connect(BOpenURL, &QPushButton::clicked, this, [this] { OpenURL(); });
    // Runs on every change, so clearing the code box again gives the default back to the browser
    // button.
    connect(ECode, &QLineEdit::textChanged, this, [this](const QString& code) {
        BOpenURL->setDefault(code.isEmpty());
        BOK->setDefault(!code.isEmpty());
    });
    connect(BOK, &QPushButton::clicked, this, [this] {
        FCode = ECode->text();
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TBiblAuthDlg::OpenURL()
{
    // A failed start is reported and the dialog stays open; the address can still be copied by
    // hand.
    if (!TAppContext::Current().Shell().Open(FAddress))
        ResMessageBox(AuthDlgBrowserText, AuthDlgBrowserCaption, MsgBox::IconError | MsgBox::Ok);
}

// A click selects the whole address, ready to be copied.
bool TBiblAuthDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EURL->viewport() && event->type() == QEvent::MouseButtonRelease)
        EURL->selectAll();
    // The click is only observed here: passing it to the base lets the viewport handle it as
    // usual.
    return QDialog::eventFilter(watched, event);
}
