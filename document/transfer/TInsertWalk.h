#pragma once

#include "core/markup/TTextFlags.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TDCFile;
class TDatei;
struct TAppEintrag;
struct TSiglum;

// What an insertion of one document (the source) into another (the
// target) translates: the id pairs made before the text moves, and the
// word numbers of the main-text insertion. Filled by TDatei::InsertFile.
struct TInsertTerms {
    TDatei* Target = nullptr;             // not owned
    TDatei* Source = nullptr;             // not owned
    bool Cut = false;                     // ids of 10000 or more stay
    bool FromOtherDocument = true;        // the fragment's DateiID is not the target's
    bool WithEntries = false;
    int32_t K = 0;                        // main-text word of the insertion
    int32_t Nw = 0;                       // words of the source's main text; 0 without entries
    std::vector<std::pair<int32_t, int32_t>> ObjectIDs;  // (new, old)
    std::map<int64_t, int64_t> FootnoteIDs;              // old -> new
    std::map<int64_t, int64_t> TextRefIDs;               // old -> new
};

// Inserts one source part into a target part and walks the target's areas
// backwards from the end of the walk's range: inside the inserted text
// every id, template, font and word number is translated into the
// target's terms and areas that may not stand at the insertion place lose
// their markup; outside it only entries and cross references move on by
// the inserted words. Every change goes through the part's editing, so
// the caller's undo step records it.
class TInsertWalk {
public:
    static constexpr int32_t GaugeFrom = 6000;   // bytes of a walk from which the gauge shows
    static constexpr int32_t ServeEvery = 50;    // areas between two serves of the message queue
    static constexpr int32_t MaxSiglumID = 14;   // bytes of a siglum id read
    static constexpr int32_t MaxFieldText = 4096;  // bytes of a footnote's text in a reference field
    static constexpr int32_t ShiftPieceBytes = 65536;  // about this much text is shifted in one copy

    explicit TInsertWalk(TInsertTerms& terms) : FTerms(terms) {}

    // Source part P (none: nothing to insert) at Pos of T; EntryTarget: T
    // takes entries. Answers the end of the inserted text.
    int32_t InsertPart(TDCFile& T, TDCFile* P, int32_t Pos, bool EntryTarget);

private:
    struct TArea {
        int32_t F = 0;        // its "{"
        char C = 0;           // its letter
    };

    int32_t SplitSpanAt(TDCFile& T, int32_t Pos, const TTextFlags& flags);
    void Walk(TDCFile& T, int32_t lo, int32_t hi, int32_t Pos, int32_t& End);
    // An entry tag rewritten in a copy, to be marked dirty or refreshed in the part.
    struct TEntryMark {
        int32_t At = 0;       // its "{", counted from the copy's first byte
        char C = 0;
        bool Dirty = false;
        bool CrossRef = false;
    };
    void ShiftOutside(TDCFile& T, int32_t a, int32_t b);
    QByteArray RewriteEntries(const QByteArray& bytes, bool inserted, std::vector<TEntryMark>& marks) const;
    QByteArray RewritePiece(const QByteArray& piece, int32_t offset, bool inserted,
                            std::vector<TEntryMark>& marks) const;
    static void ApplyMarks(TDCFile& T, int32_t a, const std::vector<TEntryMark>& marks);
    bool ShiftEntry(TAppEintrag& e) const;
    bool TranslateEntry(const TAppEintrag& e, TAppEintrag& n) const;
    void Inside(TDCFile& T, const TArea& a);
    bool MayNotStand(const TArea& a) const;

    void Footnote(TDCFile& T, const TArea& a);
    void CrossDocFootnote(TDCFile& T, int32_t A, int64_t ref);
    void Field(TDCFile& T, const TArea& a);
    void FontSpan(TDCFile& T, const TArea& a);
    void Margin(TDCFile& T, const TArea& a);
    void ObjectRef(TDCFile& T, const TArea& a);
    void Paragraph(TDCFile& T, const TArea& a);
    void Entry(TDCFile& T, const TArea& a);
    void Siglum(TDCFile& T, const TArea& a);
    uint32_t TargetSiglum(const TSiglum& source);

    int64_t Mapped(const std::map<int64_t, int64_t>& pairs, int64_t id) const;
    bool IsMainText(TDCFile& T) const;
    bool IsNotesPart(TDCFile& T) const;

    TInsertTerms& FTerms;
    TTextFlags FFlags;          // at the insertion place
    bool FEntryTarget = false;
    bool FEntriesDone = false;  // the inserted entries were translated before the text went in
};

// Drops an area's markup: P and S areas whole, others their opening and
// closing, their content staying as text.
void RemoveAreaMarkup(TDCFile& T, int32_t F);

