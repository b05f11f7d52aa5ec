/*
 * Holds finished line drawings for one text at a time, in a hash searched by start state and
 * flags. BeginPaint has to come first: it either accepts what is held or empties the hash and
 * records the text, its length, its change count, the key and the state. Find and Keep then check
 * the text against that record and do nothing once it has changed.
 */
#include "editor/window/TLineDrawings.h"

#include "document/text/store/TFile.h"

#include <utility>

TLineDrawings::~TLineDrawings()
{
    Unwatch();
}

void TLineDrawings::Drop()
{
    FLines.clear();
}

void TLineDrawings::SetEnabled(bool on)
{
    FEnabled = on;
    if (!on)
        Drop();
}

void TLineDrawings::Watch(TFile& text)
{
    if (&text != FText) {
        Unwatch();
        FText = &text;
        text.SetGoneWatch(FText);
    }
    // Runs for a text already watched too, since Valid refuses everything until FChanged is false
    // again.
    text.SetChangeWatch(FChanged);  // clears it
}

void TLineDrawings::Unwatch()
{
    if (FText != nullptr) {
        FText->RemoveChangeWatch(FChanged);
        FText->RemoveGoneWatch(FText);
        FText = nullptr;
    }
    // With no text watched nothing may count as valid, so the flag is left as after a change.
    FChanged = true;
}

bool TLineDrawings::Valid(TFile& text) const
{
    return FEnabled && &text == FText && !FChanged && text.PosLast() == FLength && text.Changes() == FChanges;
}

void TLineDrawings::BeginPaint(TFile& text, const TLineLayoutKey& key, const QByteArray& state)
{
    if (Valid(text) && key == FKey && state == FState)
        return;
    Drop();
    if (!FEnabled)
        return;
    Watch(text);
    FLength = text.PosLast();
    FChanges = text.Changes();
    FKey = key;
    FState = state;
}

QByteArray TLineDrawings::LineKey(const QByteArray& before, uint32_t flags)
{
    // The flags take a fixed four bytes at the end, so two different pairs of state and flags
    // cannot give the same key.
    QByteArray key = before;
    key.append(reinterpret_cast<const char*>(&flags), sizeof flags);
    return key;
}

const TLineDrawings::TDrawn* TLineDrawings::Find(const QByteArray& before, uint32_t flags) const
{
    if (FText == nullptr || !Valid(*FText))
        return nullptr;
    const auto it = FLines.constFind(LineKey(before, flags));
    // The pointer leads into the hash, so it holds only until the next Keep or Drop.
    return it == FLines.cend() ? nullptr : &it.value();
}

void TLineDrawings::Keep(const QByteArray& before, uint32_t flags, TDrawn drawn)
{
    if (FText == nullptr || !Valid(*FText) || !Replayable(drawn.Items))
        return;
    // With 1024 lines held, the next one empties the hash and becomes its only entry.
    if (FLines.size() >= MaxLines)
        Drop();
    FLines.insert(LineKey(before, flags), std::move(drawn));
}

bool TLineDrawings::Replayable(const std::vector<TDrawRecorder::TItem>& items)
{
    for (const TDrawRecorder::TItem& item : items)
        if (const auto* picture = std::get_if<TPictureRun>(&item); picture != nullptr && picture->Paint)
            return false;
    return true;
}
