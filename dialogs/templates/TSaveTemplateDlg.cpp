/*
 * Asks for a template name and lists the existing templates so that one of their names can be
 * taken. A chosen item goes through FModel.Choose into EName, and OK takes what EName then holds;
 * a double-click accepts the item's caption directly. The dialog only delivers the name and saves
 * nothing itself.
 */
#include "dialogs/templates/TSaveTemplateDlg.h"

#include "document/TemplateFolder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TSaveTemplateDlg::TSaveTemplateDlg(QWidget* AOwner, const QString& folder) : QDialog(AOwner), FModel(folder)
{
    setWindowTitle(tr("Save As Document Template"));
    EName = new QLineEdit(this);
    LV = new QListWidget(this);
    auto* nameLabel = new QLabel(tr("Please provide a &name for the new template:"), this);
    nameLabel->setBuddy(EName);
    auto* listLabel = new QLabel(tr("&Existing templates:"), this);
    listLabel->setBuddy(LV);
    auto* buttons = new QDialogButtonBox(this);
    BOK = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(EName);
    layout->addWidget(listLabel);
    layout->addWidget(LV, 1);
    layout->addWidget(buttons);
    resize(360, 320);

    connect(LV, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { ItemChosen(item); });
    // Clicking the item that is already current emits no currentItemChanged. This brings its name
    // back after the user has typed something else.
    connect(LV, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ItemChosen(item); });
    connect(LV, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FModel.Name = item->text();
        accept();
    });
    connect(BOK, &QPushButton::clicked, this, [this] { TakeName(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The list goes after this object: what it signals while it is torn down
// must not reach it.
TSaveTemplateDlg::~TSaveTemplateDlg()
{
    // ItemChosen uses FModel, which is destroyed before the child widgets, and EName, which may be
    // deleted before the list.
    LV->disconnect(this);
}

void TSaveTemplateDlg::showEvent(QShowEvent* event)
{
    FillList();
    QDialog::showEvent(event);
}

void TSaveTemplateDlg::FillList()
{
    LV->clear();
    FModel.Load();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Items are added in the order of Entries, so a row number is also the index that Choose
    // expects.
    for (const TSaveTemplateModel::TEntry& entry : FModel.Entries()) {
        auto* item = new QListWidgetItem(icon, entry.Caption, LV);
        item->setToolTip(entry.Info);
    }
}

void TSaveTemplateDlg::ItemChosen(QListWidgetItem* item)
{
    // Clearing a list that has a current item reports null here; the name in EName then stays.
    if (item == nullptr)
        return;
    FModel.Choose(LV->row(item));
    EName->setText(FModel.Name);
}

void TSaveTemplateDlg::TakeName()
{
    FModel.Name = EName->text();
    accept();
}

bool ExecuteSaveTemplateDlg(QWidget* AOwner, QString& Name)
{
    TSaveTemplateDlg dlg(AOwner, TemplateFolder::Path());
    // The caller's name is the first proposal, and it stays unchanged on Cancel.
    dlg.EName->setText(Name);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Name = dlg.Model().Name;
    return true;
}
