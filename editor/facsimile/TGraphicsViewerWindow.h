#pragma once

class TDCFile;

// What the main window knows of a graphics-viewer child: the part it last
// showed pictures for (TFrmGraphics).
class TGraphicsViewerWindow {
public:
    virtual ~TGraphicsViewerWindow() = default;
    virtual TDCFile* LastTargetPart() const = 0;
};
