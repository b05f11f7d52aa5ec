#pragma once

#include "platform/draw/TDrawTarget.h"

#include <variant>
#include <vector>

// A target in front of another: every primitive goes on to it, and while a
// recording is open a copy is kept, so that the same drawing can be handed
// to that target again later without working it out anew. Primitives carry
// their device form, so a recording holds only for the mapping it was made
// under.
class TDrawRecorder : public TDrawTarget {
public:
    using TItem = TDrawItem;

    explicit TDrawRecorder(TDrawTarget& inner) : FInner(inner) {}

    int32_t DpiX() const override { return FInner.DpiX(); }
    int32_t DpiY() const override { return FInner.DpiY(); }
    void DrawText(const TTextRun& run) override;
    void Fill(const TFill& fill) override;
    void DrawLines(const TLines& lines) override;
    void Clip(const TClipChange& clip) override;
    bool KeepsDrawingOrder() const override { return FInner.KeepsDrawingOrder(); }
    void DrawPicture(const TPictureRun& picture) override;

    // Opens a recording, dropping one still open.
    void BeginRecording();
    // Closes the recording and gives what went to the target meanwhile.
    std::vector<TItem> EndRecording();
    bool Recording() const { return FRecording; }
    // Hands a recording to the target again, in its order; not recorded.
    void Replay(const std::vector<TItem>& items);

private:
    template <class T>
    void Keep(const T& item)
    {
        if (FRecording)
            FItems.emplace_back(item);
    }

    TDrawTarget& FInner;
    bool FRecording = false;
    std::vector<TItem> FItems;
};
