/*
 * Shows a list of template names and writes the id of the chosen one through the caller's pointer.
 * A derived constructor fetches names and ids from the format and passes them to Fill, which
 * builds the rows, preselects by the incoming id and then sets the result to 0. The OK button, a
 * double click and Enter all end in OKClick, which alone stores an id and accepts, so a cancelled
 * dialog leaves 0.
 */
#include "editor/formattool/TTemplatePickerDlg.h"

#include "document/format/TDateiFormat.h"
#include "resources/StringTable.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t MaxNameLength = 32;

}  // namespace

// AResult is kept as a pointer and used until the dialog is done, so it must be non-null and
// outlive it.
TTemplatePickerDlg::TTemplatePickerDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult, const QString& caption,
                                       int32_t helpContext)
    : QDialog(owner), LBTemp(new QListWidget(this)), Frm(AFrm), Res(AResult), HelpContext(helpContext)
{
    setWindowTitle(caption);
    setProperty("HelpContext", helpContext);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    // Help opens by context with F1, as in every dialog.
    buttons->button(QDialogButtonBox::Help)->setEnabled(false);
    // OK closes only through its handler, which needs a selection.
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &TTemplatePickerDlg::OKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LBTemp, &QListWidget::itemDoubleClicked, this, &TTemplatePickerDlg::OKClick);
    LBTemp->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LBTemp, 1);
    layout->addWidget(buttons);
}

void TTemplatePickerDlg::Fill(const QStringList& names, const QList<int32_t>& ids)
{
    auto* standard = new QListWidgetItem(LoadStr(297), LBTemp);
    standard->setData(Qt::UserRole, 0);
    // Names and ids pair up by index; if the lists differ in length, the surplus is ignored.
    // Cutting a long name is harmless to the choice, which goes by the id in the item's data.
    for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i) {
        auto* item = new QListWidgetItem(names[i].left(MaxNameLength), LBTemp);
        item->setData(Qt::UserRole, ids[i]);
    }
    // With ids 3 and 7 the rows hold 0, 3 and 7, so an incoming 7 selects row 2 and an incoming 0
    // the standard row. The first match wins, and an unknown id selects nothing. The incoming id
    // must be read before it is overwritten below.
    int32_t select = -1;
    if (*Res < 0) {
        select = 0;
    } else {
        for (int32_t row = 0; row < LBTemp->count(); ++row)
            if (LBTemp->item(row)->data(Qt::UserRole).toInt() == *Res) {
                select = row;
                break;
            }
    }
    LBTemp->setCurrentRow(select);
    if (select < 0)
        LBTemp->clearSelection();
    *Res = 0;
}

void TTemplatePickerDlg::OKClick()
{
    // A list can have a current item that is not selected, so both are tested.
    QListWidgetItem* item = LBTemp->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    *Res = item->data(Qt::UserRole).toInt();
    accept();
}

bool TTemplatePickerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LBTemp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from the dialog, whose default button would otherwise react
        // to it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFontTemplateDlg::TFontTemplateDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult)
    : TTemplatePickerDlg(owner, AFrm, AResult, tr("Font Template"), 5063)
{
    // Fill needs the list and the result pointer, which the base constructor has set up by now.
    QStringList names;
    QList<int32_t> ids;
    Frm.FontVorlagenToStrings(names, ids, 0, false);
    Fill(names, ids);
}

TParagraphTemplateDlg::TParagraphTemplateDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult)
    : TTemplatePickerDlg(owner, AFrm, AResult, tr("Paragraph Template"), 5067)
{
    QStringList names;
    QList<int32_t> ids;
    Frm.ParaVorlagenToStrings(names, ids, 0, false);
    Fill(names, ids);
}
