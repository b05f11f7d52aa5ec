#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TCounter;
class TCounterLevelFrame;
class TDateiFormat;

// "Numbering": a counter's name, font template and levels, one row per
// level. The counter is written only on OK, and only with a name.
class TCounterDlg : public QDialog {
    Q_OBJECT
public:
    // Format: the document's, for its font templates; none lists only
    // "- None -".
    TCounterDlg(QWidget* owner, TCounter& counter, const TDateiFormat* format);

    void BAddClick();
    void OKBtnClick();
    // Removes the row unless it is the only one: a counter keeps a level.
    void RemoveFrame(TCounterLevelFrame* frame);
    const std::vector<TCounterLevelFrame*>& Frames() const { return FFrames; }

    QLineEdit* EName;
    QComboBox* CBFontVorl;
    QScrollArea* SBLevels;
    QPushButton* BAdd;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    void MakeFontTemplateBox(const TDateiFormat* format);
    void MakeLevelRows();
    TCounterLevelFrame* AddFrame();
    QWidget* ColumnHeader();

    TCounter& FCounter;
    QVBoxLayout* FLevelRows = nullptr;
    std::vector<TCounterLevelFrame*> FFrames;  // owned by the scroll box, in level order
};
