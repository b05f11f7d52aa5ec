#pragma once

#include "editor/window/TCommandTarget.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>

class QMenu;
class QPainter;
class TDatei;
class TPrintOuts;

// The print preview: the laid-out pages of a document's group, one page or
// a facing pair, at a zoom the user chooses, browsed by keys, wheel, drag,
// the popup menu and the main window's commands, and jumped to by page
// number. At most one is open (PrevWnd). While it is the active MDI child
// the group's documents record no undo steps; another child becoming
// active closes it. Closing can move each document's caret to the page
// shown. The page is drawn off-screen into an image of the client size;
// page make-up may pump events, and a paint that arrives then only fills
// the background.
class TPrevWnd : public QAbstractScrollArea, public TCommandTarget {
public:
    // Commands the preview carries out.
    enum : int32_t {
        CmCopy = 24321,
        CmZoom = 40980,  // lParam: the zoom value
        CmZoomOther = 40981,
        CmZoomFit = 40982,
        CmZoomIn = 40983,
        CmZoomOut = 40984,
        CmClose = 41002,
        CmPreviousPage = 41003,
        CmNextPage = 41004,
        CmHyphenation = 41042,
        CmGotoLocation = 41059,
        CmGoto = 41314,
    };

    // Shows the group PO of ADatei from the page of main-text position A.
    TPrevWnd(TDatei& ADatei, TPrintOuts& PO, int32_t A, bool NotMaxi, QWidget* Parent = nullptr);
    ~TPrevWnd() override;

    intptr_t PerformCommand(int32_t id, intptr_t lParam) override;

    // Shows page Nr (1-based; beyond the last: the last), or the page of
    // main-text position A.
    void GotoPage(int32_t Nr);
    void GotoSelection(int32_t A);
    // Makes page Nr current (Esc may stop the layout) and shows the page
    // reached; whether Nr was reached.
    bool GetPage(int32_t Nr);
    // Brings back the layout state of the shown page.
    bool GetPage();
    void NextPage() { GotoPage(FPage + 1); }
    void PreviousPage();
    // The drawing origin (1/100 mm) of the current scroll positions.
    QPoint GetWindowOrgPos() const;
    // Closes the preview; the window goes with the next event round.
    void PrepareClose();

    // Zoom: values outside 10..24000 are ignored.
    void SetZoom(int32_t Z);
    void FitInWindow();
    // The zoom dialog; its answer is taken as SetZoom takes any.
    void ZoomOther();
    // Zooms k steps of sqrt(2) keeping the page point at M (client pixels).
    void ZoomAt(int32_t k, QPoint M);
    // The shown page or spread as PDF and PNG on the clipboard.
    void CopyPage();
    // The go-to popup, and what it does with the text entered.
    void GotoPagePopup();
    void GotoPrintedPage(const QString& Text);

    // The preview became the active child: undo of its documents stops.
    void Activated();
    // Draws the page now (what a paint needs is otherwise drawn on the next
    // event round).
    void Refresh();

    int32_t Page() const { return FPage; }
    int32_t Zoom() const { return FZoom; }
    bool FacingPair() const { return FTwoShown; }
    bool Closed() const { return FClosed; }
    TPrintOuts* PO() const { return FPO; }
    TDatei* Datei() const { return FDatei; }
    int32_t SeitenBreite() const { return FSeitenBreite; }
    int32_t SeitenHoehe() const { return FSeitenHoehe; }
    // The last image drawn; null while nothing is drawn.
    const QImage& Image() const { return FImage; }
    void SetSubWindow(QMdiSubWindow* Sub) { FSub = Sub; }
    // The scroll positions the last preview left, within the ranges.
    void RestoreScrollPositions();
    // Drawn over the page after every paint (the hyphenation dialog's
    // caret); none with an empty function.
    void SetOverlay(std::function<void(QPainter&)> Paint) { FOverlay = std::move(Paint); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString Caption() const;
    int32_t PagesAcross() const;
    void UpdateScrollRanges();
    void UpdateCursor();
    void Invalidate();
    void ScrollBy(Qt::Orientation O, int32_t Delta);
    void ShowPage();
    void DrawPage(QSize Size);
    void CloseNow();
    void MoveCaretsToPage();
    QMenu* PopupMenu();

    TDatei* FDatei;     // not owned; valid while not FClosed
    TPrintOuts* FPO;    // not owned; the group's layout, valid while not FClosed
    bool FNotMaxi;
    int32_t FSelectionA;
    int32_t FPageGoto = -1;
    QPoint FDragPt{-1, 0};
    QPoint FDragScroll;
    bool FIsPainting = false;
    int32_t FPage = 1;
    int32_t FZoom = 100;
    int32_t FSeitenBreite = 0;  // tmm
    int32_t FSeitenHoehe = 0;   // tmm
    bool FTwoShown = false;     // the image shows a facing pair
    bool FFrozen = false;       // undo of the documents is frozen
    bool FClosed = false;
    bool FRefreshQueued = false;
    bool FRefreshAgain = false;  // asked for while drawing
    bool FShown = false;
    QImage FImage;
    QPointer<QMdiSubWindow> FSub;
    QMenu* FPopup = nullptr;
    std::function<void(QPainter&)> FOverlay;
};

// The open preview, none when none is.
TPrevWnd* PrevWnd();
// Closes an open preview and opens one for D at main-text position A,
// unless references wait for an update the user refuses; a document
// without a page layout gets a message instead.
void ShowPrintPreview(TDatei& D, int32_t A);
