#pragma once

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The "Script" tab of the document format dialog: the script mechanism,
// the characters that do or do not count as punctuation in references,
// the old character codes, typographic quotation marks and the language
// whose punctuation rules apply. Only controls; TScriptTabPresenter fills
// and reads them.
class TScriptTab : public QWidget {
    Q_OBJECT
public:
    explicit TScriptTab(QWidget* parent);

    QButtonGroup* RGRendering = nullptr;  // ids 0 classic, 1 complex, 2 OpenType
    QLineEdit* EInterpunktPlus = nullptr;
    QLineEdit* EInterpunktMinus = nullptr;
    QCheckBox* BOldCodes = nullptr;
    QComboBox* CBQuotationMarks = nullptr;
    QComboBox* CBPunctLang = nullptr;

    // Run whenever the tab comes into view.
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;
};
