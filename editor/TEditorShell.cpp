/*
 * Applies whole-document window operations to the parts of a document's format: open, close,
 * retitle and raise. The shared path is ForEachPart, which hands each existing part to a callback;
 * the callback then looks at the part's Wnd to see whether a window is there. Activation order
 * matters when opening and raising, because the window activated last is the one the user ends up
 * in.
 */
#include "editor/TEditorShell.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/stemma/TStemmaWnd.h"
#include "editor/usedformats/TFrmUsedFormats.h"

#include <functional>
#include <vector>

namespace {

void ForEachPart(TDatei& D, const std::function<void(TDCFile&)>& fn)
{
    // A document without a format has no parts, so the callers then do nothing.
    if (!D.Format)
        return;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            fn(*part);
}

}  // namespace

// The parts remember whether their windows were open; the main text's
// window opens in any case, and is the one left active.
void TEditorShell::OpenWindows(TDatei& D)
{
    if (TWindowHost::Current() == nullptr || !D.Format)
        return;
    // Lives until the function returns, so it spans the loop and the main text's opening.
    const TNavigatorUpdates onceForAllWindows;
    ForEachPart(D, [&](TDCFile& part) {
        // The main text is skipped here because it is opened after the loop; parts that already
        // have a window are left alone.
        if (part.WndOpen && &part != static_cast<TDCFile*>(D.Format->TxtFile.get()) && part.Wnd == nullptr)
            part.OpenWindow();
    });
    D.Format->TxtFile->OpenWindow();
}

void TEditorShell::CloseWindows(TDatei& D)
{
    TFrmUsedFormats::CloseFor(D);
    TStemmaWnd::CloseFor(D);
    ForEachPart(D, [](TDCFile& part) {
        if (part.Wnd != nullptr)
            part.Wnd->Free();
    });
}

void TEditorShell::SetTitles(TDatei& D)
{
    ForEachPart(D, [](TDCFile& part) {
        if (auto* child = dynamic_cast<TDChild*>(part.Wnd))
            child->SetTitle();
    });
}

// Every window of the document comes up, the active one (or the first)
// last; only that last activation counts as one.
void TEditorShell::BringToFront(TDatei& D)
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr)
        return;
    std::vector<TDChild*> windows;
    ForEachPart(D, [&](TDCFile& part) {
        if (auto* child = dynamic_cast<TDChild*>(part.Wnd))
            windows.push_back(child);
    });
    if (windows.empty())
        return;
    TDChild* active = host->ActiveDChild();
    // With three windows and the second active, the first and third are activated inside the
    // Begin/End pair and the second after it. If another document is active, the first window
    // comes last instead.
    TDChild* last = active != nullptr && active->Document() == &D ? active : windows.front();
    host->BeginBringToFront();
    for (TDChild* child : windows)
        if (child != last)
            host->ActivateMDIChild(child);
    host->EndBringToFront();
    host->ActivateMDIChild(last);
}

TDatei* TEditorShell::ActiveDocument()
{
    TWindowHost* host = TWindowHost::Current();
    TDChild* child = host != nullptr && host->MdiArea() != nullptr ? host->ActiveDChild() : nullptr;
    return child != nullptr ? child->Document() : nullptr;
}
