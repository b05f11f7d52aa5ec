#pragma once

#include <QString>
#include <cstdint>

struct TChapter;

// What the "Chapter" dialog shows of a chapter record and how its OK writes
// it back. List items are indexes (-1: none selected); "Continue
// numbering" is three-state, indeterminate for a line number not set.
struct TChapterSettings {
    int32_t ChapterLine = -1;  // item of "Chapter / Line References"
    int32_t PageInitial = -1;  // item of the page-break list
    int32_t Style = -1;        // code of the line numbers' style; -1 none
    QString LineNumber;        // the start number as typed
    Qt::CheckState Continue = Qt::PartiallyChecked;

    static TChapterSettings Of(const TChapter& Chapter);
    void ApplyTo(TChapter& Chapter) const;

    // Whether the references item prints the chapter, which makes the
    // page-break choice count; with no item chosen it may.
    static bool PrintsChapter(int32_t ChapterLine);
    // Typing a number above 0 into the start field stops the continuing.
    static Qt::CheckState ContinueAfterTyping(const QString& Typed, Qt::CheckState Continue);
};
