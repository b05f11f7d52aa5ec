/*
 * Edits the rules text of one siglum in a plain text memo. The text is decoded from the legacy
 * code page with bare line feeds when the dialog opens, and encoded again with CR LF when it is
 * accepted. The simple-groups dialog passes its result through the same decoding into the memo, so
 * the siglum's rules change only in accept().
 */
#include "dialogs/sigla/TMssRulesDlg.h"

#include "core/text/LegacyCodePage.h"
#include "core/witnesses/TSiglum.h"
#include "dialogs/sigla/TMssGroupsDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rules keep their lines as CR LF; the memo has bare line feeds.
QString MemoText(const QByteArray& rules)
{
    return FromLegacyCodePage(rules).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

TMssRulesDlg::TMssRulesDlg(QWidget* owner, TSiglum& sig) : QDialog(owner), FSig(sig)
{
    setWindowTitle(QStringLiteral("Mss Grouping Rules"));
    setObjectName(QStringLiteral("MssRulesDlg"));
    auto* group = new QGroupBox(QStringLiteral("&Rules"), this);
    MRules = new QPlainTextEdit(group);
    MRules->setObjectName(QStringLiteral("MRules"));
    MRules->setPlainText(MemoText(sig.Rules));
    // The filter sees key presses before the memo handles them, which lets the dialog take some of
    // them for itself.
    MRules->installEventFilter(this);
    BSimpleRules = new QPushButton(QStringLiteral("Create &New Simple Rules"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(MRules);
    groupLayout->addWidget(BSimpleRules);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BOK = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(BSimpleRules, &QPushButton::clicked, this, &TMssRulesDlg::BSimpleRulesClick);
    resize(420, 300);
}

void TMssRulesDlg::accept()
{
    // The memo text has bare line feeds, so each becomes exactly one CR LF: "a\nb" is stored as
    // "a\r\nb".
    FSig.Rules = ToLegacyCodePage(MRules->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    QDialog::accept();
}

// In the memo Enter starts a line; Ctrl+Enter confirms, Esc cancels.
bool TMssRulesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MRules && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Without Ctrl the event
        // passes on to the memo; returning true keeps a handled key from it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMssRulesDlg::BSimpleRulesClick()
{
    // The groups dialog writes into this local text, so a cancel there leaves the memo as it was.
    // Accepting replaces the whole memo, including unsaved edits.
    QByteArray rules;
    TMssGroupsDlg groups(this, FSig, rules);
    if (groups.exec() == QDialog::Accepted)
        MRules->setPlainText(MemoText(rules));
}
