/*
 * Builds the dialog's widgets in code, fills them from the line reference and writes them back on
 * OK. While the dialog is open, clicks change only the widgets: SettingsUpdate works out the
 * chapter box's caption and the state of the separator fields from what is checked. BOKClick alone
 * changes the reference, so Cancel needs no undoing. The reference is held, not copied, and must
 * outlive the dialog.
 */
#include "dialogs/links/TCreateCrossDocRefDlg.h"

#include "core/markup/MarkupConversion.h"
#include "editor/links/TCrossDocLineReference.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// "P&age" with the text "Chapter" looks for "a", finds it at index 2 and gives "Ch&apter". The
// text comes back without an accelerator when the old caption has none, ends in the ampersand, or
// has a letter the new text lacks. Case counts: "P" does not match "p".
QString KeepAccelerator(const QString& OldCaption, const QString& NewText)
{
    const qsizetype amp = OldCaption.indexOf(u'&');
    if (amp < 0 || amp + 1 >= OldCaption.size())
        return NewText;
    const qsizetype at = NewText.indexOf(OldCaption[amp + 1], 0, Qt::CaseSensitive);
    if (at < 0)
        return NewText;
    return NewText.left(at) + u'&' + NewText.mid(at);
}

TCreateCrossDocRefDlg::TCreateCrossDocRefDlg(QWidget* AOwner, TCrossDocLineReference& ALineReference)
    : QDialog(AOwner), TR(ALineReference)
{
    setWindowTitle(tr("Cross-Document Reference"));
    // The dialog does not free itself on closing, so its widgets can still be read afterwards; its
    // creator or the owner window frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* to = new QGroupBox(tr("To"), this);
    ETag = new QLabel(to);
    EDocument = new QLabel(to);
    auto* toLayout = new QHBoxLayout(to);
    toLayout->addWidget(new QLabel(tr("Tag"), to));
    toLayout->addWidget(ETag);
    toLayout->addWidget(new QLabel(tr("in"), to));
    toLayout->addWidget(EDocument, 1);

    auto* use = new QGroupBox(tr("&Reference"), this);
    RGUseChapter = new QRadioButton(tr("Chapter"), use);
    RGUsePage = new QRadioButton(tr("Page"), use);
    FUse = new QButtonGroup(this);
    // The ids match the values of TR.Use: 0 for chapter, 1 for page.
    FUse->addButton(RGUseChapter, 0);
    FUse->addButton(RGUsePage, 1);
    auto* useLayout = new QHBoxLayout(use);
    useLayout->addWidget(RGUseChapter);
    useLayout->addWidget(RGUsePage);

    auto* show = new QGroupBox(tr("Show"), this);
    BChapter = new QCheckBox(tr("Ch&apter"), show);
    BLine = new QCheckBox(tr("&Line"), show);
    // The separator's label, field and check box share one panel, so that SettingsUpdate can hide
    // them together.
    PSeparator = new QWidget(show);
    EComma = new QLineEdit(PSeparator);
    BSeparatorDefault = new QCheckBox(tr("Use &document settings"), PSeparator);
    auto* separatorLabel = new QLabel(tr("&Separator"), PSeparator);
    separatorLabel->setBuddy(EComma);
    auto* separatorLayout = new QHBoxLayout(PSeparator);
    separatorLayout->setContentsMargins(0, 0, 0, 0);
    separatorLayout->addWidget(separatorLabel);
    separatorLayout->addWidget(EComma);
    separatorLayout->addWidget(BSeparatorDefault);
    EBis = new QLineEdit(show);
    auto* untilLabel = new QLabel(tr("&Until"), show);
    untilLabel->setBuddy(EBis);
    BBrokenWord2Lines = new QCheckBox(tr("Quote &2nd line for broken single word"), show);
    auto* showLayout = new QVBoxLayout(show);
    auto* checks = new QHBoxLayout;
    checks->addWidget(BChapter);
    checks->addWidget(BLine);
    checks->addStretch(1);
    showLayout->addLayout(checks);
    showLayout->addWidget(PSeparator);
    auto* until = new QHBoxLayout;
    until->addWidget(untilLabel);
    until->addWidget(EBis, 1);
    showLayout->addLayout(until);
    showLayout->addWidget(BBrokenWord2Lines);

    BDefault = new QCheckBox(tr("Re&member settings"), this);
    auto* buttons = new QDialogButtonBox(this);
    BOK = buttons->addButton(QDialogButtonBox::Ok);
    BCancel = buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help)->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(to);
    layout->addWidget(use);
    layout->addWidget(show);
    layout->addWidget(BDefault);
    layout->addWidget(buttons);

    // Only the last extension is cut off: "part.one.txt" is shown as "part.one".
    EDocument->setText(QFileInfo(TR.TargetPath(true)).completeBaseName());
    ETag->setText(QString::fromUtf8(TR.Tag));
    (TR.Use == 1 ? RGUsePage : RGUseChapter)->setChecked(true);
    BChapter->setChecked(TR.Chapter);
    // Separator and range text are stored as markup but edited as plain text; BOKClick converts
    // them back.
    EComma->setText(MarkupToStr(TR.Separator, false));
    EBis->setText(MarkupToStr(TR.Bis, false));
    BSeparatorDefault->setChecked(TR.SeparatorDefault);
    BLine->setChecked(TR.Lines);
    BBrokenWord2Lines->setChecked(TR.BrokenWord2Lines);
    // Needed once by hand: the signals connected below come from clicks, not from the setChecked
    // calls above.
    SettingsUpdate();

    connect(FUse, &QButtonGroup::idClicked, this, [this] { SettingsUpdate(); });
    connect(BSeparatorDefault, &QCheckBox::clicked, this, [this] { SettingsUpdate(); });
    connect(BBrokenWord2Lines, &QCheckBox::clicked, this, [this] { SettingsUpdate(); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCreateCrossDocRefDlg::SettingsUpdate()
{
    const bool page = RGUsePage->isChecked();
    // The box's own caption carries the accelerator from one call to the next: "Ch&apter",
    // "P&age", "Ch&apter". If a translated caption lacks the letter, the accelerator is lost and
    // later calls cannot bring it back.
    BChapter->setText(KeepAccelerator(BChapter->text(), page ? RGUsePage->text() : RGUseChapter->text()));
    PSeparator->setVisible(page);
    BSeparatorDefault->setEnabled(page);
    // The field is open only for a page reference with its own separator; with the document
    // settings ticked it is greyed but keeps its text.
    EComma->setEnabled(page && !BSeparatorDefault->isChecked());
}

void TCreateCrossDocRefDlg::BOKClick()
{
    // A reference that came with a value other than 0 or 1 was shown as chapter and is written as
    // 0 here.
    TR.Use = RGUsePage->isChecked() ? 1 : 0;
    TR.Chapter = BChapter->isChecked();
    TR.Lines = BLine->isChecked();
    // Written even when the field is hidden or greyed, so a separator typed earlier is not lost by
    // switching to chapter.
    TR.Separator = StrToMarkup(EComma->text(), false);
    TR.SeparatorDefault = BSeparatorDefault->isChecked();
    TR.BrokenWord2Lines = BBrokenWord2Lines->isChecked();
    TR.Bis = StrToMarkup(EBis->text(), false);
    // Comes after the assignments above, so that the reference already holds the new settings when
    // it is asked to store them.
    if (BDefault->isChecked())
        TR.WriteDefault();
    accept();
}
