// Opening and closing the print preview, its commands and its page
// navigation.
#include "editor/preview/TPrevWnd.h"

#include "core/TPreferences.h"
#include "dialogs/hyphenation/HyphenationLaunchers.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/preview/PreviewZoom.h"
#include "print/makeup/PrintedPageSearch.h"
#include "editor/preview/TEnterPageNrDlg.h"
#include "editor/preview/TPreviewHost.h"
#include "editor/search/TLocationHistory.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "resources/StringTable.h"

#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace {

constexpr int32_t PreviewCaptionId = 5;

// Holds the open preview without owning it. ShowPrintPreview fills the slot and CloseNow empties
// it; the destructor runs CloseNow too, so the pointer does not outlast the window.
struct TOpenPreview {
    TPrevWnd* W = nullptr;
};

TPrevWnd*& OpenPreview()
{
    return TAppContext::Current().Global<TOpenPreview>().W;
}

// "210 × 297 mm" for A4.
QString PageSizeText(int32_t Width, int32_t Height)
{
    return QString::number(std::lround(Width / 10.0)) + QStringLiteral(" \u00D7 ") +
           QString::number(std::lround(Height / 10.0)) + QStringLiteral(" mm");
}


// The children the preview's maximised state passed on go back to their
// normal size.
void RestoreNormalSize(QMdiArea& Area, const QMdiSubWindow* Preview)
{
    for (QMdiSubWindow* sub : Area.subWindowList())
        if (sub != Preview && sub->isMaximized())
            sub->showNormal();
}

}  // namespace

TPrevWnd* PrevWnd()
{
    return OpenPreview();
}

TPrevWnd::TPrevWnd(TDatei& ADatei, TPrintOuts& PO, int32_t A, bool NotMaxi, QWidget* Parent)
    : QAbstractScrollArea(Parent), FDatei(&ADatei), FPO(&PO), FNotMaxi(NotMaxi), FSelectionA(A)
{
    FSeitenBreite = PO.SeitenBreite();
    FSeitenHoehe = PO.SeitenHoehe;
    TPreviewHost::Current().EnterPreviewMode(PageSizeText(FSeitenBreite, FSeitenHoehe));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(PreviewZoom::ScrollStep);
    verticalScrollBar()->setSingleStep(PreviewZoom::ScrollStep);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    setWindowTitle(Caption());
    PO.SetPrintPrevWnd(this);
    // A stored zoom outside the valid range falls back to 100. The layout gets the factor as well,
    // because the scroll and origin calculations read it from there.
    FZoom = PreviewZoom::IsValid(Preferences().PrintPrevZoom) ? Preferences().PrintPrevZoom : 100;
    PO.Zoomfactor = PreviewZoom::Factor(FZoom);
}

TPrevWnd::~TPrevWnd()
{
    CloseNow();
}

// The document's path without the documents folder, then " - Print Preview".
QString TPrevWnd::Caption() const
{
    QString path = QDir::toNativeSeparators(FDatei->PathName());
    const QString documents = QDir::toNativeSeparators(Preferences().Documents);
    if (!documents.isEmpty() && path.startsWith(documents))
        path.remove(0, documents.size());
    while (path.startsWith(QDir::separator()))
        path.remove(0, 1);
    return path + QStringLiteral(" - ") + LoadStr(PreviewCaptionId);
}

// Returns 1 for a command it knows, even if that had no effect, such as a zoom out of range, and 0
// for an unknown one or after closing.
intptr_t TPrevWnd::PerformCommand(int32_t id, intptr_t lParam)
{
    if (FClosed)
        return 0;
    switch (id) {
    case CmCopy: CopyPage(); break;
    // Only the low 16 bits carry the zoom; MaxZoom, 24000, fits in them.
    case CmZoom: SetZoom(int32_t(lParam & 0xFFFF)); break;
    case CmZoomFit: FitInWindow(); break;
    case CmZoomIn: SetZoom(PreviewZoom::Stepped(FZoom, 1)); break;
    case CmZoomOut: SetZoom(PreviewZoom::Stepped(FZoom, -1)); break;
    case CmClose: PrepareClose(); break;
    case CmPreviousPage: PreviousPage(); break;
    case CmNextPage: NextPage(); break;
    case CmGoto:
    case CmGotoLocation: GotoPagePopup(); break;
    case CmZoomOther: ZoomOther(); break;
    case CmHyphenation: ExecutePrevHyphenationDlg(*this); break;
    default: return 0;
    }
    return 1;
}

void TPrevWnd::ZoomOther()
{
    int32_t zoom = FZoom;
    if (ExecuteZoomDlg(this, zoom) == QDialog::Accepted)
        SetZoom(zoom);
}

void TPrevWnd::GotoPage(int32_t Nr)
{
    FPageGoto = Nr;
    Refresh();
}

void TPrevWnd::GotoSelection(int32_t A)
{
    FPageGoto = -1;
    FSelectionA = A;
    Refresh();
}

void TPrevWnd::PreviousPage()
{
    if (FPage > 1)
        GotoPage(FPage - 1);
}

bool TPrevWnd::GetPage(int32_t Nr)
{
    if (FClosed)
        return false;
    const bool reached = FPO->GetPage(std::max(Nr, 1), true);
    // The layout may stop before Nr, so the page is read back from it; both members then name the
    // page really reached, and Refresh shows that one.
    FPage = FPO->nSeite();
    FPageGoto = FPage;
    Refresh();
    return reached;
}

bool TPrevWnd::GetPage()
{
    return FPO != nullptr && FPO->GetPage(FPage, false);
}

QPoint TPrevWnd::GetWindowOrgPos() const
{
    const double f = FPO != nullptr ? FPO->Zoomfactor : 1.0;
    return {PreviewZoom::OriginOf(horizontalScrollBar()->value(), f, logicalDpiX()),
            PreviewZoom::OriginOf(verticalScrollBar()->value(), f, logicalDpiY())};
}

// ---- zoom ----

int32_t TPrevWnd::PagesAcross() const
{
    return FPO != nullptr && FPO->TwoPages() ? 2 : 1;
}

void TPrevWnd::SetZoom(int32_t Z)
{
    if (FClosed || !PreviewZoom::IsValid(Z))
        return;
    // The factor must be set before UpdateScrollRanges, which reads it from FPO, and the ranges
    // before UpdateCursor, which tests their maxima. The value goes into the preferences at once,
    // so the next preview opens with it.
    FZoom = Z;
    Preferences().PrintPrevZoom = Z;
    FPO->Zoomfactor = PreviewZoom::Factor(Z);
    UpdateScrollRanges();
    UpdateCursor();
    Invalidate();
}

void TPrevWnd::FitInWindow()
{
    // Fit has no upper limit: a result above MaxZoom is ignored by SetZoom and the old zoom stays.
    SetZoom(PreviewZoom::Fit(viewport()->size(), PagesAcross(), FSeitenBreite, FSeitenHoehe, logicalDpiX(),
                             logicalDpiY()));
}

void TPrevWnd::ZoomAt(int32_t k, QPoint M)
{
    const int32_t Z = PreviewZoom::Stepped(FZoom, k);
    // SetZoom would ignore an invalid zoom by itself, but the scroll positions below would still
    // move.
    if (FClosed || !PreviewZoom::IsValid(Z))
        return;
    // Read before SetZoom, whose new ranges may clamp the values when zooming out.
    const int32_t h = horizontalScrollBar()->value();
    const int32_t v = verticalScrollBar()->value();
    SetZoom(Z);
    // The factor of Z, not of the magnification: k = 2 gives 2, and ScrollKeeping takes the root.
    const double e = std::pow(std::sqrt(2.0), k);
    horizontalScrollBar()->setValue(PreviewZoom::ScrollKeeping(h, M.x(), e));
    verticalScrollBar()->setValue(PreviewZoom::ScrollKeeping(v, M.y(), e));
}

// The scroll bars run over the page (or both pages of a facing layout)
// at the zoom; Qt counts the range without the visible part.
void TPrevWnd::UpdateScrollRanges()
{
    if (FPO == nullptr)
        return;
    const double f = FPO->Zoomfactor;
    // An A4 page, 2100 tmm wide, takes 794 pixels at factor 1 and 96 dpi; in a client 600 pixels
    // wide the bar then runs from 0 to 194.
    const int32_t width = PreviewZoom::TmmToPixels(PagesAcross() * FSeitenBreite, f, logicalDpiX());
    const int32_t height = PreviewZoom::TmmToPixels(FSeitenHoehe, f, logicalDpiY());
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, std::max(0, height - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void TPrevWnd::RestoreScrollPositions()
{
    // setValue clamps to the current range, so the ranges have to fit the page before the stored
    // positions are applied.
    UpdateScrollRanges();
    horizontalScrollBar()->setValue(Preferences().PrintPrevHScroll);
    verticalScrollBar()->setValue(Preferences().PrintPrevVScroll);
    UpdateCursor();
}

void TPrevWnd::UpdateCursor()
{
    const bool scrolls = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    if (FDragPt.x() >= 0)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (scrolls)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

// ---- go to a page by its printed number ----

void TPrevWnd::GotoPagePopup()
{
    const QRect button = TPreviewHost::Current().GotoButtonRect();
    // The popup hangs from this point by its top-right corner, so it opens to the left of the
    // button; with an empty button rectangle it sits in the preview's own top-right corner.
    const QPoint at = button.isEmpty() ? mapToGlobal(rect().topRight()) : button.topLeft();
    TEnterPageNrDlg dialog(this, at);
    // The preview can be closed while the popup runs its own event loop, which leaves FPO null.
    if (dialog.ShowModal() == MsgBox::IdOk && !FClosed)
        GotoPrintedPage(dialog.Text());
}

void TPrevWnd::GotoPrintedPage(const QString& Text)
{
    const QString formatted = TEnterPageNrDlg::FormattedNrOf(Text);
    if (formatted.isEmpty() || FClosed)
        return;
    TBusyCursor busy;
    FPageGoto = -1;
    try {
        // The search gets the entry both as text and as a number, so "xii" arrives with 0 and "12"
        // with 12.
        const int32_t found = FindPrintedPage(*FPO, formatted, TEnterPageNrDlg::NrOf(Text));
        if (found > 0)
            FPageGoto = found;
    } catch (const std::exception&) {
        // A search that fails leaves the page shown.
    }
    Refresh();
}

// ---- activation and closing ----

void TPrevWnd::Activated()
{
    // PrepareClose leaves the window to the event loop, so an activation signal can still arrive
    // after closing.
    if (FClosed)
        return;
    // The main window's menu commands come here, not to the document
    // window behind.
    if (TWindowHost* windows = TWindowHost::Current())
        windows->SetCommandTarget(this);
    if (FFrozen)
        return;
    // Once per opening: frozen sections nest, and closing thaws once.
    FFrozen = true;
    // Parts count from 1, and one may lack a document. CloseNow walks the same list to undo this.
    for (int32_t i = 1; i <= FPO->nPO(); ++i)
        if (TDatei* D = FPO->PO(i).Datei())
            D->UndoFreeze();
}

void TPrevWnd::PrepareClose()
{
    CloseNow();
    if (FSub == nullptr)
        return;
    // The area maximises the child it activates after a maximised one, so
    // the size is set back once the preview has gone.
    QPointer<QMdiSubWindow> sub = FSub;
    QPointer<QMdiArea> area = sub->mdiArea();
    const bool restore = FNotMaxi;
    // The lambda holds guarded pointers and a copied flag instead of this, since closing may
    // destroy the preview. With sub as the context it does not run if the window has gone already.
    QTimer::singleShot(0, sub.data(), [sub, area, restore] {
        sub->close();
        if (restore && area != nullptr)
            RestoreNormalSize(*area, sub);
    });
}

void TPrevWnd::CloseNow()
{
    if (FClosed)
        return;
    // Set first, because hiding the window or restoring others can activate another child, whose
    // signal calls PrepareClose and so comes back here.
    FClosed = true;
    TPreviewHost& host = TPreviewHost::Current();
    host.LockRedraw();
    for (int32_t i = 1; FFrozen && i <= FPO->nPO(); ++i)
        if (TDatei* D = FPO->PO(i).Datei())
            D->UndoUnfreeze();
    Preferences().PrintPrevHScroll = horizontalScrollBar()->value();
    Preferences().PrintPrevVScroll = verticalScrollBar()->value();
    try {
        // Needs FPO and the page still in place, hence before the layout is let go. An exception
        // must not escape, as the destructor also comes through here and the redraw lock is still
        // held.
        if (Preferences().PrintPreviewScrolls)
            MoveCaretsToPage();
    } catch (const std::exception&) {
        // The carets stay where they were.
    }
    FPO->SetPrintPrevWnd(nullptr);
    host.LeavePreviewMode();
    TWindowHost* windows = TWindowHost::Current();
    if (windows != nullptr && windows->CommandTarget() == this)
        windows->SetCommandTarget(nullptr);
    QMdiArea* area = windows != nullptr ? windows->MdiArea() : nullptr;
    if (FSub != nullptr)
        FSub->hide();
    if (FNotMaxi && area != nullptr)
        RestoreNormalSize(*area, FSub);
    host.UnlockRedraw();
    if (OpenPreview() == this)
        OpenPreview() = nullptr;
    // Cleared last, since the steps above use them. From here on methods rely on FClosed or a null
    // check.
    FPO = nullptr;
    FDatei = nullptr;
    FImage = QImage();
}

// Each document's caret goes to the first main-text position of the page
// shown, unless it already lies on the page.
void TPrevWnd::MoveCaretsToPage()
{
    if (!GetPage())
        return;
    for (int32_t i = 1; i <= FPO->nPO(); ++i) {
        TDateiPrint& P = FPO->PO(i);
        TDatei* D = P.Datei();
        TDCFile* text = D != nullptr ? D->TxtFile() : nullptr;
        auto* window = text != nullptr ? dynamic_cast<TDChild*>(text->Wnd) : nullptr;
        // Documents without an open editor window are passed over, and so is a part whose position
        // is too near the end: with PosLast() at 100, from 97 on.
        if (window == nullptr || P.StAActPos() > P.TxtFile()->PosLast() - 4)
            continue;
        const int32_t start = P.TxtFile()->TextFilePos1(P.StAActPos());
        const int32_t reached = P.ReachedMainTextPos();
        const int32_t caret = window->PosAtCaret();
        // With start 500 and reached 900, a caret from 501 to 899 stays.
        if (caret > start && caret < reached)
            continue;
        window->HistoryStorePos();
        window->GotoPos(start, -1);
    }
}

// ---- opening ----

void ShowPrintPreview(TDatei& D, int32_t A)
{
    // Takes effect at once through CloseNow, so the old preview has left preview mode and the slot
    // before the new one claims them; its window follows later.
    if (TPrevWnd* open = PrevWnd())
        open->PrepareClose();
    if (!D.AskForDirtyReferences())
        return;
    auto* PO = dynamic_cast<TPrintOuts*>(TPOManagerBasic::Current().GetPO(&D, 0));
    TWindowHost* windows = TWindowHost::Current();
    if (PO == nullptr || windows == nullptr || windows->MdiArea() == nullptr) {
        TAppContext::Current().UI().MessageBox(
            QStringLiteral("The pages of this document cannot be laid out, so there is nothing to preview."),
            LoadStr(PreviewCaptionId), MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    // Must be read before the preview is added, as that child becomes the active, maximised one.
    QMdiSubWindow* active = windows->MdiArea()->activeSubWindow();
    const bool notMaxi = active == nullptr || !active->isMaximized();
    TPreviewHost& host = TPreviewHost::Current();
    host.LockRedraw();
    try {
        auto* preview = new TPrevWnd(D, *PO, A, notMaxi);
        OpenPreview() = preview;
        QMdiSubWindow* sub = windows->AddMDIChild(preview);
        preview->SetSubWindow(sub);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        // The preview is the context object, so the connection ends with it. A null child, when no
        // window is active, does not close the preview.
        QObject::connect(windows->MdiArea(), &QMdiArea::subWindowActivated, preview,
                         [preview, sub](QMdiSubWindow* now) {
                             if (now == sub)
                                 preview->Activated();
                             else if (now != nullptr)
                                 preview->PrepareClose();
                         });
        sub->showMaximized();
        windows->MdiArea()->setActiveSubWindow(sub);
        // The scroll ranges depend on the client size, so the window is maximised first.
        preview->RestoreScrollPositions();
        // The signal may have called this already; FFrozen keeps the documents from being frozen
        // twice.
        preview->Activated();
        preview->setFocus();
    } catch (...) {
        host.UnlockRedraw();
        throw;
    }
    host.UnlockRedraw();
}
