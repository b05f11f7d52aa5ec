/*
 * Answers the document commands' questions about the main window by passing them to the current
 * TWindowHost, or to the TDChild behind the given part window. The host is looked up anew on each
 * call and may be missing, and a window may be of another class; the methods then fall back to a
 * neutral answer or do nothing.
 */
#include "editor/commands/TEditorCommandHost.h"

#include "core/search/FindReplData.h"
#include "editor/apparatus/TAppNotWnd.h"
#include "editor/stemma/TStemmaWnd.h"
#include "editor/textops/WindowSearch.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/usedformats/TFrmUsedFormats.h"
#include "editor/window/TDChild.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int32_t FindAgainSearch = 41052;

}  // namespace

TRect TEditorCommandHost::ClientRest()
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr || host->MdiArea() == nullptr)
        return TRect{};
    const QRect r = host->ClientRest();
    // Right and bottom are exclusive. Left 10 and width 100 give 110, whereas QRect::right() would
    // give 109.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect TEditorCommandHost::WindowBounds(TDChildBas& W)
{
    auto* child = dynamic_cast<TDChild*>(&W);
    const QMdiSubWindow* sub = child != nullptr ? child->SubWindow() : nullptr;
    // A window that is no TDChild or stands in no MDI subwindow gets the base's answer.
    if (sub == nullptr)
        return TDocumentCommandHost::WindowBounds(W);
    const QRect r = sub->geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Breite in tenths of a millimetre, at the window's zoom.
int32_t TEditorCommandHost::WidthToPixels(TDChildBas& W, int32_t Breite)
{
    auto* child = dynamic_cast<TDChild*>(&W);
    // Subtracting the pixel of position 0 removes any offset of the origin: if 0 maps to 20 and
    // Breite to 170, the width is 150.
    return child != nullptr ? child->Tmm2PixelX(Breite) - child->Tmm2PixelX(0) : 0;
}

bool TEditorCommandHost::MdiScrollBars()
{
    TWindowHost* host = TWindowHost::Current();
    QMdiArea* area = host != nullptr ? host->MdiArea() : nullptr;
    // The vertical policy speaks for both, since SetMdiScrollBars sets them together. Without an
    // area the bars count as on.
    return area == nullptr || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void TEditorCommandHost::SetMdiScrollBars(bool on)
{
    TWindowHost* host = TWindowHost::Current();
    QMdiArea* area = host != nullptr ? host->MdiArea() : nullptr;
    if (area == nullptr)
        return;
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area->setVerticalScrollBarPolicy(policy);
    area->setHorizontalScrollBarPolicy(policy);
}

int32_t TEditorCommandHost::SearchWindow(TDChildBas& W, int32_t SrchType, bool FromCaret)
{
    // Entry windows have their own search for all kinds but "find again", which goes on to the
    // general window search below.
    if (auto* entries = dynamic_cast<TAppNotWnd*>(&W); entries != nullptr && SrchType != FindAgainSearch)
        return entries->Search(SrchType, FromCaret);
    auto* child = dynamic_cast<TDChild*>(&W);
    return child != nullptr ? WindowSearch::Search(*child, SrchType, FromCaret) : 0;
}

void TEditorCommandHost::HistoryStorePos(TDChildBas& W)
{
    if (auto* child = dynamic_cast<TDChild*>(&W))
        child->HistoryStorePos();
}

void TEditorCommandHost::RecordCommand(int32_t Id, int32_t Ctl)
{
    if (TWindowHost* host = TWindowHost::Current())
        host->RecordCommand(Id, Ctl);
}

void TEditorCommandHost::SuspendActivationRecording()
{
    if (TWindowHost* host = TWindowHost::Current())
        host->SuspendActivationRecording();
}

void TEditorCommandHost::ResumeActivationRecording()
{
    if (TWindowHost* host = TWindowHost::Current())
        host->ResumeActivationRecording();
}

void TEditorCommandHost::UpdateToolbar(TDatei& D, bool ForceSigla)
{
    if (TWindowHost* host = TWindowHost::Current())
        host->UpdateToolbar(&D, ForceSigla);
}

void TEditorCommandHost::ShowStemma(TDatei& D)
{
    TStemmaWnd::Show(D);
}

void TEditorCommandHost::ShowUsedFormats(TDatei& D)
{
    TFrmUsedFormats::Show(D);
}
