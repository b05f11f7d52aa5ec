/*
 * Asks for the kind and name of a new template and hands both back through references to the
 * caller's variables, which must therefore outlive the dialog. They are written only on OK; after
 * Cancel they hold what they held before.
 */
#include "dialogs/formattemplates/TNewTemplateDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TNewTemplateDlg::TNewTemplateDlg(QWidget* AOwner, QString& AName, int32_t& ATyp)
    : QDialog(AOwner), FName(AName), FTyp(ATyp)
{
    setWindowTitle(tr("New Template"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* kinds = new QVBoxLayout(group);
    RGType = new QButtonGroup(this);
    // The button ids count from 0 in the order of the captions and are the kind numbers the caller
    // receives, so reordering the captions changes their meaning.
    int32_t id = 0;
    for (const QString& caption :
         {QStringLiteral("¶   & Paragraph Template"), QStringLiteral("ª    &Font Template"),
          QStringLiteral("m   &Margin Template")}) {
        auto* button = new QRadioButton(caption, group);
        RGType->addButton(button, id++);
        kinds->addWidget(button);
    }
    // One button is checked from the start and the group is exclusive, so checkedId does not
    // return -1.
    RGType->button(0)->setChecked(true);
    layout->addWidget(group);
    layout->addWidget(new QLabel(tr("Please enter a unique name for the new template:"), this));
    EName = new QLineEdit(this);
    layout->addWidget(EName);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewTemplateDlg::OKButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EName->setFocus();
}

void TNewTemplateDlg::OKButtonClick()
{
    FName = EName->text();
    FTyp = RGType->checkedId();
    accept();
}
