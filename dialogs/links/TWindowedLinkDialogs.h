#pragma once

#include "editor/links/TLinkDialogs.h"

// The link dialogs as windows: modal over the active window, and the
// graphics hint beside the mouse.
class TWindowedLinkDialogs : public TLinkDialogs {
public:
    bool CrossDocReference(TCrossDocLineReference& R) override;
    bool Hyperlink(THyperLink& HL, QString* Content) override;
    bool TableOfContents(TTableOfContents& T) override;
    bool GraphicsHint(const TGraphicLink& GL, QPoint GlobalPos) override;
};
