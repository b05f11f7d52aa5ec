/*
 * Opens, lays out and raises part windows. Arranging and scaling collect the existing windows,
 * have ArrangeWindows or FitWindows compute plain rectangles, and apply these through PlaceAt.
 * Index k means the same window in every vector involved, so nothing may be reordered between
 * collecting and placing. Arranging covers this document alone, while scaling treats the windows
 * of all documents that GetOpenCombFiles delivers as one group.
 */
#include "document/TDatei.h"

#include "core/format/FormatAlgebra.h"
#include "document/TDateien.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/commands/WindowArrangement.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

// Bounds the rounds when the main window keeps changing what it was given, so that the command
// ends even if the placement never settles.
constexpr int32_t MaxScaleRounds = 4;

// The existing part windows of a document in part order.
std::vector<TDChildBas*> PartWindows(TDatei& D)
{
    std::vector<TDChildBas*> windows;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i); part != nullptr && part->Wnd != nullptr)
            windows.push_back(part->Wnd);
    return windows;
}

int32_t AskPartNumber(int32_t count, int32_t kind)
{
    return DocumentDialogs().ExecuteAppNotNrDlg(count, kind);
}

// Places windows at rects; true when any of them moved or changed size.
bool PlaceWindows(const std::vector<TDChildBas*>& windows, const std::vector<TRect>& before,
                  const std::vector<TRect>& rects)
{
    // Windows already in place are not touched, so false means the round changed nothing and
    // M_ScaleDoc can stop.
    bool moved = false;
    for (size_t k = 0; k < windows.size(); ++k)
        if (rects[k] != before[k]) {
            windows[k]->PlaceAt(rects[k]);
            moved = true;
        }
    return moved;
}

// Switches the main window's MDI scroll bars off for the life of the object.
class TScrollBarsOff {
public:
    // The old state is read in the initializer, before the body switches the bars off; the
    // destructor puts back exactly that state.
    TScrollBarsOff() : FWasOn(DocumentCommandHost().MdiScrollBars()) { DocumentCommandHost().SetMdiScrollBars(false); }
    ~TScrollBarsOff() { DocumentCommandHost().SetMdiScrollBars(FWasOn); }
    TScrollBarsOff(const TScrollBarsOff&) = delete;
    TScrollBarsOff& operator=(const TScrollBarsOff&) = delete;

private:
    bool FWasOn;
};

}  // namespace

void TDatei::M_TxtWnd()
{
    Format->TxtFile->OpenWindow();
}

void TDatei::M_HdlWnd()
{
    Format->HdlFile()->OpenWindow();
}

void TDatei::NotWnd(int32_t N)
{
    if (N == 0)
        N = AskPartNumber(Format->nNot(), 2);
    // The number is tested after the question, so an answer below 1 opens nothing, just like a
    // number without a part.
    if (TNotFile* part = Format->NotFile(N); part != nullptr && N >= 1)
        part->OpenWindow();
}

void TDatei::AppWnd(int32_t N)
{
    if (N == 0)
        N = AskPartNumber(Format->nApp(), 3);
    if (TAppFile* part = Format->AppFile(N); part != nullptr && N >= 1)
        part->OpenWindow();
}

void TDatei::M_Arrange()
{
    const std::vector<TDChildBas*> windows = PartWindows(*this);
    // ArrangeWindows returns no rectangles for fewer than two windows, so going on with a single
    // one would index an empty vector below.
    if (windows.size() <= 1) {
        TAppContext::Current().UI().Beep();
        return;
    }
    TDocumentCommandHost& host = DocumentCommandHost();
    // Stays -1 when the main text has no window or its first width is not set; the left column
    // then takes half the client.
    int32_t paragraphWidth = -1;
    const int32_t breite = Format->TxtFile->Ab.A[0].Breite;
    if (TDChildBas* text = Format->TxtFile->Wnd; text != nullptr && breite != FormatAlgebra::NotSetInt)
        paragraphWidth = host.WidthToPixels(*text, breite);
    const std::vector<TRect> rects = ArrangeWindows(host.ClientRest(), int32_t(windows.size()), paragraphWidth);
    for (size_t k = 0; k < windows.size(); ++k)
        windows[k]->PlaceAt(rects[k]);
}

// The main window may refuse a placement or snap it, so each round reads
// the bounds anew and stops once a round moves nothing.
void TDatei::M_ScaleDoc(int32_t Typ)
{
    if (Typ < 0)
        Typ = Format->AdjustToWindow;
    // Tested after the substitution, so a setting of 0 in AdjustToWindow also leaves the windows
    // alone.
    if (Typ == 0)
        return;
    std::vector<TDatei*> documents;
    GetOpenCombFiles(documents, true, false);
    // One flat list gives all documents a common union, which keeps their windows in place
    // relative to each other.
    std::vector<TDChildBas*> windows;
    for (TDatei* D : documents)
        for (TDChildBas* W : PartWindows(*D))
            windows.push_back(W);
    TDocumentCommandHost& host = DocumentCommandHost();
    for (int32_t round = 0; round < MaxScaleRounds && !windows.empty(); ++round) {
        std::vector<TRect> bounds;
        for (TDChildBas* W : windows)
            bounds.push_back(host.WindowBounds(*W));
        const std::vector<TRect> rects = FitWindows(bounds, host.ClientRest(), Typ);
        // Lives for one round only, also when the loop breaks: the next round reads its bounds and
        // ClientRest with the scroll bars back in their former state.
        TScrollBarsOff scrollBarsOff;
        if (!PlaceWindows(windows, bounds, rects))
            break;
    }
}

void TDatei::BringToFront(TDChildBas* W)
{
    if (Dateien().Count() <= 1)
        return;
    TPartEnvironment& environment = TPartEnvironment::Current();
    // Declared before the loop and alive until the method returns, so it spans the activation of W
    // as well.
    TActivationRecordingPause pause;
    // Runs backwards so that the lowest part is activated last of the others, and W after it. With
    // parts 0, 1, 2 and W belonging to part 1, the order is 2, 0, 1.
    for (int32_t i = Format->DCFileCount() - 1; i >= 0; --i)
        if (TDCFile* part = Format->DCFile(i); part != nullptr && part->Wnd != nullptr && part->Wnd != W)
            environment.ActivateWindow(*part->Wnd);
    if (W != nullptr)
        environment.ActivateWindow(*W);
}

void TDatei::Stemma()
{
    DocumentCommandHost().ShowStemma(*this);
}

void TDatei::M_ShowUsedFormats()
{
    DocumentCommandHost().ShowUsedFormats(*this);
}
