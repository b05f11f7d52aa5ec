/*
 * Shows the table's level count in a spin box and stores it back, limited to 1 to 10, when the
 * user confirms. The OK button and the Return key share one handler; Cancel bypasses it and leaves
 * the table unchanged.
 */
#include "dialogs/links/TTableOfContentsDlg.h"

#include "dialogs/inputs/TZKSpinEdit.h"
#include "editor/links/TTableOfContents.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t MinLevels = 1;
constexpr int32_t MaxLevels = 10;

}  // namespace

TTableOfContentsDlg::TTableOfContentsDlg(QWidget* AOwner, TTableOfContents& ATableOfContents)
    : QDialog(AOwner), ER(ATableOfContents)
{
    setWindowTitle(tr("Table of Contents"));
    SELevels = new TZKSpinEdit(this, MinLevels, MaxLevels, 1, MinLevels);
    SELevels->SetValue(ER.FLevels);
    auto* label = new QLabel(tr("Levels to include:"), this);
    label->setBuddy(SELevels);
    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(tr("OK"), QDialogButtonBox::ActionRole);
    OkBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(SELevels);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// A level below the first is the first.
void TTableOfContentsDlg::OkBtnClick()
{
    int32_t levels = MinLevels;
    bool ok = false;
    // Text that reads as a number is raised to 1 here and cut to 10 below: 0 gives 1, 4 stays 4,
    // 25 gives 10. Other text leaves the value to the spin box, starting from 1.
    const int32_t typed = SELevels->text().trimmed().toInt(&ok);
    if (ok)
        levels = std::max(typed, MinLevels);
    else
        SELevels->Value(levels);
    ER.FLevels = std::min(levels, MaxLevels);
    accept();
}

void TTableOfContentsDlg::keyPressEvent(QKeyEvent* event)
{
    // Handled here and not passed on, since QDialog would answer the key by clicking the default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OkBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
