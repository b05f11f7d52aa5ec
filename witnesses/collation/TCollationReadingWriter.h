#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TAppFile;
class TDCFile;

// Bytes From..To (To excluded) of a part of another document: a note of
// the witness, copied with its formats.
struct TPartRange {
    TDCFile* Part = nullptr;  // not owned
    int32_t From = 0;
    int32_t To = 0;
};

// Writes what a collation found for one witness into a critical apparatus:
// the entry on the main-text words (made when missing) gets the witness's
// siglum behind the reading that already reads the same, or a new reading
// followed by the siglum. The witness's notes on the place follow the
// siglum in parentheses, the last found first.
class TCollationReadingWriter {
public:
    // siglum: the witness identification as marked-up text. With
    // ignoreWhitespace readings that differ only in spaces are the same.
    TCollationReadingWriter(TAppFile& target, QByteArray siglum, bool ignoreWhitespace);

    // The entry on W1..W2 (made with flag when new) and the reading as
    // plain and as marked-up text.
    void Write(int32_t W1, int32_t W2, uint16_t flag, const QString& reading, const QByteArray& readingMarkup,
               const std::vector<TPartRange>& notes);

    // " siglum" and the notes in parentheses, inserted before byte at;
    // gives the position after the insertion.
    int32_t InsertSiglum(int32_t at, const std::vector<TPartRange>& notes);
    // "(" + the notes, the last first, separated by the format's separator
    // + ")", after the part's space before a parenthesis; the position after.
    int32_t InsertNotes(int32_t at, const std::vector<TPartRange>& notes);
    // Marked-up text inserted before byte at; the position after it.
    int32_t InsertMarkup(int32_t at, const QByteArray& markup);

    const QByteArray& Siglum() const { return FSiglum; }
    // A collation by hand gives the siglum to every reading that reads the
    // same; the automatic one only to the last of them.
    void SetEveryEqualReading(bool on) { FEveryEqualReading = on; }

private:
    // The ends of the witness blocks of the entry's readings that read the
    // same, in text order.
    std::vector<int32_t> EqualReadingEnds(int32_t tag, const QString& reading);
    QString Comparable(const QString& reading) const;
    int32_t InsertRange(int32_t at, const TPartRange& range);
    // Where the search for W1's place in the part may start.
    int32_t SearchStart(int32_t W1) const;

    TAppFile& FTarget;
    QByteArray FSiglum;
    bool FIgnoreWhitespace;
    bool FEveryEqualReading = false;
    int32_t FLastTag = -1;  // the entry last written, on word FLastW1
    int32_t FLastW1 = -1;
};
