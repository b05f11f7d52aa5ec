#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TDatei;
class TDCFile;

// One index entry: its text and the number of the index it belongs to.
struct TIndexEntry {
    QString Text;
    int32_t Nr = 0;
};

// The index entries offered when a new one is made: gathered from the
// "{Q\i<n>:...\Q}" commands of documents and from entries files, each text
// once whatever its number, kept sorted by text (letter case second).
// The dialog offers the ones nearest to a typed text by edit distance.
class TIndexEntries {
public:
    static constexpr int32_t MaxCandidates = 20;
    // An entries file is outside data: beyond this many entries the rest
    // of a file is not read, so a wrong file cannot fill the memory.
    static constexpr int32_t MaxEntries = 100000;

    const std::vector<TIndexEntry>& Items() const { return FItems; }
    bool IsEmpty() const { return FItems.empty(); }
    int32_t Count() const { return int32_t(FItems.size()); }
    bool Contains(const QString& Text) const;
    // Nothing for an empty text or one listed already; else its index.
    int32_t Add(const QString& Text, int32_t Nr);
    void Clear() { FItems.clear(); }

    // The entries of one part, of every part of a document.
    void AddPart(TDCFile& F);
    void AddDocument(TDatei& D);
    // An entries file: a document (".qrx", opened without windows and
    // released again) or a text file (".txt", one entry a line, "number
    // TAB text" or only the text under number 0). Nothing unless the file
    // exists; other extensions are ignored.
    void AddFile(const QString& FileName);
    void AddTextFile(const QString& FileName);
    void AddDocumentFile(const QString& FileName);

    // The entries of index Nr nearest to Text, nearest first, at most
    // MaxCandidates of them; of equal distances the later listed first.
    std::vector<TIndexEntry> Candidates(const QString& Text, int32_t Nr) const;

private:
    std::vector<TIndexEntry> FItems;  // sorted by text
};

// The entries of the last use of the dialog, kept for the program run.
TIndexEntries& IndexEntryList();

// How many leading characters of Item repeat the ":"-ended parts of the
// item above it, so that a sub-entry can be drawn under its main entry:
// "A:B" under "A" or "A:C" shares "A:". The last part of Item never
// counts, so an item is never drawn empty.
int32_t SharedEntryParts(const QString& Item, const QString& Above);
