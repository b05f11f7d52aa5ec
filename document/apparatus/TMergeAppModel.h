#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDatei;

// What the "Import Apparatus/Notes Entries" dialog shows and answers: one
// checked item per part the two documents share, apparatus parts first
// (NoteStart of them), then notes parts, and the method (0 Append, 1
// Merge). The list only grows and keeps its check marks from one import
// to the next; items beyond the parts of the current pair keep their old
// captions and count for nothing. Merge takes only apparatus parts.
class TMergeAppModel {
public:
    static constexpr int32_t Append = 0;
    static constexpr int32_t Merge = 1;

    struct TItem {
        QString Caption;
        bool Checked = true;
    };

    // On show: the parts of FD (the target) and Source (its captions).
    void Prepare(TDatei& FD, TDatei& Source);
    // The same from the counts of both documents and the source's captions.
    void Prepare(int32_t nAppTarget, int32_t nNotTarget, const std::vector<QString>& sourceApp,
                 const std::vector<QString>& sourceNot);

    const std::vector<TItem>& Items() const { return FItems; }
    int32_t NoteStart() const { return FNoteStart; }
    void SetChecked(int32_t i, bool on);
    // Notes items take no input while Merge is chosen.
    bool IsEnabled(int32_t i) const { return i < FNoteStart || FAlgorithm == Append; }

    int32_t GetAlgorithm() const { return FAlgorithm; }
    void SetAlgorithm(int32_t algorithm);
    // Apparatus part i (from 1) is checked; false above NoteStart.
    bool GetDoApp(int32_t i) const;
    // Notes part i (from 1) is checked and the method is Append.
    bool GetDoNot(int32_t i) const;

private:
    bool IsChecked(int32_t item) const;

    std::vector<TItem> FItems;
    int32_t FNoteStart = 0;
    int32_t FNotes = 0;  // notes items of the current pair
    int32_t FAlgorithm = Append;
};
