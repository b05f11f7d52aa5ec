/*
 * Builds the controls for window fitting, restricted formatting, the apparatus keywords and the
 * file description, and filters what is typed into the description. The constructor stacks them
 * from top to bottom and leaves the apparatus group to MakeAppCommBox(). Values are loaded and
 * stored elsewhere through the public members.
 */
#include "dialogs/documenttabs/TGeneralTab.h"

#include "dialogs/documenttabs/TabControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TGeneralTab::TGeneralTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* descriptionLabel = new QLabel(tr("&File Format Description"), this);
    EDescription = new QLineEdit(this);
    descriptionLabel->setBuddy(EDescription);
    // Key presses reach eventFilter() before the line edit sees them, which is what allows a
    // character to be dropped there.
    EDescription->installEventFilter(this);
    layout->addWidget(descriptionLabel);
    layout->addWidget(EDescription);
    // The position of an entry is the number stored in the format, from 0 for no adjustment to 4
    // for keeping horizontal proportions. Reordering the entries would change the meaning of saved
    // values.
    CBAdjustToWindow = AddLabelledCombo(layout, this, tr("&When opening, or resizing the main window,"),
                                        {tr("don't adjust to window size"), tr("adjust to window size"),
                                         tr("adjust, but keep proportions"), tr("adjust, but keep vertical proportions"),
                                         tr("adjust, but keep horizontal proportions")});
    BRestrictedFormatting = new QCheckBox(tr("&Centralized Formatting Only"), this);
    layout->addWidget(BRestrictedFormatting);
    layout->addWidget(MakeAppCommBox());
    layout->addStretch();
}

QWidget* TGeneralTab::MakeAppCommBox()
{
    GBAppComm = new QGroupBox(tr("Critical &Apparatus Style"), this);
    auto* form = new QFormLayout(GBAppComm);
    EAppOm = new QLineEdit(GBAppComm);
    EAppAdd = new QLineEdit(GBAppComm);
    EAppPraem = new QLineEdit(GBAppComm);
    EAppTr = new QLineEdit(GBAppComm);
    EAppIter = new QLineEdit(GBAppComm);
    EAppSeparator = new QLineEdit(GBAppComm);
    form->addRow(tr("Omission:"), EAppOm);
    form->addRow(tr("Addition after:"), EAppAdd);
    form->addRow(tr("Addition before:"), EAppPraem);
    form->addRow(tr("Transposition:"), EAppTr);
    form->addRow(tr("Iteration:"), EAppIter);
    BAppCommBefore = new QCheckBox(tr("Place before variant"), GBAppComm);
    form->addRow(BAppCommBefore);
    form->addRow(tr("Separate by"), EAppSeparator);
    CBAppMetaTemplate = new QComboBox(GBAppComm);
    auto* templateLabel = new QLabel(tr("Font &Template"), GBAppComm);
    templateLabel->setBuddy(CBAppMetaTemplate);
    form->addRow(templateLabel, CBAppMetaTemplate);
    return GBAppComm;
}

bool TGeneralTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EDescription && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Returning true ends the event here, so the line edit never inserts the character. The
        // test uses the text produced and not the key code, so it holds for any keyboard layout.
        if (text == QLatin1String("\\") || text == QLatin1String("{"))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
