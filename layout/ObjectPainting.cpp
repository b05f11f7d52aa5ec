/*
 * Draws embedded objects and graphic fields around a baseline. Objects that cannot paint
 * themselves get a plain frame, and the pens and brushes selected here are put back after use.
 */
#include "layout/ObjectPainting.h"

#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "document/text/references/TFieldServices.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"

#include <memory>

void PaintObject(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    // The cast also yields null for a null object, which therefore gets the frame.
    if (auto* painted = dynamic_cast<TPaintedObject*>(ORef.O))
        painted->Paint(DC, ORef, X, Y);
    else
        PaintObjectFrame(DC, ORef, X, Y);
}

void PaintObjectFrame(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    const TPen oldPen = DC.SelectPen(TPen{TPenKind::Solid, 0, SystemColors().GrayText()});
    const TBrush oldBrush = DC.SelectBrush(TBrush{true, 0});
    // DBaseLine is the part below the baseline: SY 3000 with DBaseLine 500 puts the top 2500 fine
    // units above Y and the bottom 500 below.
    DC.Rectangle(X, Y - FineToLu(ORef.SY - ORef.DBaseLine), X + FineToLu(ORef.SX), Y + FineToLu(ORef.DBaseLine));
    DC.SelectBrush(oldBrush);
    DC.SelectPen(oldPen);
}

void PaintGraphicField(TDeviceContext& DC, TDCFile& Part, int32_t Pos, int32_t X, int32_t Y, const TSchrift& S)
{
    const std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(Part, Pos);
    if (!field || !field->IsGraphic())
        return;
    TAppContext& context = TAppContext::Current();
    const TColorRef outline = S.GetFontStyle(TSchrift::fsHidden) == 1
                                  ? context.Global<TLayoutPreferences>().HiddenText
                                  : context.Global<TGlobalDrawObjects>().WindowText;
    // Selected before the field draws, so that an outline drawn with the current pen takes this
    // colour.
    const TPen oldPen = DC.SelectPen(TPen{TPenKind::Solid, 0, outline});
    field->DrawGraphic(DC, X, Y, S);
    DC.SelectPen(oldPen);
}
