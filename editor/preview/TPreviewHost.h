#pragma once

#include <QRect>
#include <QString>
#include <memory>

// What the print preview asks of the main window beyond what a document
// window's host offers: its preview mode (the preview tool bar and the
// paper-size panel in place of the tool bar, ruler and tool windows), the
// page label of the preview, where the go-to button stands, and the
// redraw lock while windows come and go. The main window installs one;
// the default does nothing, so a preview without a main window still works.
class TPreviewHost {
public:
    virtual ~TPreviewHost() = default;

    // PageSize: the paper-size panel's text ("210 × 297 mm").
    virtual void EnterPreviewMode(const QString& PageSize) {}
    virtual void LeavePreviewMode() {}
    virtual void SetPreviewPage(const QString& Text) {}
    // The go-to button in global coordinates; empty when there is none.
    virtual QRect GotoButtonRect() const { return {}; }
    virtual void LockRedraw() {}
    virtual void UnlockRedraw() {}

    // The one installed in the application context.
    static TPreviewHost& Current();
    static void Install(std::unique_ptr<TPreviewHost> host);
};
