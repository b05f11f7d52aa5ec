#pragma once

#include "document/text/markup/TQRXObjRef.h"

#include <cstdint>

class TDCFile;
class TDeviceContext;
struct TSchrift;

// An embedded object that can draw itself. The object classes of the
// editor implement it; the layout draws every other object (the default
// object of an unknown id, a record kept as read) as its grey frame.
class TPaintedObject {
public:
    virtual ~TPaintedObject() = default;
    // Draws the object of ORef with its baseline at Y: X and Y logical
    // units of DC, the box from X to X + SX and from Y − (SY − DBaseLine)
    // to Y + DBaseLine (fine units, converted).
    virtual void Paint(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y) = 0;
};

// Paints ORef's object when it can paint itself, else its frame.
void PaintObject(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y);
// The frame: an unfilled rectangle in the grey-text colour, pen width 0.
void PaintObjectFrame(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y);
// Draws the graphic field whose tag opens at Pos of Part with its baseline
// at Y in the character format S in force there; its outline, when it has
// no picture, takes the hidden-text colour in hidden text. Nothing else
// at Pos is drawn.
void PaintGraphicField(TDeviceContext& DC, TDCFile& Part, int32_t Pos, int32_t X, int32_t Y, const TSchrift& S);
