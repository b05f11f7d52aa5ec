#pragma once

#include "core/markup/TTextStatus.h"
#include "editor/window/TLineStartTable.h"
#include "platform/draw/TDrawRecorder.h"

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <vector>

class TFile;

// The lines a window's paint drew, each as what went to the device and the
// state the next line starts from, found by the state it was laid out
// from: a paint of lines that did not change only draws them again. A
// line's layout reads the state it starts from, its text, the formats, the
// window's layout key and the layout preferences; every drawing is dropped
// when the text changes or goes, or when any of the others differs from
// what it was at the last paint. A line whose layout read anything else
// (a field's text, the hyphenation dictionaries, a picture drawn by a
// routine) is not kept.
class TLineDrawings {
public:
    struct TDrawn {
        TTextStatus After;  // the state the next line starts from
        int32_t Height = 0;
        std::vector<TDrawRecorder::TItem> Items;
    };

    // At most so many lines are kept; past it they are all dropped.
    static constexpr qsizetype MaxLines = 1024;

    TLineDrawings() = default;
    ~TLineDrawings();
    TLineDrawings(const TLineDrawings&) = delete;
    TLineDrawings& operator=(const TLineDrawings&) = delete;

    // A paint of text under key begins; state holds everything else the
    // layout reads (formats, preferences), streamed.
    void BeginPaint(TFile& text, const TLineLayoutKey& key, const QByteArray& state);
    // The line laid out from before with flags, when kept and still valid.
    const TDrawn* Find(const QByteArray& before, uint32_t flags) const;
    void Keep(const QByteArray& before, uint32_t flags, TDrawn drawn);
    void Drop();

    // On unless a test compares with lines laid out anew.
    void SetEnabled(bool on);
    bool Enabled() const { return FEnabled; }
    qsizetype Size() const { return FLines.size(); }

    // Whether a drawing can be drawn again later: a picture painted by a
    // routine may reach objects that are gone by then.
    static bool Replayable(const std::vector<TDrawRecorder::TItem>& items);

private:
    void Watch(TFile& text);
    void Unwatch();
    bool Valid(TFile& text) const;
    static QByteArray LineKey(const QByteArray& before, uint32_t flags);

    bool FEnabled = true;
    TFile* FText = nullptr;  // cleared when the text goes
    bool FChanged = true;
    int32_t FLength = 0;
    uint64_t FChanges = 0;   // of the text when the drawings were kept
    TLineLayoutKey FKey;
    QByteArray FState;
    QHash<QByteArray, TDrawn> FLines;
};
