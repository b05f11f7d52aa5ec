#pragma once

#include "editor/window/TCommandTarget.h"
#include "witnesses/stemma/TStemmaTree.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class TAppFile;
class TDatei;

// The stemma window of a document: which apparatus part's readings to
// weigh and which part records the witnesses present, the weight of the
// main text, the algorithm, the display model and the conflation bar, and
// the tree drawn in a scroll box. At most one per document; it goes when
// its document closes.
class TStemmaWnd : public QWidget, public TCommandTarget {
public:
    static constexpr int32_t CopyCommand = 24321;

    TStemmaWnd(QWidget* AOwner, TDatei& ADatei);
    ~TStemmaWnd() override;

    // The document's window, made on first use and shown.
    static TStemmaWnd* Show(TDatei& D);
    static TStemmaWnd* Of(const TDatei* D);
    static void CloseFor(const TDatei& D);

    // "&Calculate": reads the variants, weighs and builds the tree.
    void Calculate();
    // The drawing as SVG (the caption as its title) and as a picture, at h = -15.
    QByteArray SvgPicture();
    QImage PngPicture();
    // Puts both on the clipboard.
    void CopyToClipboard();

    intptr_t PerformCommand(int32_t id, intptr_t lParam) override;

    TStemmaTree& Tree() { return FTree; }
    TAppFile* ACrit = nullptr;
    TAppFile* AWit = nullptr;
    QComboBox* CBCrit = nullptr;
    QComboBox* CBWit = nullptr;
    QSlider* TBText = nullptr;
    QSlider* TBMinVal = nullptr;
    QPushButton* BCalculate = nullptr;
    QLabel* EnVar = nullptr;
    QButtonGroup* RGAlgorithm = nullptr;
    QButtonGroup* RGDisplay = nullptr;
    QWidget* PBStemma = nullptr;
    // How often the groups were weighed (tests tell a repaint from a calculation).
    int32_t Calculations = 0;

private:
    class TPaintBox;
    void BuildControls();
    void FillParts();
    void BuildTree();
    void ApplyModel();
    void DoLayout();
    void Paint(class QPainter& P);
    void ClickAt(QPoint p);
    void Status(const QString& text);
    QSize DrawOn(class TStemmaCanvas& Canvas);
    TDatei& D;
    TStemmaTree FTree;
    bool DontRecalc = false;
};
