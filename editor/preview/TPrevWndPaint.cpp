// Drawing the print preview: the page is positioned (laid out as far as
// needed), drawn off-screen and copied to the window; copying the page.
#include "editor/preview/TPrevWnd.h"

#include "core/tables/VersionText.h"
#include "document/TDatei.h"
#include "print/draw/PreviewPicture.h"
#include "editor/preview/TPreviewHost.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

namespace {

// Clears a flag when the scope ends, also by an exception.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }

private:
    bool& FFlag;
};

}  // namespace

void TPrevWnd::Invalidate()
{
    if (FRefreshQueued || FClosed)
        return;
    FRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (FRefreshQueued)
            Refresh();
    });
}

void TPrevWnd::Refresh()
{
    FRefreshQueued = false;
    if (FClosed)
        return;
    if (FIsPainting) {
        FRefreshAgain = true;  // a paint that arrived while laying out
        return;
    }
    if (FPO->nPO() < 1) {
        FImage = QImage();
        viewport()->update();
        return;
    }
    const bool before = FTwoShown;
    {
        TFlagScope painting(FIsPainting);
        try {
            ShowPage();
            DrawPage(viewport()->size());
        } catch (const std::exception& e) {
            FImage = QImage();
            if (TWindowHost* host = TWindowHost::Current())
                host->SetStatusLine(QString::fromUtf8(e.what()));
        }
    }
    if (FClosed)
        return;
    if (TWindowHost* host = TWindowHost::Current())
        host->SetStatusLine(QString());
    TPreviewHost::Current().SetPreviewPage(FPO->FormattedPagenumber());
    viewport()->update();
    // Laying out may have made the page a facing pair or a single page.
    if (FTwoShown != before)
        UpdateScrollRanges();
    if (FTwoShown != before || FRefreshAgain) {
        FRefreshAgain = false;
        Invalidate();
    }
}

// Makes the page to show current: the page of the selection, else the page
// asked for, else the one shown; a long way shows the busy cursor.
void TPrevWnd::ShowPage()
{
    const bool farAway = FSelectionA >= 0 || (FPageGoto >= 0 && std::abs(FPageGoto - FPage) > 1);
    if (farAway) {
        FImage = QImage();
        viewport()->repaint();
        TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy);
    }
    try {
        if (FSelectionA >= 0)
            FPageGoto = FPO->PositionToPage(FSelectionA, true);
        if (FPageGoto < 0)
            FPageGoto = FPage;
        const int32_t wanted = std::max(FPageGoto, 1);
        // A page beyond the last shows the last one the layout reached.
        if (!FPO->GetPage(wanted, true) && wanted > FPO->nSeite() && FPO->nPrintedPages() > FPO->nSeite())
            FPO->GetPage(FPO->nPrintedPages(), true);
    } catch (...) {
        FSelectionA = FPageGoto = -1;
        if (farAway)
            TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default);
        throw;
    }
    FPage = std::max(FPO->nSeite(), 1);
    FSelectionA = FPageGoto = -1;
    if (farAway)
        TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default);
}

void TPrevWnd::DrawPage(QSize Size)
{
    if (Size.isEmpty())
        return;
    const TPreviewPicture picture =
        DrawPreviewPage(*FPO, Size, logicalDpiX(), GetWindowOrgPos(), palette().color(QPalette::Dark));
    FImage = picture.Image;
    FTwoShown = picture.FacingPair;
}

void TPrevWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (FIsPainting || FClosed || FImage.isNull()) {
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
        return;
    }
    painter.drawImage(0, 0, FImage);
    if (FOverlay)
        FOverlay(painter);
    if (FImage.size() != viewport()->size())
        Invalidate();
}

void TPrevWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
    UpdateCursor();
    Invalidate();
}

void TPrevWnd::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!FShown) {
        FShown = true;
        RestoreScrollPositions();
    }
    Invalidate();
}

void TPrevWnd::scrollContentsBy(int, int)
{
    Invalidate();
}

void TPrevWnd::CopyPage()
{
    if (FClosed || !GetPage())
        return;
    const QString creator = QStringLiteral("Lectiora ") + GetProgramVersionStr();
    const QString title = FDatei->Caption() + QStringLiteral(" ") + FPO->FormattedPagenumber();
    const TPageCopy copy = CopyPreviewPage(*FPO, creator, title);
    TClipboard& clipboard = TAppContext::Current().Clipboard();
    if (!clipboard.Open())
        return;
    clipboard.Empty();
    clipboard.SetData(QStringLiteral("application/pdf"), copy.Pdf, false);
    clipboard.SetData(QStringLiteral("image/png"), copy.Png, false);
    clipboard.Close();
}
