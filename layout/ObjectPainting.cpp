#include "layout/ObjectPainting.h"

#include "core/numbers/Units.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/draw/TDeviceContext.h"

void PaintObject(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    if (auto* painted = dynamic_cast<TPaintedObject*>(ORef.O))
        painted->Paint(DC, ORef, X, Y);
    else
        PaintObjectFrame(DC, ORef, X, Y);
}

void PaintObjectFrame(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    const TPen oldPen = DC.SelectPen(TPen{TPenKind::Solid, 0, SystemColors().GrayText()});
    const TBrush oldBrush = DC.SelectBrush(TBrush{true, 0});
    DC.Rectangle(X, Y - FineToLu(ORef.SY - ORef.DBaseLine), X + FineToLu(ORef.SX), Y + FineToLu(ORef.DBaseLine));
    DC.SelectBrush(oldBrush);
    DC.SelectPen(oldPen);
}
