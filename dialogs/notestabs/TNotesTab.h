#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableWidget;
class QToolButton;

// The "Notes" tab of the document format dialog: how many notes and
// apparatus parts there are, their order and placement, the spaces around
// them, line ranges, footnote clean-up and separator lines. Only controls;
// TNotesTabPresenter fills and reads them.
class TNotesTab : public QWidget {
    Q_OBJECT
public:
    explicit TNotesTab(QWidget* parent);

    QSpinBox* NumNot = nullptr;
    QSpinBox* NumApp = nullptr;
    QLineEdit* ESpacing0 = nullptr;  // above the text
    QLineEdit* ESpacing1 = nullptr;  // between text and notes
    QLineEdit* ESpacing2 = nullptr;  // between notes parts
    QLineEdit* EMaxSpace = nullptr;  // free space that breaks the notes
    QLineEdit* EKapitelBeistrich = nullptr;
    QComboBox* CBMinDigits = nullptr;
    QCheckBox* BCleanFootnotes = nullptr;
    QCheckBox* BLineHierarchy = nullptr;
    QComboBox* CBSpacing = nullptr;
    QComboBox* CBLastPageSpacing = nullptr;
    QLineEdit* EAddSpacing = nullptr;
    QTableWidget* SGNotes = nullptr;  // part, caption, print-as text
    QWidget* UpDownNotes = nullptr;
    QToolButton* BNotesUp = nullptr;
    QToolButton* BNotesDown = nullptr;
    QMenu* PMPrintAs = nullptr;  // items made by the presenter

    // Run whenever the tab comes into view.
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeCountsBox();
    QWidget* MakeSpacingBox();
    QWidget* MakeReferencesBox();
    QWidget* MakePrintBox();
    QWidget* MakeOrderBox();
};
