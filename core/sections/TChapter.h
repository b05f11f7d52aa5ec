#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The parameters of a chapter mark in the text. A plain value. LineNumber
// not set holds 0x80000001; the other three count as not set when negative.
struct TChapter {
    int32_t LineNumber = int32_t(0x80000001);  // the number the line numbering starts with
    int32_t ChapterAndLine = -1;  // how chapter and line are cited in references
    int32_t PageInitial = -1;     // whether notes after a page break repeat the chapter
    int32_t NrTyp = -1;           // numbering style of the line numbers

    void Undefine();
    // Fields that differ from cb's become 0x80000001.
    void Schnitt(const TChapter& cb);
    // Every field is 0x80000001 or equal to cb's.
    bool IsUndefined(const TChapter& cb) const;

    // The entries set and differing from cb (nullptr: all set ones).
    void ToString(const TChapter* cb, QByteArray& pc) const;
    void FromString(QByteArrayView pc);

    int32_t EffChapterAndLine() const;
    int32_t EffPageInitial() const;
    int32_t EffNrTyp() const;
};

// Whether a citation style (ChapterAndLine) cites line numbers.
bool CitesLineNumbers(int32_t ChapterAndLine);

// The program's default chapter.
extern const TChapter StandardChapter;
