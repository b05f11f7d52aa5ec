#pragma once

#include "editor/apparatus/TAppNotWnd.h"

// The window of a notes part. Sigla go into notes only when the document
// format accepts them there; the command dispatcher keeps that rule.
class TNotWnd : public TAppNotWnd {
public:
    using TAppNotWnd::TAppNotWnd;

    QString PartKindCaption() const override;
    // The class the window was made as, so that a part whose purpose
    // changes gets the window of its new class.
    TWindowClass WindowClass() const override { return TWindowClass::NotWnd; }
};
