#pragma once

#include "core/format/TMargin.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TDatei;
class TQRXUnicodeEdit;
class TZKSpinEdit;

// "Margin Template": a margin template's order, distance from the line
// numbers (tenths of a millimetre, shown in centimetres), separator of at
// most 10 characters, and through the font and paragraph dialogs its
// paragraph format. Works on a copy that OK writes back. An empty
// separator or distance box leaves that field unset, so the template
// inherits it; an empty order box leaves the order as it was.
class TMarginDataDlg : public QDialog {
    Q_OBJECT
public:
    // ADatei may be none.
    TMarginDataDlg(QWidget* AOwner, TDatei* ADatei, TMargin& AResult);

    // What the font and paragraph dialogs are told about OpenType: offered
    // when the document renders with it, and always without a document.
    int32_t OpenTypeMode() const;
    const TMargin& Margin() const { return Res; }

    void accept() override;

    TZKSpinEdit* SEHier = nullptr;
    QLineEdit* EMinDist = nullptr;
    TQRXUnicodeEdit* ESep = nullptr;
    QPushButton* BFont = nullptr;
    QPushButton* BParagraph = nullptr;
    QLabel* PFont = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Event handlers, as the controls call them.
    void BFontClick();
    void BParagraphClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowMargin();
    void ShowSample();

    TMargin Res;  // the working copy
    TMargin& Result;
    TDatei* D;  // not owned; may be null
};
