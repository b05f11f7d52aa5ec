/*
 * Moves one string between a settings section and the caller's variable, in the direction fixed at
 * construction. The constructor lists the section's names; OK runs BOKClick, which reaches
 * accept() only after the read or write, so Cancel leaves *AValue as it was. The caller's string
 * must outlive the dialog, since only its address is kept. A deletion acts on the store at once,
 * stays in force after Cancel and leaves the dialog open.
 */
#include "editor/search/TRegStringDlg.h"

#include "core/SystemHelpers.h"
#include "core/files/TQRXIniFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TRegStringDlg::TRegStringDlg(QWidget* AOwner, const QString& ATitle, const QString& ACaption, const QString& AKey,
                             const QString& ADefault, QString* AValue, bool ALoad)
    : QDialog(AOwner), Key(AKey), Value(AValue), Load(ALoad)
{
    setWindowTitle(ATitle);
    LCaption = new QLabel(ACaption, this);
    CBNames = new QComboBox(this);
    // Loading takes only names that are there.
    CBNames->setEditable(!ALoad);
    CBNames->addItems(Settings().ReadSection(Key));
    // A default that is not listed gives index -1: nothing is selected, the name is empty and OK
    // does nothing. MatchFixedString ignores case, so "greek" selects "Greek".
    if (ALoad)
        CBNames->setCurrentIndex(CBNames->findText(ADefault, Qt::MatchFixedString));
    else
        CBNames->setCurrentText(ADefault);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(24, 24));
    Image1->setToolTip(tr("Delete"));
    Image1->installEventFilter(this);
    BOK = new QPushButton(tr("OK"), this);
    BOK->setDefault(true);
    BCancel = new QPushButton(tr("Cancel"), this);
    // OK closes only once the value is read or written.
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LCaption);
    auto* row = new QHBoxLayout;
    row->addWidget(CBNames, 1);
    row->addWidget(Image1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    layout->addLayout(buttons);
}

void TRegStringDlg::BOKClick()
{
    const QString name = CBNames->currentText();
    if (name.isEmpty())
        return;
    TQRXIniFile& store = Settings();
    if (Load) {
        *Value = store.ReadString(Key, name, QString());
        accept();
        return;
    }
    // A new name is written without a question. After an answer other than Yes the dialog stays
    // open, so another name can be typed.
    if (CBNames->findText(name, Qt::MatchFixedString) >= 0
        && TAppContext::Current().UI().MessageBox(
               tr("A value with this name already exists. Do you want to overwrite it?"), tr("Overwrite Value?"),
               MsgBox::YesNo | MsgBox::IconQuestion)
               != MsgBox::IdYes)
        return;
    store.WriteString(Key, name, *Value);
    accept();
}

void TRegStringDlg::BDeleteClick()
{
    const int index = CBNames->findText(CBNames->currentText(), Qt::MatchFixedString);
    if (CBNames->currentText().isEmpty() || index < 0) {
        BeepWarning();
        return;
    }
    CBNames->setCurrentIndex(index);
    if (TAppContext::Current().UI().MessageBox(tr("Do you want to delete this value?"), tr("Delete Value?"),
                                               MsgBox::YesNo | MsgBox::IconQuestion)
        != MsgBox::IdYes) {
        BeepWarning();
        return;
    }
    // The list's own spelling is used as the key, as the name typed may differ from it in case.
    Settings().DeleteKey(Key, CBNames->itemText(index));
    CBNames->removeItem(index);
}

void TRegStringDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        BDeleteClick();
    QDialog::mousePressEvent(event);
}

bool TRegStringDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A label passes a press on to its parent, and the dialog's mousePressEvent would then ask a
    // second time; returning true ends the event here.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        BDeleteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
