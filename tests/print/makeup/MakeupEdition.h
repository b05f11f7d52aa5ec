#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <utility>

class TDatei;

// An edition for the page make-up, the same on every run (golden files
// depend on it): two chapters, each its own section, of Paragraphs
// paragraphs of about LineWords * 5 words; a critical apparatus with the
// witnesses A, B and C, an entry on about every fifth line (every fifth a
// range entry, one long enough to be split across a page break), and a
// notes part of ten notes. Words are "w" and a number, so that a word
// tells its place.
struct TMakeupEdition {
    // LongWords: the words of the long entry in the middle; 0 for none.
    explicit TMakeupEdition(uint32_t Seed = 83, int32_t Paragraphs = 60, int32_t Entries = 60, int32_t NotesCount = 10,
                            int32_t LongWords = 250);

    // The document's parts; FormatExtra goes after the format's settings
    // ("\\CombineFiles=6" ...).
    QList<std::pair<QByteArray, QByteArray>> Parts(const QByteArray& FormatExtra = QByteArray()) const;
    // The edition read as a document in memory; the open-document list
    // owns it.
    TDatei* Open(const QByteArray& FormatExtra = QByteArray()) const;

    QByteArray Text;
    QByteArray HeaderFooter;
    // A second apparatus with an entry every four to eleven words.
    void AddSecondApparatus(uint32_t Seed);
    // The dense edition of the benchmarks: Size × 10 paragraphs of forty
    // words, an entry a line in two apparatus parts and a notes part. Size
    // is no page count: Dense(300), 3,000 paragraphs, lays out as 1,173 pages.
    static TMakeupEdition Dense(int32_t Size);

    QByteArray Apparatus;
    QByteArray Apparatus2;  // empty: none
    QByteArray Notes;
    int32_t Words = 0;       // main-text words
    int32_t EntryCount = 0;  // apparatus entries
};

// An entry tag on words W1..W2 with reference text Ref, then Text and a
// paragraph end.
QByteArray EntryOn(int32_t W1, int32_t W2, const QByteArray& Ref, const QByteArray& Text);
