/*
 * Shared helpers that create controls and place them in layouts, or set a radio group. What they
 * create belongs to the box or parent passed in, so callers may keep the returned pointers but
 * must not delete them.
 */
#include "dialogs/documenttabs/TabControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QButtonGroup* AddRadioGroup(QGroupBox* box, const QStringList& captions)
{
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        // The explicit id matters: without one QButtonGroup hands out negative ids, and looking a
        // button up by its index would fail.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// An exclusive group cannot uncheck its last button; it is lifted for that.
void SetRadioIndex(QButtonGroup* group, int index)
{
    // An index without a button, such as 3 in a group of three, gives null here and falls through
    // to clearing the group.
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

QComboBox* AddLabelledCombo(QBoxLayout* layout, QWidget* parent, const QString& caption, const QStringList& items)
{
    auto* label = new QLabel(caption, parent);
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    label->setBuddy(combo);
    layout->addWidget(label);
    // The combo follows its label in the direction of the caller's layout, beside or below it.
    layout->addWidget(combo);
    return combo;
}
