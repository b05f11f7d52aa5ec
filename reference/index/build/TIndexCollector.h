#pragma once

#include "print/pagestate/TKapitel.h"
#include "reference/index/build/TIndexRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class TDateiPrint;
class TDCFile;
class TIndexBuildFields;
class TIndexTeil;
class TPrintOuts;
class TTeil;
class TTeilFile;

// The first pass of an index build over the page the group's layout has
// made current: every document's text block and its apparatus and notes
// blocks are read line by line; "i:" commands of the numbers a part's
// record lists and, with "Full Text" or "From File", every word become
// entries, each with its page, page line, printed page number, chapter and
// chapter line. Entries go to the sink in the order found.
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
        TIndexTeil* Rec = nullptr;
        int32_t Half = 0;
        bool IsPart = false;
    };
    struct TDocState {
        TKapitel Chapter;           // in force before the line read next
        int32_t WalkPos = 0;        // main text: where the word walk goes on
        std::set<int32_t> Exempt;   // main-text positions the full text skips
        QHash<int32_t, QString> TemplateNames;
    };

    void SetPageNumbers();
    void ReadMainBlock(int32_t i);
    void ReadPartBlock(TDateiPrint& P, TTeil& T, int32_t Doc, int32_t Half);
    void ReadLine(const TBlock& B, const TLine& L);
    void ReadCommands(const TBlock& B, const TLine& L);
    void WalkWords(const TBlock& B, const TLine& L);
    void TakeWord(const TBlock& B, const TLine& L, int32_t W, int32_t E);
    bool TemplateAllowed(const TBlock& B, int32_t Pos);
    int32_t PartPos(const TBlock& B, int32_t Pos) const;
    const TKapitel& ChapterAt(const TBlock& B, const TLine& L, int32_t Pos) const;
    int32_t LineCitation(const TBlock& B, const TLine& L, int32_t Pos) const;
    void Store(const TBlock& B, const TLine& L, QByteArray Text, int32_t Pos, int32_t A1, int32_t A2, bool Lemmatise,
               int32_t RangeNumber, bool RangeEnd, int32_t CommandNumber);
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
