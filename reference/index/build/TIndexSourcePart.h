#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDCFile;
class TIndexTeil;

// An apparatus or notes part whose entries are index entries: read entry by
// entry as the main text's word walk reaches the words they refer to. With
// the record's regular-expression replacement the part is read from a copy
// with the replacements applied; the copy lives as long as this object,
// because the entries found keep pointing into it.
class TIndexSourcePart {
public:
    // A piece of text to store, with its first and last position in Text().
    struct TPiece {
        QByteArray Text;  // plain text, caret codes not yet resolved
        int32_t A1 = 0;
        int32_t A2 = 0;
    };
    // One entry of the part: the main-text words it refers to, the position
    // of its tag and its note cut into pieces at the entry separator.
    struct TNote {
        int32_t W1 = 0;
        int32_t W2 = 0;
        int32_t Tag = 0;
        std::vector<TPiece> Pieces;
    };

    TIndexSourcePart(TDCFile& Part, TIndexTeil& Rec);
    ~TIndexSourcePart();
    TIndexSourcePart(const TIndexSourcePart&) = delete;
    TIndexSourcePart& operator=(const TIndexSourcePart&) = delete;

    bool Opened() const { return FOpened; }
    // The first turn: makes the regular-expression copy when the record asks
    // for one and RegExFile exists (telling so in the status line), then
    // gives the paragraphs before the first entry that hold ";".
    std::vector<TPiece> Open(const QString& RegExFile);
    // The next entry whose first word is not beyond UpTo, its note cut at
    // every Separator; false when the next entry lies further on or the
    // part is done.
    bool Next(int32_t UpTo, const QString& Separator, TNote& N);
    // The text read: the copy or the part itself.
    TDCFile& Text() const;
    TIndexTeil& Record() const { return FRec; }
    // Whether the part's references cite the line the last word starts on.
    bool CitesStartLines() const;

private:
    void MakeCopy(const QString& RegExFile);
    std::vector<TPiece> LeadingParagraphs();
    int32_t TextEnd() const;
    void CutNote(int32_t A, int32_t B, const QString& Separator, std::vector<TPiece>& Pieces) const;

    TDCFile& FPart;       // not owned
    TIndexTeil& FRec;     // not owned; its ActPos is the reading position, its AN the copy
    std::unique_ptr<TDCFile> FCopy;
    bool FOpened = false;
    bool FDone = false;
};
