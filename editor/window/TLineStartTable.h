#pragma once

#include "core/markup/TTextStatus.h"

#include <QByteArray>
#include <QPoint>
#include <cstdint>
#include <vector>

class TFile;

// What a window's line layout depends on besides the text and the formats:
// when any of it differs, line starts found before no longer hold.
struct TLineLayoutKey {
    int32_t Width = 0;  // fine units
    int32_t DpiX = 0, DpiY = 0;
    QPoint WindowExt, ViewportExt, WindowOrg, ViewportOrg;
    int32_t MapMode = 0;
    uint8_t Rendering = 0;
    uint8_t ViewMode = 0;
    bool ShowControls = false;
    const void* Renderer = nullptr;

    bool operator==(const TLineLayoutKey&) const = default;
};

// The line starts a window met laying out a long paragraph from its start,
// each as the state the next line is laid out from. Paging back inside such
// a paragraph needs the lines just above the window; without these it lays
// the paragraph out again from its start for every page. A line laid out
// from a known state gives the same next state as before, so the states
// are only kept, never derived. Two chains: the one answering and the one
// growing, which takes over once it is long enough, so that a short
// paragraph's layout does not push out a long one's. Every state is
// dropped when the text changes or goes, when the key differs, and by the
// window on a change of formats or metrics.
class TLineStartTable {
public:
    static constexpr int32_t LongParagraphLines = 64;

    TLineStartTable() = default;
    ~TLineStartTable();
    TLineStartTable(const TLineStartTable&) = delete;
    TLineStartTable& operator=(const TLineStartTable&) = delete;

    void Drop();
    // A layout of text under key begins at start (a paragraph's start state).
    void Begin(TFile& text, const TLineLayoutKey& key, const TTextStatus& start);
    // A line was laid out from the state from to the state to.
    void Laid(const TTextStatus& from, const TTextStatus& to);
    // The latest known line start at or before pos in the layout that begins
    // at start under key; start itself when none is known.
    TTextStatus AtOrBefore(TFile& text, const TLineLayoutKey& key, const TTextStatus& start, int32_t pos);

    // On unless a test compares with layouts from the paragraph's start.
    void SetEnabled(bool on) { FEnabled = on; }
    bool Enabled() const { return FEnabled; }

private:
    struct TChain {
        QByteArray StartBytes;  // the start state, streamed
        QByteArray LastBytes;   // the last state, streamed
        std::vector<TTextStatus> Lines;
        void Clear();
        bool Empty() const { return Lines.empty(); }
    };

    bool Valid(TFile& text, const TLineLayoutKey& key);
    void Watch(TFile& text);
    void Unwatch();
    static bool Extend(TChain& chain, const TTextStatus& from, const TTextStatus& to);

    bool FEnabled = true;
    TFile* FText = nullptr;  // cleared when the text goes
    bool FChanged = true;
    int32_t FLength = 0;     // of the text when the states were kept
    TLineLayoutKey FKey;
    TChain FKept;
    TChain FGrowing;
};
