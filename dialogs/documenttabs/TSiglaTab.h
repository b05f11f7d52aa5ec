#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The "Sigla" tab of the document format dialog: only its controls, laid
// out. What they show and write is TSiglaTabPresenter's.
class TSiglaTab : public QWidget {
    Q_OBJECT
public:
    explicit TSiglaTab(QWidget* parent);

    QButtonGroup* RGSecSigla = nullptr;  // ids 0..2
    QLineEdit* ESiglumMinus = nullptr;
    QPushButton* BSiglaMinusFont = nullptr;
    QCheckBox* BWantPresent1 = nullptr;
    QCheckBox* BWantPresent2 = nullptr;
    QCheckBox* BSiglaAcceptInNotes = nullptr;
    QPushButton* BSiglaEdit = nullptr;
};
