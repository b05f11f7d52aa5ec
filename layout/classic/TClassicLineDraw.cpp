// The hand-over of a finished line to the drawing side: where the line
// stands on the device.
#include "layout/classic/TClassicLine.h"

#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "layout/classic/TClassicLineDrawer.h"
#include "layout/classic/TClassicLineSupport.h"
#include "platform/draw/TDeviceContext.h"

#include <cstdlib>

using namespace ClassicLineSupport;

// Converts the paragraph's measures to a box in fine units and hands it to a temporary drawer, so
// no cursor, font or colour state carries over between lines. FR must still hold this line's
// state, as the events are read from it.
void TClassicLine::DrawLine(const TLinePositions& placed, const TLaidOutLine& line, int32_t xMargin, int32_t height,
                            int32_t descent)
{
    const bool edit = FModus == Ansicht::Edit;
    const int32_t einzug = FineOfTmm(FPara.Einzug);
    TLineBox box;
    // The sum is taken in 64 bits so that it cannot overflow before the clamp.
    box.Top = ClampToInt(int64_t(FTS.YZeile) + SpaceBefore());
    box.Height = height;
    box.Descent = descent;
    // Outside the edit view, xMargin 500, Left 200 and Right 900 (fine units) give AreaLeft 300
    // and a band from 500 to 1200. In the edit view only a negative indent shifts AreaLeft: -100
    // gives 400.
    box.AreaLeft = xMargin - (edit ? (einzug < 0 ? -einzug : 0) : FineOfTmm(FPara.Left));
    box.Left = edit ? 0 : box.AreaLeft + FineOfTmm(FPara.Left);
    box.Right = edit ? FWidth : box.AreaLeft + FineOfTmm(FPara.Right);
    box.X0 = line.X0;
    box.Zeile = DeciPtToFine(std::abs(DeciPtField(FPara.Zeile)));
    box.Reach = line.Reach;
    TLineEvents events;
    events.Section = FR->Abschnitt;
    events.EndsParagraph = FR->NextAbsatz;
    events.StartPos = FStartPos;
    events.EndPos = FR->Pos;
    TClassicLineDrawer(FDC, FFile, FFormat, FAbsatz, FModus, FFlags).DrawLineClass(placed, line, box, events);
}
