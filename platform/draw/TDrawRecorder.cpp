/*
 * Passes each primitive on to the inner target and, between BeginRecording and EndRecording, first
 * puts a copy in FItems. Replay goes straight to the inner target, so replayed items never enter a
 * recording that is open.
 */
#include "platform/draw/TDrawRecorder.h"

#include <utility>

void TDrawRecorder::DrawText(const TTextRun& run)
{
    Keep(run);
    FInner.DrawText(run);
}

void TDrawRecorder::Fill(const TFill& fill)
{
    Keep(fill);
    FInner.Fill(fill);
}

void TDrawRecorder::DrawLines(const TLines& lines)
{
    Keep(lines);
    FInner.DrawLines(lines);
}

void TDrawRecorder::Clip(const TClipChange& clip)
{
    Keep(clip);
    FInner.Clip(clip);
}

void TDrawRecorder::DrawPicture(const TPictureRun& picture)
{
    Keep(picture);
    FInner.DrawPicture(picture);
}

void TDrawRecorder::BeginRecording()
{
    FItems.clear();
    FRecording = true;
}

std::vector<TDrawRecorder::TItem> TDrawRecorder::EndRecording()
{
    FRecording = false;
    // The exchange moves the items out and leaves FItems empty.
    return std::exchange(FItems, {});
}

void TDrawRecorder::Replay(const std::vector<TItem>& items)
{
    for (const TItem& item : items)
        DrawItem(FInner, item);
}
