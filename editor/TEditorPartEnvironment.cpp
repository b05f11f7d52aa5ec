/*
 * Creates, finds and activates the MDI windows of a document's parts, and supplies their
 * background colour. CreateWindow builds the content window first, wraps it in a frame, adds the
 * frame to the host's MDI area and only then positions and shows it. Window work goes through the
 * current TWindowHost, which may be absent, so each method tests for it.
 */
#include "editor/TEditorPartEnvironment.h"

#include "document/text/part/TDCFile.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/apparatus/TNotWnd.h"
#include "editor/apparatus/TNotWndXML.h"
#include "editor/header/THdlWnd.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/search/TLocationHistory.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildFrame.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "platform/draw/TDrawObjects.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QPalette>

namespace {

// Each channel c of a read-only part's background becomes
// (c - 128) * 7 / 8 + 128: a shade nearer grey.
uint32_t Greyed(uint32_t color)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = int32_t((color >> shift) & 0xFF);
        // The arithmetic must be signed, since dark channels lie below 128. White's 255 gives 127
        // * 7 / 8 = 111, so 239; 0 gives -112, so 16. Results stay within a byte and cannot spill
        // into the next channel.
        result |= uint32_t((c - 128) * 7 / 8 + 128) << shift;
    }
    return result;
}

}  // namespace

void TEditorPartEnvironment::PartClosing(TDCFile& part)
{
    // The pointer is kept beyond this call, so it would dangle once the part is gone.
    if (TDChild::LastUsedPart() == &part)
        TDChild::LastUsedPart() = nullptr;
    if (TLocationHistory* history = TLocationHistory::Existing())
        history->Closing(&part);
}

TDChildBas* TEditorPartEnvironment::CreateWindow(TDCFile& part, TWindowClass cls, bool show)
{
    TWindowHost* host = TWindowHost::Current();
    // Callers must expect null: without an MDI area, or for class None, no window is made.
    if (host == nullptr || host->MdiArea() == nullptr || cls == TWindowClass::None)
        return nullptr;
    TDChild* child = nullptr;
    switch (cls) {
    case TWindowClass::TxtWnd: child = new TTxtWnd(part, *host); break;
    case TWindowClass::HdlWnd: child = new THdlWnd(part, *host); break;
    case TWindowClass::AppWnd: child = new TAppWnd(part, *host); break;
    case TWindowClass::NotWnd: child = new TNotWnd(part, *host); break;
    case TWindowClass::NotWndXML: child = new TNotWndXML(part, *host); break;
    default: child = new TDChild(part, *host); break;
    }
    auto* frame = new TDChildFrame(child);
    TDChildFrame::WatchActivations(*host->MdiArea());
    InstallWindowSnapping(host->AddMDIChild(frame));
    const TRect& r = part.rectWnd;
    // INT32_MIN in Left marks a part without a recorded position. Right and Bottom are exclusive
    // while QRect's corner points are inclusive, hence the -1: Left 10 and Right 110 give a width
    // of 100.
    if (r.Left != INT32_MIN)
        host->AccomodateChildPosition(child, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
    if (show) {
        frame->show();
        host->ActivateMDIChild(child);
    }
    return child;
}

TDChildBas* TEditorPartEnvironment::ActiveWindow()
{
    TWindowHost* host = TWindowHost::Current();
    return host != nullptr && host->MdiArea() != nullptr ? host->ActiveDChild() : nullptr;
}

void TEditorPartEnvironment::ActivateWindow(TDChildBas& window)
{
    TWindowHost* host = TWindowHost::Current();
    if (auto* child = dynamic_cast<TDChild*>(&window); child != nullptr && host != nullptr)
        host->ActivateMDIChild(child);
}

uint32_t TEditorPartEnvironment::WindowColor(bool readOnly)
{
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    const uint32_t color = MakeColorRef(uint8_t(base.red()), uint8_t(base.green()), uint8_t(base.blue()));
    return readOnly ? Greyed(color) : color;
}
