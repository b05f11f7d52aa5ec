/*
 * Collects an old font, a new font and optionally a transliteration table, and on OK has
 * ReplaceFont apply them. Two formats are involved: the fonts on offer come from SrcFrm, while the
 * replacement is made in Frm.
 */
#include "dialogs/formattemplates/TReplaceFontDlg.h"

#include "dialogs/formattemplates/ReplaceFont.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/format/TDateiFormat.h"
#include "document/text/find/TTransliteration.h"
#include "editor/FillFontFamilies.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TReplaceFontDlg::TReplaceFontDlg(QWidget* AOwner, TDateiFormat& SrcFrm, TDateiFormat& AFrm) : QDialog(AOwner), Frm(AFrm)
{
    setWindowTitle(tr("Replace Font"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    CBFontOld = new QComboBox(this);
    QStringList old;
    // Font ids are read upwards from 1 until the first empty name, so a gap would end the list.
    for (int32_t id = 1;; ++id) {
        const QString name = SrcFrm.IDToFontStr(id);
        if (name.isEmpty())
            break;
        old << name;
    }
    // Sorting breaks the link between position and font id, which is why OK passes on the text.
    old.sort();
    CBFontOld->addItems(old);
    // Nothing is preselected; with no old font chosen, ReplaceFont gets an empty name and returns
    // without changes.
    CBFontOld->setCurrentIndex(-1);
    CBFontNew = new QComboBox(this);
    // Editable, so that a font outside the list can be typed in.
    CBFontNew->setEditable(true);
    QStringList families;
    FillFontFamilies(families);
    CBFontNew->addItems(families);
    CBFontNew->setCurrentIndex(-1);
    form->addRow(tr("&Replace Font"), CBFontOld);
    form->addRow(tr("&With"), CBFontNew);
    auto* translit = new QPushButton(tr("&Transliteration"), this);
    ETranslit = new QLabel(this);
    form->addRow(translit, ETranslit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(translit, &QPushButton::clicked, this, &TReplaceFontDlg::BTranslitClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TReplaceFontDlg::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TReplaceFontDlg::BTranslitClick()
{
    // The launcher works on a copy, so cancelling keeps the earlier choice.
    QString name = Translit;
    if (!ExecuteTransliterationDlg(this, name))
        return;
    Translit = name;
    ETranslit->setText(Translit);
}

// The program-wide table follows the choice, also an empty one.
void TReplaceFontDlg::OKBtnClick()
{
    TTransliteration& table = Transliteration();
    // Must come before ReplaceFont, whose callback transliterates with this table.
    table.SetTableName(Translit);
    // Left empty without a table name, which makes ReplaceFont skip the siglum texts and change
    // only their fonts.
    std::function<QString(const QString&)> translit;
    if (!Translit.isEmpty())
        translit = [&table](const QString& s) { return table.TranslitString(s); };
    ReplaceFont(Frm, CBFontOld->currentText(), CBFontNew->currentText(), translit);
    accept();
}
