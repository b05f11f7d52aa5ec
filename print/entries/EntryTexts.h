#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class TAppNotFile;
class TDateiPrint;
class TTeil;
struct TKapitel;

// The entries of an apparatus or notes part reached by a main-text line go
// into the part's page text, each behind its reference (chapter, line
// number, the part's separators and fonts). K is the line's chapter list:
// K[0] the chapter in force before the line, then the chapters beginning
// in it.
class TEntryTexts {
public:
    // Word number standing for all chapters of the line that are left.
    static constexpr int32_t AllChapters = 2147483647;

    TEntryTexts(TDateiPrint& P, TTeil& T, const std::vector<TKapitel>& K);

    // Copies every entry whose first word is at most W, then steps the
    // working state back one entry line so that the last one is laid out
    // again with what was added.
    void AddEntriesOfLine(int32_t W);

    // Appends to the page text the reference that goes before the entry
    // on word A (AllChapters: the chapters of the line not yet cited).
    // Full asks for the line number; First marks the line's first entry;
    // Range: the entry has the range flag; EntryPos: where the entry
    // starts in the part (the fonts are laid over the one there).
    void BuildEntryReference(int32_t A, bool Full, bool First, bool Range, int32_t EntryPos);

private:
    struct TReference;

    int32_t EntryEnd(int32_t Tag, int32_t Next) const;
    void DropParagraphEndOfSplitEntry();
    void SetFirstChapterOfPage();
    void WritePageReference(int32_t EntryPos);
    void CopyEntry(int32_t TextStart, int32_t End);
    void StepBackOneLine();

    void HandleChapter(TReference& R, size_t Index, int32_t A);
    void WriteLineNumber(TReference& R, size_t Index);
    void WriteAnchor(TReference& R, size_t Index, const QByteArray& ChapterText);
    void OpenSpan(TReference& R, bool SecondaryFont);
    QByteArray LineNumberText(size_t Index) const;

    uint8_t StyleOf(const TKapitel& C) const;
    uint8_t RuleOf(const TKapitel& C) const;
    QByteArray ChapterText(const TKapitel& C) const;
    QByteArray FontOver(int32_t Pos, bool SecondaryFont) const;
    QByteArray PartText(int32_t From, int32_t To) const;
    bool WritesAnchor() const;

    TDateiPrint& FP;
    TTeil& FT;
    TAppNotFile& FAN;
    const std::vector<TKapitel>& FK;
};

// AddEntriesOfLine for every part of P that takes entries as its lines
// are laid out: the parts drawn on the page and the end-note parts that
// run with the text.
void AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K);
