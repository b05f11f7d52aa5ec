#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TSchrift;

// "Import VRNA File": the number of the text to read, whether the apparatus
// gets blanks after its punctuation, and the font of quotations. The
// caller's values are written only on OK.
class TVRNANrDlg : public QDialog {
    Q_OBJECT
public:
    // The quotation font starts as italic only.
    TVRNANrDlg(QWidget* AOwner, int32_t& ANr, bool& AAddSpaces, TSchrift& AFZitat);

    void OKBtnClick();
    void QuotationsClick();
    void UpdateFont();

    QLineEdit* TextNumber = nullptr;
    QCheckBox* AddSpaces = nullptr;
    QPushButton* Quotations = nullptr;
    QLabel* Quot = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    int32_t& Nr;
    bool& AddSp;
    TSchrift& FZitat;
};

// The number typed, or -1 when the text is no decimal integer.
int32_t VRNATextNumber(const QString& typed);
