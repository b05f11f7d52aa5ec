/*
 * Loads a link, and optionally its text, into the controls and writes them back to the caller's
 * own objects when OK finds the input valid. The tab in front decides the link's kind: it is
 * chosen from the link on opening and read again by both the check and the write-back. Cancel
 * leaves link and text as they were, because all edits stay in the controls until then.
 */
#include "dialogs/links/THyperlinkDlg.h"

#include "core/markup/EditEscapedText.h"
#include "core/markup/MarkupBrackets.h"
#include "editor/links/HyperlinkAddress.h"
#include "editor/links/THyperLink.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The edit is handed back through the reference, so the constructor's two calls fill EURL and
// EEMail while the returned page goes into the tab widget.
QWidget* AddressPage(QWidget* parent, QLineEdit*& edit)
{
    auto* page = new QWidget(parent);
    edit = new QLineEdit(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(edit);
    layout->addStretch(1);
    return page;
}

}  // namespace

THyperlinkDlg::THyperlinkDlg(QWidget* AOwner, THyperLink& AHyperLink, QString* AContent, bool* ARes)
    : QDialog(AOwner), HL(AHyperLink), Content(AContent), Res(ARes)
{
    setWindowTitle(tr("Hyperlink"));
    // Cleared before anything else, so a caller reads false however the dialog is left without a
    // successful OK.
    if (Res)
        *Res = false;
    PCTo = new QTabWidget(this);
    TSURL = AddressPage(PCTo, EURL);
    TSEmail = AddressPage(PCTo, EEMail);
    PCTo->addTab(TSURL, tr("URL"));
    PCTo->addTab(TSEmail, tr("e-mail"));

    PContent = new QWidget(this);
    EText = new QLineEdit(PContent);
    BVisible = new QCheckBox(tr("&Visible"), PContent);
    BVisible->setChecked(true);
    auto* textLabel = new QLabel(tr("&Text"), PContent);
    textLabel->setBuddy(EText);
    auto* contentLayout = new QHBoxLayout(PContent);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(textLabel);
    contentLayout->addWidget(EText, 1);
    contentLayout->addWidget(BVisible);

    EDescription = new QLineEdit(this);
    auto* infoLabel = new QLabel(tr("&Quick Info"), this);
    infoLabel->setBuddy(EDescription);
    auto* buttons = new QDialogButtonBox(this);
    // OK closes only through its handler, which checks the address first.
    OKBtn = buttons->addButton(tr("OK"), QDialogButtonBox::ActionRole);
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help)->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PCTo);
    layout->addWidget(PContent);
    auto* info = new QHBoxLayout;
    info->addWidget(infoLabel);
    info->addWidget(EDescription, 1);
    layout->addLayout(info);
    layout->addWidget(buttons);
    resize(420, 220);

    if (Content)
        SetEditEscapedText(EText, *Content);
    // Without a caller's text the row stays visible but disabled.
    PContent->setEnabled(Content != nullptr);
    // Typ 1 opens the e-mail tab and any other value the URL tab; OK then stores 0 or 1 for the
    // tab in front.
    if (HL.Typ == 1) {
        PCTo->setCurrentWidget(TSEmail);
        EEMail->setText(HL.Ref);
    } else {
        PCTo->setCurrentWidget(TSURL);
        EURL->setText(HL.Ref);
    }
    EDescription->setText(HL.Description);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool THyperlinkDlg::Valid() const
{
    // An empty text is refused only when the caller passed one. The text is not trimmed, so a
    // single blank passes.
    if (Content && EText->text().isEmpty())
        return false;
    if (PCTo->currentWidget() == TSURL)
        return HyperlinkAddress::IsWebAddress(EURL->text());
    return HyperlinkAddress::IsEmailAddress(EEMail->text());
}

void THyperlinkDlg::OKBtnClick()
{
    // Nothing has been written yet at this point, so a refused OK leaves the caller's link
    // untouched.
    if (!Valid())
        return;
    if (PCTo->currentWidget() == TSURL) {
        HL.Typ = 0;
        HL.Ref = EURL->text();
    } else {
        HL.Typ = 1;
        HL.Ref = EEMail->text();
    }
    if (Res)
        *Res = true;
    HL.Description = EDescription->text();
    if (Content) {
        *Content = GetEditEscapedText(EText, false, false);
        // Works on the text just taken from the box. The box starts checked, so this step needs
        // the user to clear it.
        if (!BVisible->isChecked())
            *Content = FormatAreaV(*Content);
    }
    accept();
}
