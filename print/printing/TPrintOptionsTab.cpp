/*
 * Builds the option page for sides and order, and moves these choices between its widgets and the
 * print settings. Show fills the widgets from the settings, Take writes them back.
 */
#include "print/printing/TPrintOptionsTab.h"

#include "print/printing/TQRXPrintDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintOptionsTab::TPrintOptionsTab(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pages"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Pages"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // The captions follow the values of TQRXPrintDialogPages, since Show and Take use the button's
    // index as the enum value: index 3 is Left. A new side needs its place in both.
    const char* captions[] = {"A&ll", "O&dd", "E&ven", "L&eft", "R&ight"};
    for (size_t i = 0; i < PageButtons.size(); ++i) {
        PageButtons[i] = new QRadioButton(QString::fromLatin1(captions[i]), group);
        groupLayout->addWidget(PageButtons[i]);
    }
    layout->addWidget(group);
    ReverseBox = new QCheckBox(QStringLiteral("Reverse or&der"), this);
    layout->addWidget(ReverseBox);
    layout->addStretch();
}

void TPrintOptionsTab::Show(const TQRXPrintDialog& D)
{
    // The buttons share one parent, so checking this one unchecks the others.
    PageButtons[size_t(D.Pages)]->setChecked(true);
    ReverseBox->setChecked(D.Reverse);
}

// The first of Odd .. Right that is checked, else All.
void TPrintOptionsTab::Take(TQRXPrintDialog& D) const
{
    D.Pages = TQRXPrintDialogPages::All;
    for (size_t i = 1; i < PageButtons.size(); ++i)
        if (PageButtons[i]->isChecked()) {
            D.Pages = TQRXPrintDialogPages(i);
            break;
        }
    D.Reverse = ReverseBox->isChecked();
}
