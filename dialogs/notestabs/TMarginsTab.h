#pragma once

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The "Margins" tab of the document format dialog: line numbers in the
// inner and the outer margin, line numbers in notes, their numbering style
// and the margin-text rules. Only controls; TMarginsTabPresenter fills and
// reads them. The four number boxes take digits only.
class TMarginsTab : public QWidget {
    Q_OBJECT
public:
    explicit TMarginsTab(QWidget* parent);

    // Button ids are the kinds: 1 page, 2 chapter, 3 column, 0 none.
    QButtonGroup* RGInner = nullptr;  // RIPage, RIChapter, RIColumn, RINone
    QButtonGroup* RGOuter = nullptr;  // ROPage, ROChapter, ROColumn, RONone
    QLineEdit* EIWieOft = nullptr;
    QLineEdit* EMrgShiftI = nullptr;
    QLineEdit* EOWieOft = nullptr;
    QLineEdit* EMrgShiftO = nullptr;
    QCheckBox* BLineNumbersInNotes = nullptr;
    QComboBox* CBLineNrTyp = nullptr;
    QLineEdit* EMarginSep = nullptr;
    QCheckBox* BShiftMargins = nullptr;

    // Run whenever the tab comes into view.
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeMarginBox(const QString& caption, QButtonGroup*& kinds, QLineEdit*& every, QLineEdit*& shift);
};
