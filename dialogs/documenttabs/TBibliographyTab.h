#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

// The "Bibliography" tab of the document format dialog: only its
// controls, laid out. What they do is TBibliographyTabPresenter's.
class TBibliographyTab : public QWidget {
    Q_OBJECT
public:
    explicit TBibliographyTab(QWidget* parent);

    QComboBox* CBBiblio = nullptr;
    QPushButton* BNewBiblio = nullptr;
    QPushButton* BBiblioSettings = nullptr;
    QToolButton* BRefresh = nullptr;
    QPushButton* BDeleteBibliography = nullptr;
};
