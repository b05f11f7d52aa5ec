#pragma once

#include "core/markup/TCommandStr.h"
#include "core/markup/TTextFlags.h"

#include <QByteArray>
#include <cstdint>

class TFile;
class TFlagCache;

// Relates positions of a part's marked-up text to its markup: the areas open
// at a position, moving over visible characters, legal caret places, words,
// paragraphs, blocks of areas, and reading commands.
//
// Positions are byte offsets; the content runs from 1 to PosLast-5 (the last
// CR LF ends at PosLast-4). The walker reads the text through the store and
// keeps area stacks in the cache it is given (null: none); it holds no other
// state, so one may be made for each call. Malformed markup never makes it
// read outside the text or loop without end.
class TMarkupWalker {
public:
    explicit TMarkupWalker(TFile& text, TFlagCache* cache = nullptr) : FText(text), FCache(cache) {}

    // Area stack -----------------------------------------------------------
    // The areas whose "{" lies before A and whose "}" lies at or after A.
    TTextFlags Pos2Flag(int32_t A);
    bool IsWithinFlag(int32_t N, int32_t M, uint16_t MaySitWithin, uint16_t MayContain);
    int32_t LeaveFlag(int32_t A, uint16_t Kinds);
    int32_t Pos2EndOfBlock(int32_t A, uint16_t Kinds);
    int32_t Pos2StartOfBlock(int32_t A, uint16_t Kinds);

    // Moving ----------------------------------------------------------------
    int32_t Right(int32_t A, TTextFlags* CaretFlg = nullptr, bool* AbsatzChanged = nullptr);
    int32_t Left(int32_t A, TTextFlags* CaretFlg = nullptr, bool* AbsatzChanged = nullptr);
    int32_t Pos2RightChar(int32_t A);
    int32_t Pos2LeftPos(int32_t A);
    int32_t RightChar(int32_t A) { return Pos2RightChar(Right(A)); }
    int32_t LeftChar(int32_t A) { return Pos2RightChar(Left(A)); }
    bool MoveRight(int32_t& A, char32_t& C);
    char32_t GetNextWideChar(int32_t A);
    char32_t GetPreviousWideChar(int32_t A);
    // The character walkers of layout and export. SchriftChanged (when
    // given) is set when a font span, margin or paragraph end was crossed:
    // the caller then reads the character format at A.
    bool CharRightP(int32_t& A, TTextFlags* PFlag = nullptr, bool* SchriftChanged = nullptr);
    bool CharLeftP(int32_t& A, TTextFlags* PFlag = nullptr, bool* SchriftChanged = nullptr);

    // Legal places ------------------------------------------------------------
    int32_t CorrectCaretPosition(int32_t A);
    int32_t CorrectCharBegin(int32_t A);
    int32_t CorrectCharEnd(int32_t A);
    bool IsWortBeginn(int32_t A);
    bool IsWortEnde(int32_t A);

    // Paragraphs ----------------------------------------------------------------
    int32_t ThisAbsatz(int32_t A);
    // The same walk, stopped where it reaches limit: -1, and stop where it
    // stood (a tag can carry it past limit).
    int32_t ParagraphEndBefore(int32_t A, int32_t limit, int32_t& stop);
    int32_t AbsatzBeginn(int32_t A);
    int32_t ThisAllAbsatz(int32_t A);

    // Reading ---------------------------------------------------------------------
    bool GetCommand(int32_t A, TCommandStr& C);
    int32_t GetInt(int32_t A);

    // Tags ----------------------------------------------------------------------
    // A closing ("\" letter "}") starts at p.
    bool IsClosingAt(int32_t p) const;
    // A command's closing ("\Q}") ends right before A.
    bool IsCommandClosingBefore(int32_t A) const;
    // A command's opening ("{Q") or closing ("\Q}") starts at p.
    bool IsCommandTagAt(int32_t p) const;
    // The first (or with Last the last) command tag that starts in
    // From..To-1; -1 when there is none.
    int32_t CommandTagIn(int32_t From, int32_t To, bool Last) const;
    // The position after the closing that matches the opening whose "{" is
    // at opening (areas of the same letter may nest); -1 when it is missing.
    int32_t AreaEnd(int32_t opening);

private:
    struct TCrossed {
        bool font = false, margin = false, command = false, paragraph = false;
    };

    uint8_t At(int32_t p) const;
    int32_t NextByte(int32_t from, uint8_t b);
    TTextFlags WalkFlags(TTextFlags flags, int32_t from, int32_t to);
    TTextFlags WalkFlagsBack(TTextFlags flags, int32_t from, int32_t to);
    bool HasLevelIn(const TTextFlags& flags, uint16_t kinds) const;
    bool AllLevelsIn(const TTextFlags& flags, uint16_t kinds) const;
    int32_t AreaStart(int32_t closing);
    int32_t OpeningBefore(int32_t separator);
    int32_t LeadOf(int32_t p) const;
    int32_t UnitLength(int32_t p) const;
    int32_t PrecedingCrLf(int32_t before);
    bool IsParagraphEnd(int32_t cr);
    void StepOverMarkupRight(int32_t& A, TCrossed& crossed);
    void StepOverMarkupLeft(int32_t& A, TCrossed& crossed);
    void ReportCrossed(int32_t A, const TCrossed& crossed, TTextFlags* PFlag, bool* SchriftChanged);

    TFile& FText;
    TFlagCache* FCache;  // not owned; may be null
};
