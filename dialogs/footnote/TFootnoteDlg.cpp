/*
 * Edits the mark of a footnote through a TFootnoteStyle, which translates between the record and
 * the controls. The constructor builds the controls, then fills them from the record. Two change
 * handlers keep the automatic numbering group and its sample in step with the input. OK gathers
 * the controls into a new style and applies it to the referenced record, while Cancel leaves that
 * record untouched.
 */
#include "dialogs/footnote/TFootnoteDlg.h"

#include "core/sections/TFootnote.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/launchers/DialogButtons.h"
#include "editor/ControlHelpers.h"
#include "editor/TQRXUnicodeEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFootnoteDlg::TFootnoteDlg(QWidget* AOwner, TFootnote& AFootnote) : QDialog(AOwner), FN(AFootnote)
{
    setWindowTitle(tr("Footnote Style"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    ShowStyle(TFootnoteStyle::Of(FN));
}

void TFootnoteDlg::BuildControls()
{
    ECharacter = new TQRXUnicodeEdit(this);
    ECharacter->setObjectName(QStringLiteral("ECharacter"));
    ECharacter->setMaxLength(TFootnoteStyle::MarkLength);
    ECharacter->SetWildcards(false);
    auto* characterLabel = new QLabel(tr("&User Defined"), this);
    characterLabel->setBuddy(ECharacter);

    GBAutoNumber = new QGroupBox(tr("Auto Number"), this);
    ENummer = new QLineEdit(GBAutoNumber);
    ENummer->setObjectName(QStringLiteral("ENummer"));
    CBNrTyp = new QComboBox(GBAutoNumber);
    CBNrTyp->setObjectName(QStringLiteral("CBNrTyp"));
    FillNumberingStyles(*CBNrTyp, QString());
    // Filling a combo box selects its first item, so the choice is cleared again: -1 stands for no
    // style chosen.
    CBNrTyp->setCurrentIndex(-1);
    LNr = new QLabel(GBAutoNumber);
    LNr->setObjectName(QStringLiteral("LNr"));
    LNr->setMinimumWidth(60);
    auto* form = new QFormLayout(GBAutoNumber);
    form->addRow(tr("&Number"), ENummer);
    form->addRow(tr("&Style"), CBNrTyp);
    form->addRow(QString(), LNr);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* top = new QHBoxLayout;
    top->addWidget(characterLabel);
    top->addWidget(ECharacter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GBAutoNumber);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected last, since filling the style list changes its index and ENummerChange needs LNr,
    // which is created after that.
    connect(ECharacter, &QLineEdit::textChanged, this, &TFootnoteDlg::ECharacterChange);
    connect(ENummer, &QLineEdit::textChanged, this, &TFootnoteDlg::ENummerChange);
    connect(CBNrTyp, &QComboBox::currentIndexChanged, this, &TFootnoteDlg::ENummerChange);
    connect(OKBtn, &QPushButton::clicked, this, &TFootnoteDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFootnoteDlg::ShowStyle(const TFootnoteStyle& Style)
{
    ECharacter->setText(Style.Mark);
    // A code that is not in the list gives -1 from findData, which shows as no choice.
    CBNrTyp->setCurrentIndex(CBNrTyp->findData(Style.Style));
    ENummer->setText(Style.Number);
    // Called by hand because setText emits nothing when the text stays the same, as with an empty
    // mark in a new dialog.
    ECharacterChange();
    ENummerChange();
}

void TFootnoteDlg::ECharacterChange()
{
    EnableGroupBox(GBAutoNumber, ECharacter->text().isEmpty());
}

void TFootnoteDlg::ENummerChange()
{
    // The sample takes its numbering style from the selected item, so without one the label stays
    // blank.
    if (CBNrTyp->currentIndex() < 0)
        LNr->clear();
    else
        ShowNumberSample(ENummer, CBNrTyp, LNr);
}

void TFootnoteDlg::OKBtnClick()
{
    TFootnoteStyle style;
    style.Mark = ECharacter->text();
    // Style -1 tells ApplyTo to keep the record's NrTyp. Style and number are read even while a
    // typed mark has the group disabled.
    style.Style = CBNrTyp->currentIndex() < 0 ? -1 : CBNrTyp->currentData().toInt();
    style.Number = ENummer->text();
    style.ApplyTo(FN);
    accept();
}
