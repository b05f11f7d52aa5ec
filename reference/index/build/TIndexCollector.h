#pragma once

#include "print/pagestate/TKapitel.h"
#include "reference/index/build/TIndexRecord.h"
#include "reference/index/build/TIndexSourcePart.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TDateiPrint;
class TDCFile;
class TIndexBuildFields;
class TIndexTeil;
class TPrintOuts;
class TTeil;
class TTeilFile;
class TTxtFile;

// The first pass of an index build over the page the group's layout has
// made current: every document's text block and its apparatus and notes
// blocks are read line by line; "i:" commands of the numbers a part's
// record lists and, with "Full Text" or "From File", every word become
// entries, each with its page, page line, printed page number, chapter and
// chapter line. The entries of apparatus and notes parts marked as sources
// are taken as the main text's word walk reaches the words they refer to.
// Entries go to the sink in the order found.
class TIndexCollector {
public:
    using TSink = std::function<void(const TIndexRecord&)>;
    TIndexCollector(TIndexBuildFields& Ind, TPrintOuts& PO, TSink Sink);

    // Reads the current page of every document.
    void ReadPage();
    // The largest number of ":" levels of the entries found.
    int32_t Depth() const { return FDepth; }
    int32_t Found() const { return FCount; }
    // Command contents and words are cut to this many bytes, on a whole
    // character.
    static constexpr int32_t MaxEntryBytes = 1019;
    // Command text reduced to plain text: "i" + number + optional "E" +
    // ":" + entry; false for any other command.
    static bool ParseCommand(const QByteArray& Plain, int32_t& Number, bool& RangeEnd, QByteArray& Entry);

private:
    struct TLine {
        int32_t A = 0;  // first and after-last position in the block's text
        int32_t B = 0;
        int32_t PageLine = 0;
        int32_t ChapterLine = -1;
        std::vector<TKapitel> Chapters;  // chapter commands on the line
    };
    // One block being read: the text laid out, the part entries are stored
    // for (positions mapped there through Map for a part's page text).
    struct TBlock {
        int32_t Doc = 0;           // 0-based in Ind.Docs
        TDCFile* Text = nullptr;   // the laid-out text read
        TDCFile* Part = nullptr;   // the part entries belong to
        TTeilFile* Map = nullptr;  // page text of a part; null for the main text
        TTxtFile* Main = nullptr;  // the main text, for its word numbers; null for a part
        TIndexTeil* Rec = nullptr;
        int32_t Half = 0;
        bool IsPart = false;
    };
    // A range of a source part's entry over several words: stored as the
    // end of its range when the word walk has passed its last word.
    struct TPendingEnd {
        int32_t W2 = 0;
        int32_t Count = 0;  // the running number of its start
        TIndexSourcePart* Source = nullptr;
        TIndexSourcePart::TPiece Piece;
        int32_t StartLine = -1;  // chapter line the last word starts on
    };
    struct TDocState {
        TKapitel Chapter;           // in force before the line read next
        int32_t WalkPos = 0;        // main text: where the word walk goes on
        std::set<int32_t> Exempt;   // main-text positions the full text skips
        std::set<int32_t> ExemptWords;  // main-text words annotated by a source part
        QHash<int32_t, QString> TemplateNames;
        // Notes parts first, then apparatus parts, each in part order.
        std::vector<std::unique_ptr<TIndexSourcePart>> Sources;
        std::vector<TPendingEnd> PendingEnds;
    };

    void SetPageNumbers();
    void ReadMainBlock(int32_t i);
    void ReadPartBlock(TDateiPrint& P, TTeil& T, int32_t Doc, int32_t Half);
    void ReadLine(const TBlock& B, const TLine& L);
    void ReadCommands(const TBlock& B, const TLine& L);
    void WalkWords(const TBlock& B, const TLine& L);
    void TakeWord(const TBlock& B, const TLine& L, int32_t W, int32_t E);
    void OpenSources(int32_t Doc);
    void AtDelimiter(const TBlock& B, const TLine& L, int32_t P, int32_t LastWord);
    void CatchUp(const TBlock& B, const TLine& L, int32_t UpTo);
    void TakeNote(const TBlock& B, const TLine& L, TIndexSourcePart& S, const TIndexSourcePart::TNote& N);
    void StoreDueEnds(const TBlock& B, const TLine& L, int32_t Reached);
    void NoteWordStart(const TBlock& B, const TLine& L, int32_t Word);
    bool TemplateAllowed(const TBlock& B, int32_t Pos);
    bool TemplateAllowedIn(int32_t Doc, TDCFile& Text, int32_t Pos);
    int32_t PartPos(const TBlock& B, int32_t Pos) const;
    const TKapitel& ChapterAt(const TBlock& B, const TLine& L, int32_t Pos) const;
    int32_t LineCitation(const TBlock& B, const TLine& L, int32_t Pos) const;
    // The running number given to the entry; 0 when it was dropped.
    int32_t Store(const TBlock& B, const TLine& L, QByteArray Text, int32_t Pos, TDCFile* File, int32_t A1, int32_t A2,
                  bool Lemmatise, int32_t RangeNumber, bool RangeEnd, int32_t CommandNumber);
    TIndexTeil* RecordOf(int32_t Doc, TDCFile* AN) const;

    TIndexBuildFields& Ind;  // not owned
    TPrintOuts& PO;          // not owned
    TSink FSink;
    std::vector<TDocState> FDocs;
    std::array<QString, 2> FPageNumber;
    std::array<int32_t, 2> FHalfLine{};
    int32_t FDepth = 0;
    int32_t FCount = 0;
    // The open "i:" ranges: per index number and text, the running numbers
    // of the starts not yet ended, latest last.
    std::map<std::pair<int32_t, QString>, std::vector<int32_t>> FOpenRanges;
};
