#pragma once

#include "document/text/entries/TFrmRoadmap.h"
#include "editor/window/TCommandTarget.h"
#include "witnesses/roadmap/TRoadmapModel.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMdiSubWindow;
class QMenu;
class QScrollBar;
class TAppFile;
class TMsHint;

// The road-map window of a critical apparatus part: an MDI child that
// paints the model's columns and lanes into an off-screen image, builds
// the model ahead as the view moves, follows and drives the document's
// synchronisation, shows a hint for the witness under the mouse, hides
// witnesses, changes the font size and the main text's reading, and
// exports the whole map as an SVG picture. Positions along the map run in
// reading direction: the scroll offset is the bar's position for
// left-to-right main text, and its maximum less the position for
// right-to-left text. The part owns the window through its Roadmap
// reference; closing the window clears it.
class TRoadmapForm : public QWidget, public TFrmRoadmap, public TCommandTarget {
public:
    explicit TRoadmapForm(TAppFile& AApp);
    ~TRoadmapForm() override;

    // TFrmRoadmap.
    void Show() override;
    void ChangeWord(int32_t W) override;
    void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) override;
    // TCommandTarget.
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override;
    TDatei* Document() const override;

    // Installs the maker that parts use to open their road map.
    static void InstallMaker();

    TRoadmapModel& Model() { return FModel; }
    bool Rtl() const { return FRtl; }
    void SetRtl(bool rtl);
    int32_t ScrollOffset() const;
    void SetScrollOffset(int32_t offset);
    int32_t VisibleWidth() const;
    // The word one third of the visible width from where reading starts.
    int32_t GetSynchronize() const;
    // The document follows the road map.
    void SynchronizeDocument();
    // Extends the model as painting would, and paints into the image.
    void PaintMap();
    const QImage& Image() const { return FImage; }
    // Font size, 6 to 24, kept in the part.
    int32_t FontSize() const { return FFontSize; }
    void ChangeFontSize(int32_t delta);
    // Change of the reading at a point of the paint box.
    void ChangeReadingAt(const QPoint& p);
    // The whole map as an SVG picture into FileName; the warning beep and
    // false for an empty map.
    bool ExportSVG(const QString& FileName);
    // "Export SVG...": asks for the file, then exports.
    void MIExportSVGClick();
    void MISelectWitnessesClick();
    // A witness hint for the mouse at p of the paint box.
    void HintAt(const QPoint& p);
    QWidget* PaintBox() const;
    QScrollBar* ScrollBar() const { return FScroll; }
    QTimer& Timer() { return FTimer; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class TPaintBox;
    void ExtendModel();
    void UpdateScrollRange();
    void ApplyFont();
    void StorePosition();
    int32_t MapToView(int32_t x) const;
    int32_t MapFromView(int32_t x) const;
    void PaintColumns(class QPainter& painter);
    void ScrolledBy(int32_t delta);
    void BuildMenu();

    TAppFile& FApp;
    TRoadmapModel FModel;
    TPaintBox* FPaintBox = nullptr;   // child
    QScrollBar* FScroll = nullptr;    // child
    QMenu* FPopupMenu = nullptr;      // child
    QTimer FTimer;                    // 100 ms, repaints when the words are current
    QImage FImage;
    QString FFontName;
    int32_t FFontSize = 10;
    bool FRtl = false;
    bool FClosing = false;            // closed by the user: Qt frees the frame
    bool FLoading = true;             // the stored rectangle is being applied
    QPoint FLastHintPt{-1000, -1000};
    QPointer<TMsHint> FHint;
};
