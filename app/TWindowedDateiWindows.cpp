/*
 * Passes a document's changes on to the windows that show it, and does nothing where such a window
 * is not open. Each call finds its window afresh, through the part, the document's format or the
 * current host, so no window pointer is kept between calls.
 */
#include "app/TWindowedDateiWindows.h"

#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TFrmRoadmap.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/SyncGraphics.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/usedformats/TFrmUsedFormats.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandOps.h"

#include <QTimer>

namespace {

TFrmUsedFormats* UsedFormatsOf(TDCFile& F)
{
    // The part knows its document by a base type, so the cast is needed to look up the window by
    // TDatei.
    return TFrmUsedFormats::Of(dynamic_cast<const TDatei*>(F.Datei()));
}

}  // namespace

void TWindowedDateiWindows::UsedFormatsChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC)
{
    if (TFrmUsedFormats* window = UsedFormatsOf(F))
        window->OnDCFileChange(F, N, M, lPC);
}

void TWindowedDateiWindows::UsedFormatsCaretMove(TDCFile& F, int32_t N, int32_t M)
{
    if (TFrmUsedFormats* window = UsedFormatsOf(F))
        window->CaretMove(F, N, M);
}

void TWindowedDateiWindows::UsedFormatsFormatChange(TDatei& D)
{
    if (TFrmUsedFormats* window = TFrmUsedFormats::Of(&D))
        window->OnFormatChange();
}

void TWindowedDateiWindows::SynchronizePart(TDCFile& F, int32_t Wort1, int32_t Wort2, bool Exp)
{
    // A part without a window, or with one of another class, is passed over.
    if (auto* window = dynamic_cast<TDChild*>(F.Wnd))
        TDChildCommandOps::Current().Synchronize(*window, Wort1, Wort2, Exp);
}

void TWindowedDateiWindows::SynchronizeRoadMaps(TDatei& D, const void* Author, int32_t Wort1, int32_t Wort2,
                                                bool Exp)
{
    if (!D.Format)
        return;
    // Apparatus parts are counted from 1 to nApp inclusive, unlike the parts in ReOpenWindows,
    // which run from 0.
    for (int32_t j = 1; j <= D.Format->nApp(); ++j) {
        TAppFile* part = D.Format->AppFile(j);
        // Author is compared as a bare address and never dereferenced; leaving it out keeps the
        // road map that started the move from being moved again.
        if (part != nullptr && part->Roadmap.Wnd && static_cast<const void*>(part->Roadmap.Wnd.get()) != Author)
            part->Roadmap.Wnd->Synchronize(Wort1, Wort2, Exp);
    }
}

void TWindowedDateiWindows::SyncFacsimiles(TDCFile& F)
{
    if (auto* window = dynamic_cast<TDChild*>(F.Wnd))
        SyncGraphics::Sync(*window);
}

void TWindowedDateiWindows::ReOpenWindows(TDatei& D)
{
    if (!D.Format)
        return;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            part->ReOpenWindow();
}

void TWindowedDateiWindows::UpdateToolbar(TDatei& D)
{
    if (TWindowHost* host = TWindowHost::Current())
        host->UpdateToolbar(&D, false);
}

void TWindowedDateiWindows::ClearStatusClick()
{
    if (TWindowHost* host = TWindowHost::Current())
        host->ClearStatusClick();
}

// Closed from the event loop: the caller may still be working on a document.
void TWindowedDateiWindows::CloseMainWindow()
{
    // The form is the timer's context object, so the pending close is dropped if the form is
    // destroyed first.
    if (TMainForm* form = MainForm())
        QTimer::singleShot(0, form, &QWidget::close);
}
