/*
 * Draws a scene through a recorder that passes it on to a target and keeps it as items, then
 * replays the items and compares the two results. One test compares logs, the other pixels.
 * Recording runs from BeginRecording to EndRecording, which hands the items over.
 */
#include "DrawTestSupport.h"
#include "platform/draw/TDrawRecorder.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QImage>
#include <gtest/gtest.h>

// What a recorder kept, handed to its target again, is what went there the
// first time: every kind of primitive, in its order, clip changes included.

namespace {

class TDrawRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareDrawTests(); }
    TFontStore FFonts;
};

// Text, glyphs, a fill, lines, a picture and clip changes, one of each.
void DrawRecorderScene(TDeviceContext& dc)
{
    SetUpHundredthsOfMm(dc);
    dc.SelectFont(Font("Liberation Serif", -423));
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
    // Saved before the clip is cut, so the restore at the end sends a second clip change, which
    // the replay must repeat in its place.
    const int32_t saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, 4000, 3000);
    dc.FillRect(100, 100, 900, 400, TBrush{false, 0xE3E3E3});
    dc.SetTextColor(0x2040A0);
    dc.TextOut(200, 200, "Recorded");
    dc.GlyphOut(200, 1200, {36, 37, 38}, {190, 190, 190});
    dc.SelectPen(TPen{TPenKind::Dash, 0, 0x808080});
    dc.Polyline({QPoint(100, 1500), QPoint(2000, 1500), QPoint(2000, 1800)});
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TPictureRun run;
    run.Image = picture;
    run.Kind = "bitmap";
    dc.DrawPicture(2200, 200, 2600, 600, run);
    dc.RestoreDC(saved);
}

}  // namespace

TEST_F(TDrawRecorderTest, ReplayGivesTheTargetWhatTheRecordingSaw)
{
    TRecordingTarget log(96, 96);
    TDrawRecorder recorder(log);
    {
        TDeviceContext dc(recorder, FFonts);
        recorder.BeginRecording();
        DrawRecorderScene(dc);
    }
    const std::vector<TDrawRecorder::TItem> items = recorder.EndRecording();
    const QStringList first = log.Log();
    // The log has one line for each primitive, so equal counts mean that the recorder neither
    // dropped nor split one.
    ASSERT_EQ(items.size(), size_t(first.size()));
    for (const char* kind : {"text ", "glyphs ", "fill ", "lines ", "picture ", "clip "})
        EXPECT_FALSE(first.filter(kind).isEmpty()) << kind;
    // The log was filled during recording, so it has to be emptied for the replay to be compared
    // by itself.
    log.Clear();
    recorder.Replay(items);
    EXPECT_EQ(log.Log(), first);
    EXPECT_FALSE(recorder.Recording());
    // EndRecording already gave the items away, so an item found here could only come from the
    // replay.
    EXPECT_TRUE(recorder.EndRecording().empty()) << "a replay is not recorded";
}

TEST_F(TDrawRecorderTest, ReplayedPixelsEqualTheDrawnOnes)
{
    TImageTarget drawn(QSize(200, 120), 96), replayed(QSize(200, 120), 96);
    TDrawRecorder recorder(drawn);
    {
        TDeviceContext dc(recorder, FFonts);
        recorder.BeginRecording();
        DrawRecorderScene(dc);
    }
    // A second recorder with another target plays the items, so they must not depend on the
    // recorder or the target they were made with.
    TDrawRecorder into(replayed);
    into.Replay(recorder.EndRecording());
    EXPECT_EQ(replayed.Image(), drawn.Image());
    TImageTarget blank(QSize(200, 120), 96);
    // Without this, two images left blank would also count as equal.
    EXPECT_NE(drawn.Image(), blank.Image()) << "the scene drew something";
}
