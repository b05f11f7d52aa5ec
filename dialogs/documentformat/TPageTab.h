#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Page" tab of the document format dialog: only its controls, laid
// out. What they show and write is TPageTabPresenter's.
class TPageTab : public QWidget {
    Q_OBJECT
public:
    explicit TPageTab(QWidget* parent);

    QLineEdit* EHeader = nullptr;
    QLineEdit* EPageTop = nullptr;
    QLineEdit* EPageBottom = nullptr;
    QLineEdit* EFooter = nullptr;
    QButtonGroup* RGMirror = nullptr;  // ids 0..3: never, even, odd, all pages
    QComboBox* CBGuidelines = nullptr;
    QPushButton* BSetGuidelines = nullptr;
    QLineEdit* EPageX = nullptr;
    QLineEdit* EPageY = nullptr;
    QLineEdit* EPageOffset = nullptr;
    QComboBox* CBPageAlign = nullptr;
    QPushButton* BPageFont = nullptr;
    QLabel* PageFontShow = nullptr;
    QComboBox* CBPaperSize = nullptr;  // item data: the paper id
    QLineEdit* EPaperWidth = nullptr;
    QLineEdit* EPaperHeight = nullptr;
    QRadioButton* BPaperPortrait = nullptr;
    QRadioButton* BPaperLandscape = nullptr;
    QCheckBox* BPaperSizePrinter = nullptr;
    QCheckBox* BPaperSizePDF = nullptr;
    QCheckBox* BSwitchFacingPages = nullptr;
    QComboBox* CBPDFBookmarks = nullptr;

private:
    QWidget* MakeMarginsBox();
    QWidget* MakePaperBox();
    QWidget* MakeMirrorBox();
    QWidget* MakePageNumberBox();
    QWidget* MakeOutputBox();
};
