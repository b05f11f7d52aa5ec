/*
 * Edits the spacing entries for pairs of paragraph templates. Two boxes choose the pair, and the
 * edit fields show its stored values in points, while the format holds tenths. Apply and Delete
 * change the format at once and then rebuild the list, so closing the dialog has nothing left to
 * save or undo. List rows correspond to the entries of FFrm.ParaVorlAbst by position, and both
 * boxes share FIDs to turn a position into a template id.
 */
#include "dialogs/formattemplates/TParaVorlAbstDlg.h"

#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int32_t StandardText = 297;  // "- Standard -"

QString Points(int32_t tenths)
{
    // The user's locale sets the decimal sign here, and TenthsOf reads with the same locale, so a
    // shown value parses again.
    return QLocale().toString(tenths / 10.0, 'f', 1);
}

// Tenths of a point from a box in points; what does not parse counts as 0.
// Halves go to the even neighbour.
int32_t TenthsOf(const QLineEdit* box)
{
    bool ok = false;
    const double points = QLocale().toDouble(box->text().trimmed(), &ok);
    // For example 6.25 becomes 62.5 and then 62, while 6.75 becomes 67.5 and then 68.
    return ok ? int32_t(std::nearbyint(points * 10.0)) : 0;
}

QString NameOf(const TDateiFormat& Frm, int32_t id)
{
    return id == 0 ? LoadStr(StandardText) : Frm.ParaVorlageFromID(id);
}

}  // namespace

TParaVorlAbstDlg::TParaVorlAbstDlg(QWidget* AOwner, TDateiFormat& AFrm) : QDialog(AOwner), FFrm(AFrm)
{
    setWindowTitle(tr("Extended Inter-Template Spacing"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    CBFrm1 = new QComboBox(this);
    CBFrm2 = new QComboBox(this);
    QStringList names;
    FFrm.ParaVorlagenToStrings(names, FIDs, StandardText, false);
    // Position 0 is the standard entry and must map to id 0, which is also what ChosenID returns
    // for it.
    FIDs[0] = 0;
    CBFrm1->addItems(names);
    CBFrm2->addItems(names);
    EAbst = new QLineEdit(this);
    EmaxAdd = new QLineEdit(this);
    form->addRow(tr("&Previous template"), CBFrm1);
    form->addRow(tr("&Subsequent template"), CBFrm2);
    form->addRow(tr("&Spacing:"), EAbst);
    form->addRow(tr("&Max. Additional Spacing:"), EmaxAdd);
    layout->addLayout(form);
    LBAbst = new QListWidget(this);
    layout->addWidget(LBAbst, 1);
    auto* row = new QHBoxLayout;
    BAdd = new QPushButton(tr("&Apply"), this);
    BDelete = new QPushButton(tr("&Delete"), this);
    auto* close = new QPushButton(tr("Close"), this);
    row->addWidget(BAdd);
    row->addWidget(BDelete);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(CBFrm1, qOverload<int>(&QComboBox::activated), this, &TParaVorlAbstDlg::ShowPair);
    connect(CBFrm2, qOverload<int>(&QComboBox::activated), this, &TParaVorlAbstDlg::ShowPair);
    connect(LBAbst, &QListWidget::itemClicked, this, &TParaVorlAbstDlg::LBAbsClick);
    connect(BAdd, &QPushButton::clicked, this, &TParaVorlAbstDlg::BAddClick);
    connect(BDelete, &QPushButton::clicked, this, &TParaVorlAbstDlg::BDeleteClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    FillList();
    ShowPair();
}

QString TParaVorlAbstDlg::EntryText(const TDateiFormat& Frm, const TParaVorlAbst& entry)
{
    QString text = NameOf(Frm, entry.ID1) + " - " + NameOf(Frm, entry.ID2) + ": " + Points(entry.Abst);
    // The second figure is the sum, not the addition: with Abst 60 and maxAdd 30 it reads 9.0,
    // while the edit field shows 3.0.
    if (entry.maxAdd != 0)
        text += " - " + Points(entry.Abst + entry.maxAdd);
    return text + "pt";
}

void TParaVorlAbstDlg::FillList()
{
    const int row = LBAbst->currentRow();
    LBAbst->clear();
    for (const TParaVorlAbst& entry : FFrm.ParaVorlAbst)
        LBAbst->addItem(EntryText(FFrm, entry));
    // Keeps the selection near its old place: when the last of three rows is deleted, row 2
    // becomes row 1. An empty list gives -1, which selects nothing.
    LBAbst->setCurrentRow(std::min(row, LBAbst->count() - 1));
}

int32_t TParaVorlAbstDlg::ChosenID(const QComboBox* box) const
{
    const int i = box->currentIndex();
    // Position 0 and a box without a choice (-1) both give id 0.
    return i > 0 && i < FIDs.size() ? FIDs[i] : 0;
}

void TParaVorlAbstDlg::ShowPair()
{
    int32_t abst = 0, maxAdd = 0;
    // A pair without an entry shows as 0.0 in both fields.
    if (!FFrm.GetParaVorlAbst(ChosenID(CBFrm1), ChosenID(CBFrm2), abst, maxAdd))
        abst = maxAdd = 0;
    EAbst->setText(Points(abst));
    EmaxAdd->setText(Points(maxAdd));
}

void TParaVorlAbstDlg::LBAbsClick()
{
    const int row = LBAbst->currentRow();
    if (row < 0 || row >= int(FFrm.ParaVorlAbst.size()))
        return;
    const TParaVorlAbst& entry = FFrm.ParaVorlAbst[size_t(row)];
    // An id that is no longer among the templates gives -1 from indexOf and falls back to the
    // standard entry.
    CBFrm1->setCurrentIndex(std::max(0, int(FIDs.indexOf(entry.ID1))));
    CBFrm2->setCurrentIndex(std::max(0, int(FIDs.indexOf(entry.ID2))));
    // Called by hand, since setCurrentIndex does not emit activated.
    ShowPair();
}

void TParaVorlAbstDlg::BAddClick()
{
    const int32_t abst = TenthsOf(EAbst);
    const int32_t maxAdd = TenthsOf(EmaxAdd);
    // Both values are checked before anything is stored, so a bad addition does not leave a
    // half-changed entry. The largest value accepted is 3000 tenths, or 300 points.
    for (const int32_t value : {abst, maxAdd}) {
        if (value < 0 || value > MaxSpacing) {
            TAppContext::Current().UI().Beep();
            return;
        }
    }
    FFrm.AddParaVorlAbst(ChosenID(CBFrm1), ChosenID(CBFrm2), abst, maxAdd);
    FillList();
}

void TParaVorlAbstDlg::BDeleteClick()
{
    // FillList adds the entries in order, so the row is the entry's index.
    FFrm.DelParaVorlAbst(LBAbst->currentRow());
    FillList();
}
