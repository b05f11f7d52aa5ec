#pragma once

#include "document/text/store/TFile.h"

#include <array>
#include <cstdint>

// The last answer a cache found about each of a few texts, valid while its
// text stays as it was: a change watch and the text's change count tell of
// every change, a gone watch of the text's end. A text keeps its answer
// while others are asked about (the reference update lays out the main
// text between questions about the apparatus), up to Count texts; the text
// asked about least recently gives its place up first. Main thread only,
// as texts are.
template <class TAnswer, int32_t Count>
class TTextAnswers {
public:
    TTextAnswers() = default;
    TTextAnswers(const TTextAnswers&) = delete;
    TTextAnswers& operator=(const TTextAnswers&) = delete;
    ~TTextAnswers()
    {
        for (TSlot& slot : FSlots)
            Unwatch(slot);
    }

    // The answer kept for text while the text is as it was then; null otherwise.
    TAnswer* Valid(TFile& text)
    {
        for (TSlot& slot : FSlots) {
            if (slot.Text != &text)
                continue;
            if (slot.Changed || text.Changes() != slot.Changes || text.PosLast() != slot.Length)
                return nullptr;
            slot.Used = ++FClock;
            return &slot.Answer;
        }
        return nullptr;
    }

    // A fresh answer to fill for text as it is now.
    TAnswer& Keep(TFile& text)
    {
        TSlot& slot = SlotFor(text);
        text.SetChangeWatch(slot.Changed);  // clears it
        slot.Changes = text.Changes();
        slot.Length = text.PosLast();
        slot.Used = ++FClock;
        slot.Answer = TAnswer{};
        return slot.Answer;
    }

private:
    struct TSlot {
        TFile* Text = nullptr;  // cleared when the text goes
        bool Changed = true;
        uint64_t Changes = 0;   // the text's change count when the answer was kept
        int32_t Length = 0;     // of the text then
        uint64_t Used = 0;      // when it was last asked about
        TAnswer Answer{};
    };

    // The text's slot, or the one it takes over: a free one, else the one
    // asked about least recently.
    TSlot& SlotFor(TFile& text)
    {
        TSlot* taken = nullptr;
        for (TSlot& slot : FSlots) {
            if (slot.Text == &text)
                return slot;
            if (taken == nullptr || (taken->Text != nullptr && (slot.Text == nullptr || slot.Used < taken->Used)))
                taken = &slot;
        }
        Unwatch(*taken);
        taken->Text = &text;
        text.SetGoneWatch(taken->Text);
        return *taken;
    }

    static void Unwatch(TSlot& slot)
    {
        if (slot.Text != nullptr) {
            slot.Text->RemoveChangeWatch(slot.Changed);
            slot.Text->RemoveGoneWatch(slot.Text);
            slot.Text = nullptr;
        }
        slot.Changed = true;
    }

    std::array<TSlot, Count> FSlots;
    uint64_t FClock = 0;
};
