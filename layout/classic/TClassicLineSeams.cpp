/*
 * Asks the installed field services whether a field is graphic and how much room it takes,
 * fetching the field object anew for each question.
 */
#include "layout/classic/TClassicLine.h"

#include "document/text/references/TFieldServices.h"

#include <algorithm>

// The installed fields decide; without them no field is graphic.
bool TClassicLine::IsGraphicField(int32_t pos) const
{
    const std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(FFile, pos);
    return field && field->IsGraphic();
}

int32_t TClassicLine::MeasureGraphicField(int32_t pos)
{
    const std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(FFile, pos);
    if (!field)
        return 0;
    // With a height of 500 and a baseline of 120, the line needs 380 above and 120 below.
    const int32_t below = field->GraphicBaseline(FSchrift);
    FR->MaxOben = std::max(FR->MaxOben, field->GraphicHeight(FSchrift) - below);
    FR->MaxUnten = std::max(FR->MaxUnten, below);
    return field->GraphicWidth(FSchrift);
}
