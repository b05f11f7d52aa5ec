/*
 * Draws one scene through two device contexts, one on a target that drops its input and one on a
 * recording target, and compares the state that callers can read back. It also checks the sizes,
 * kinds and colours of the shared drawing objects.
 */
#include "DrawTestSupport.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/draw/TGlobalDrawObjects.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <gtest/gtest.h>

namespace {

// The same drawing on two targets.
void DrawSome(TDeviceContext& dc)
{
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Liberation Serif", -423));
    dc.TextOut(100, 500, QStringLiteral("Abc"));
    dc.FillRect(0, 0, 100, 100, TBrush{false, 0x00FF00});
    dc.SelectPen(TGlobalDrawObjects().DashPen);
    dc.MoveTo(0, 0);
    dc.LineTo(500, 0);
    dc.IntersectClipRect(0, 0, 1000, 1000);
}

}  // namespace

TEST(TDiscardingTarget, DropsEverythingAndMeasuresAlike)
{
    PrepareDrawTests();
    TFontStore fonts;
    TDiscardingTarget discarding(600, 600);
    TRecordingTarget recording(600, 600);
    TDeviceContext a(discarding, fonts), b(recording, fonts);
    DrawSome(a);
    DrawSome(b);
    // Text, fill, line and clip make one item each; selecting and moving make none. The count
    // shows that the scene really drew something.
    EXPECT_EQ(recording.Items().size(), 4u);
    // The state a caller reads back does not depend on the target.
    EXPECT_EQ(a.TextExtent(QStringLiteral("Abc")), b.TextExtent(QStringLiteral("Abc")));
    EXPECT_EQ(a.CurrentPosition(), b.CurrentPosition());
    EXPECT_EQ(a.DeviceClip(), b.DeviceClip());
    EXPECT_EQ(a.DpiX(), 600);
}

TEST(TGlobalDrawObjects, MarkFontAndPens)
{
    const TGlobalDrawObjects g;
    // 6 × 2540 / 72 is 211.67, rounded to 212. Doubling happens before rounding: 423.33 gives 423,
    // not 424.
    EXPECT_EQ(g.MarkFont().Height, -212);  // 6 pt in 1/100 mm
    EXPECT_EQ(g.MarkFont(2.0).Height, -423);
    EXPECT_EQ(g.DashDotDotPen.Kind, TPenKind::DashDotDot);
    EXPECT_EQ(g.DashDotPen.Kind, TPenKind::DashDot);
    EXPECT_EQ(g.DashPen.Kind, TPenKind::Dash);
    EXPECT_EQ(g.DotPen.Kind, TPenKind::Dot);
    for (const TPen& pen : {g.DashDotDotPen, g.DashDotPen, g.DashPen, g.DotPen})
        EXPECT_EQ(pen.Color, TGlobalDrawObjects::Grey);
    EXPECT_FALSE(g.Light3D.Null);
}
