#pragma once

#include <QStringList>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QWidget;

// Small builders and setters the later tabs of the document format dialog
// and the section dialog share.

// Radio buttons in the box, one per caption, with their list index as id.
QButtonGroup* AddRadioGroup(QGroupBox* box, const QStringList& captions);
// Checks the button of the index; none is checked for an index it lacks.
void SetRadioIndex(QButtonGroup* group, int index);
// A combo box of the items under a caption whose mnemonic focuses it.
QComboBox* AddLabelledCombo(QBoxLayout* layout, QWidget* parent, const QString& caption, const QStringList& items);
