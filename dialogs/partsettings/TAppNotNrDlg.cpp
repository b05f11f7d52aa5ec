/*
 * Asks for a part number and writes it to the caller's variable on OK. The constructor keeps a
 * reference to that variable, which has to outlive the dialog, and shows its present value.
 */
#include "dialogs/partsettings/TAppNotNrDlg.h"

#include "resources/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAppNotNrDlg::TAppNotNrDlg(QWidget* AOwner, int32_t What, int16_t& AResult) : QDialog(AOwner), FResult(AResult)
{
    const QString kind = LoadStr(What);
    setWindowTitle(tr("Show ") + kind);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Prompt = new QLabel(kind + QStringLiteral(" Nr."), this);
    Number = new QLineEdit(QString::number(AResult), this);
    Number->setMaximumWidth(60);
    Prompt->setBuddy(Number);
    row->addWidget(Prompt);
    row->addWidget(Number);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TAppNotNrDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Selected, so the first key typed replaces the old number.
    Number->selectAll();
}

void TAppNotNrDlg::OKBtnClick()
{
    bool ok = false;
    const int value = Number->text().trimmed().toInt(&ok);
    // The result is 16 bits wide: 40000 or "12a" leaves the caller's value as it was, while " 7 "
    // gives 7.
    if (ok && value >= INT16_MIN && value <= INT16_MAX)
        FResult = int16_t(value);
    accept();
}
