/*
 * Runs manual hyphenation over the print preview. The walk finds the lines and lays them out,
 * while the dialog gives it page access, the Esc test and the ticks of the part list, and draws
 * the caret. FItems runs parallel to the rows of LBWhat and turns a row into a document and part
 * number. A found line goes from FindNext through PositionCaret and ScrollToCaret to ShowCaret,
 * and the preview's overlay then calls PaintPrevWnd. FPrev turns null when the preview is
 * destroyed, so the methods test it before use.
 */
#include "dialogs/hyphenation/TPrevHyphenationDlg.h"

#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "dialogs/hyphenation/PrevHyphParts.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/preview/TPrevWnd.h"
#include "editor/toolwindows/MoveToolWindowsFromCaret.h"
#include "platform/TAppContext.h"
#include "platform/TDeviceMapping.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace prev_hyph_dlg_detail {

// Room beside the widest item for the check box and the frame.
constexpr int32_t ListMargin = 24;

}  // namespace prev_hyph_dlg_detail

TPrevHyphenationDlg::TPrevHyphenationDlg(TPrevWnd& Owner) : THyphenationDlg(&Owner), FPrev(&Owner)
{
    // The pager base is private, so the conversion has to happen here inside the class;
    // std::make_unique could not do it from the object itself.
    TPrevHyphPager& pager = *this;
    // The walk must exist before FillParts, which asks it for PartCount. Its callback reads LBWhat
    // and FItems, so it may ask for ticks only once the list is filled.
    FWalk = std::make_unique<TPrevHyphWalk>(*Owner.PO(), pager,
                                            [this](int32_t d, int32_t t) { return IsChecked(d, t); });
    Owner.GetPage();
    LBWhat = new QListWidget(PanelExtra());
    LBWhat->setObjectName(QStringLiteral("LBWhat"));
    PanelExtra()->layout()->addWidget(LBWhat);
    FillParts();
    FitListWidth();
    connect(LBWhat, &QListWidget::itemChanged, this, &TPrevHyphenationDlg::LBWhatClickCheck);
    FWalk->FirstCheckedPart();
    FAppState = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        FAppActive = s == Qt::ApplicationActive;
        if (FAppActive)
            ShowCaret();
        else if (FPrev != nullptr)
            FPrev->viewport()->update();
    });
    // The overlay captures this, so both done and the destructor take it out before the dialog is
    // gone.
    FPrev->SetOverlay([this](QPainter& p) { PaintPrevWnd(p); });
    FWalk->LoadPartState();
    RestorePage();
    FPrev->Refresh();
}

TPrevHyphenationDlg::~TPrevHyphenationDlg()
{
    // Covers a dialog destroyed without passing through done; clearing the overlay a second time
    // changes nothing.
    if (FPrev != nullptr)
        FPrev->SetOverlay({});
    disconnect(FAppState);
}

void TPrevHyphenationDlg::done(int r)
{
    // The ticks are stored whatever r is, so a cancelled dialog keeps them too.
    StoreChecks();
    HideCaret();
    disconnect(FAppState);
    if (FPrev != nullptr)
        FPrev->SetOverlay({});
    THyphenationDlg::done(r);
}

TDateiFormat& TPrevHyphenationDlg::GetFormat()
{
    TDateiFormat* format = FWalk->Format();
    // The result is a reference and cannot say that there is none, hence the exception.
    if (format == nullptr)
        throw std::runtime_error("the previewed document has no format");
    return *format;
}

// ---- the check list ----

void TPrevHyphenationDlg::FillParts()
{
    TPrintOuts& PO = *FPrev->PO();
    const bool several = PO.nPO() > 1;
    for (int32_t d = 1; d <= PO.nPO(); ++d) {
        TDatei* D = PO.PO(d).Datei();
        TDateiFormat* format = PO.Format(d);
        const QString document = D != nullptr ? D->Caption() : QString();
        const QString text = D != nullptr && D->TxtFile() != nullptr ? D->TxtFile()->Caption() : tr("Text");
        LBWhat->addItem(PrevHyphParts::ItemCaption(document, text, several));
        // Each addItem is paired with one push_back, which keeps row i and FItems[i] together. Two
        // documents with 2 and 1 parts give the rows (1,0), (1,1), (1,2), (2,0), (2,1).
        FItems.push_back({d, 0});
        for (int32_t t = 1; t <= FWalk->PartCount(d); ++t) {
            TAppNotFile* AN = format != nullptr ? format->Anmerkung(uint16_t(t), TPrevHyphWalk::OnPageMask) : nullptr;
            LBWhat->addItem(PrevHyphParts::ItemCaption(document, AN != nullptr ? AN->Caption() : QString(), several));
            FItems.push_back({d, t});
        }
    }
    TDateiFormat* first = PO.Format(1);
    // One store holds the ticks of all documents in row order, and the loop below needs one entry
    // for each row.
    const std::vector<bool> checks =
        PrevHyphParts::ChecksFromStore(first != nullptr ? QByteArrayView(first->PrevHyphStore) : QByteArrayView(),
                                       FItems.size());
    FChecking = true;
    for (int i = 0; i < LBWhat->count(); ++i) {
        QListWidgetItem* item = LBWhat->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    FChecking = false;
}

void TPrevHyphenationDlg::FitListWidth()
{
    int32_t widest = 0;
    for (int i = 0; i < LBWhat->count(); ++i)
        widest = std::max(widest, LBWhat->fontMetrics().horizontalAdvance(LBWhat->item(i)->text()));
    const int32_t itemHeight = LBWhat->fontMetrics().height();
    // With a widest text of 120 pixels and a font height of 16 this gives 120 + 32 + 24 = 176.
    LBWhat->setMinimumWidth(widest + 2 * itemHeight + prev_hyph_dlg_detail::ListMargin);
    // At most eight rows show before the list scrolls: at a font height of 16, three rows allow 68
    // pixels, and eight or more allow 168.
    LBWhat->setMaximumHeight(std::min(LBWhat->count(), 8) * (itemHeight + 4) + 8);
    adjustSize();
}

bool TPrevHyphenationDlg::IsChecked(int32_t Doc, int32_t ITl) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Doc == Doc && FItems[i].ITl == ITl)
            return LBWhat->item(int(i))->checkState() == Qt::Checked;
    // A pair without a row counts as not ticked.
    return false;
}

void TPrevHyphenationDlg::LBWhatClickCheck(QListWidgetItem* Item)
{
    if (FChecking)
        return;
    std::vector<bool> checks;
    for (int i = 0; i < LBWhat->count(); ++i)
        checks.push_back(LBWhat->item(i)->checkState() == Qt::Checked);
    // itemChanged comes after the change, so checks already holds the new state of this row.
    const int row = LBWhat->row(Item);
    PrevHyphParts::KeepOneTicked(checks, size_t(row));
    // Only the clicked row can need its tick back. setCheckState emits itemChanged again, and
    // FChecking keeps that from re-entering this handler.
    if (checks[size_t(row)] && Item->checkState() != Qt::Checked) {
        FChecking = true;
        Item->setCheckState(Qt::Checked);
        FChecking = false;
    }
}

void TPrevHyphenationDlg::StoreChecks()
{
    TDateiFormat* first = FPrev != nullptr && FPrev->PO() != nullptr ? FPrev->PO()->Format(1) : nullptr;
    if (first == nullptr)
        return;
    std::vector<bool> checks;
    for (int i = 0; i < LBWhat->count(); ++i)
        checks.push_back(LBWhat->item(i)->checkState() == Qt::Checked);
    first->PrevHyphStore = PrevHyphParts::StoreOf(checks);
}

// ---- the pages ----

bool TPrevHyphenationDlg::RestorePage()
{
    return FPrev != nullptr && !FPrev->Closed() && FPrev->GetPage();
}

int32_t TPrevHyphenationDlg::Page() const
{
    return FPrev != nullptr ? FPrev->Page() : 0;
}

bool TPrevHyphenationDlg::ShowPage(int32_t Nr)
{
    return FPrev != nullptr && !FPrev->Closed() && FPrev->GetPage(Nr);
}

bool TPrevHyphenationDlg::EscPressed()
{
    return FEscape.Pressed();
}

void TPrevHyphenationDlg::RefreshPreview()
{
    if (FPrev == nullptr || FPrev->Closed())
        return;
    RestorePage();
    FPrev->Refresh();
}

// ---- the operations ----

bool TPrevHyphenationDlg::FindNext()
{
    HideCaret();
    const bool found = FPrev != nullptr && !FPrev->Closed() && FWalk->FindNext();
    // Copied before the result is looked at, because false stands both for the end of the pages
    // and for Esc.
    Esc = FWalk->Esc;
    if (!found) {
        RefreshPreview();
        return false;
    }
    PositionCaret();
    return true;
}

void TPrevHyphenationDlg::InsertHyphen(const QByteArray& H)
{
    // No search follows here; the walk is left at the page's first ticked part and the next
    // FindNext goes on from there.
    FWalk->InsertHyphen(H);
    HideCaret();
    RefreshPreview();
}

void TPrevHyphenationDlg::UndoHyphen()
{
    if (!FWalk->CanUndo())
        return;
    HideCaret();
    FWalk->UndoHyphen();
    RefreshPreview();
    // The refresh fetched the page again, so the part's state is loaded from that layout before
    // the search offers a line.
    FWalk->LoadPartState();
    BNextClick();
    UpdateUndoControls();
}

void TPrevHyphenationDlg::CaretLeft()
{
    // At the end of the allowed range the walk reports no move, and the costly new layout is
    // skipped; the other three caret moves do the same.
    if (FWalk->CaretLeft())
        PositionCaret();
}

void TPrevHyphenationDlg::CaretRight()
{
    if (FWalk->CaretRight())
        PositionCaret();
}

void TPrevHyphenationDlg::PrevHyphenationPos()
{
    if (FWalk->PrevHyphenationPos())
        PositionCaret();
}

void TPrevHyphenationDlg::NextHyphenationPos()
{
    if (FWalk->NextHyphenationPos())
        PositionCaret();
}

// ---- the caret ----

// The found line laid out again on the preview's mapping gives the caret's
// place: the right edge of the character before it (the left edge of the
// line's first), minus half the caret's width.
void TPrevHyphenationDlg::PositionCaret()
{
    if (FPrev == nullptr || FPrev->Closed() || FWalk->ActSt.ActPos < 0)
        return;
    RestorePage();
    TPrintOuts& PO = *FPrev->PO();
    const int32_t dpi = FPrev->logicalDpiX();
    // The line is laid out at the preview's resolution on a target that discards the drawing, so
    // only the measured positions remain.
    TDiscardingTarget target(dpi, FPrev->logicalDpiY());
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    TDeviceMapping mapping = dc.Mapping();
    // Zoom and window origin must match those of the preview, or the caret would miss the text on
    // the screen. The mapping is a copy and takes effect only through SetMapping.
    SetupDC(mapping, PO.Zoomfactor);
    const QPoint origin = FPrev->GetWindowOrgPos();
    mapping.SetWindowOrg(origin.x(), origin.y());
    dc.SetMapping(mapping);
    FCaretZeile = TCaretZeile();
    const int32_t height = FWalk->LayoutCaretLine(dc, FCaretZeile);
    const TDeviceMapping& m = dc.Mapping();
    // Characters count from 1, so the last usable index is one less than the size of Pos.
    const int32_t n = std::min(FCaretZeile.N, int32_t(FCaretZeile.Pos.size()) - 1);
    int32_t j = 0;
    // j becomes the number of leading characters before the caret. With positions 10, 11, 12, 13
    // and PosCaret 12 it stops at 2, the right edge of the second character; PosCaret 10 leaves 0.
    while (j < n && FCaretZeile.A(j + 1) < FWalk->PosCaret)
        ++j;
    const int32_t width = std::max<int32_t>(Preferences().Caret, 1);
    const int32_t x = (j > 0 ? FCaretZeile.X2(j) : FCaretZeile.X1(1)) + LuToPixelX(m, 0) - width / 2;
    const int32_t top = m.LPtoDP(QPoint(0, FineToLu(FWalk->ActSt.YZeile))).y();
    const int32_t bottom = m.LPtoDP(QPoint(0, FineToLu(FWalk->ActSt.YZeile + height))).y();
    FCaretRect = QRect(x, top, width, std::max(bottom - top, 1));
    ScrollToCaret();
    ShowCaret();
}

// A caret outside the client area is brought to its middle, and the line
// laid out again at the new scroll position.
void TPrevHyphenationDlg::ScrollToCaret()
{
    QWidget* client = FPrev->viewport();
    QScrollBar* h = FPrev->horizontalScrollBar();
    QScrollBar* v = FPrev->verticalScrollBar();
    const int32_t oldH = h->value(), oldV = v->value();
    // With a client width of 800, a scroll value of 200 and the caret at 1000, the new value is
    // 200 + 1000 - 400 = 800, which puts the caret at 400.
    if (FCaretRect.x() < 0 || FCaretRect.x() >= client->width())
        h->setValue(std::clamp(oldH + FCaretRect.x() - client->width() / 2, h->minimum(), h->maximum()));
    if (FCaretRect.top() < 0 || FCaretRect.bottom() >= client->height())
        v->setValue(std::clamp(oldV + FCaretRect.center().y() - client->height() / 2, v->minimum(), v->maximum()));
    if (h->value() == oldH && v->value() == oldV)
        return;
    // Shifts by the distance really scrolled, which the clamp may have shortened. This relies on
    // one scroll bar step being one client pixel.
    FCaretRect.translate(oldH - h->value(), oldV - v->value());
    HideCaret();
    RefreshPreview();
}

void TPrevHyphenationDlg::ShowCaret()
{
    // The rectangle is null until a line has been placed, so a program activated before that shows
    // no caret.
    if (FPrev == nullptr || FCaretRect.isNull() || FWalk->ActSt.ActPos < 0)
        return;
    FCaretVisible = true;
    MoveToolWindowsFromCaret(FPrev, FCaretRect.topLeft(), FCaretRect.height(), {this});
    FPrev->viewport()->update();
}

void TPrevHyphenationDlg::HideCaret()
{
    if (!FCaretVisible)
        return;
    FCaretVisible = false;
    if (FPrev != nullptr)
        FPrev->viewport()->update();
}

void TPrevHyphenationDlg::PaintPrevWnd(QPainter& P)
{
    if (!FCaretVisible || !FAppActive || FWalk->ActSt.ActPos < 0)
        return;
    P.save();
    // XOR with white inverts what lies below, so the caret shows on paper and on letters alike.
    // Drawing it twice over the same paint would erase it.
    P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    P.fillRect(FCaretRect, Qt::white);
    P.restore();
}
