// The part's walking operations: a walker over this text that keeps its
// area stacks in FlagBuf, made afresh for each call (it holds no state).
#include "document/text/part/TDCFile.h"

#include "document/text/part/TDateiBasic.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/markup/TParagraphEndCache.h"
#include "document/text/markup/TQRXObjRef.h"

#include <algorithm>

TTextFlags TDCFile::Pos2Flag(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).Pos2Flag(A);
}

void TDCFile::InvalidateFlagBuffer(int32_t A)
{
    FlagBuf.InvalidateFlagBuffer(A);
}

// An edit keeps the entries before it and shifts those after it, so the
// entries run unbroken from the start: the furthest is where to go on.
bool TDCFile::WarmFlagBuffer(std::chrono::steady_clock::time_point deadline)
{
    constexpr int32_t Block = TFlagCache::BlockSize;
    const int32_t last = PosLast();
    // Short texts are not warmed; false tells the caller that nothing is left to do.
    if (last <= TFlagCache::SmallText)
        return false;
    TMarkupWalker walker(*this, &FlagBuf);
    // The clock is read after the step, so a call with work left fills a block even when the
    // deadline has already passed.
    do {
        // The block boundary after the furthest entry: with blocks of 1000 and an entry at 2500,
        // this is (2 + 1) * 1000 = 3000.
        const int32_t next = (FlagBuf.StartFor(last).Pos / Block + 1) * Block;
        if (next >= last)
            return false;
        // Called for the entry it leaves in FlagBuf, not for its result; the next round goes on
        // from there.
        walker.Pos2Flag(next);
    } while (std::chrono::steady_clock::now() < deadline);
    return (FlagBuf.StartFor(last).Pos / Block + 1) * Block < last;
}

bool TDCFile::IsWithinFlag(int32_t N, int32_t M, uint16_t MaySitWithin, uint16_t MayContain)
{
    return TMarkupWalker(*this, &FlagBuf).IsWithinFlag(N, M, MaySitWithin, MayContain);
}

int32_t TDCFile::LeaveFlag(int32_t A, uint16_t Kinds)
{
    return TMarkupWalker(*this, &FlagBuf).LeaveFlag(A, Kinds);
}

int32_t TDCFile::Pos2EndOfBlock(int32_t A, uint16_t Kinds)
{
    return TMarkupWalker(*this, &FlagBuf).Pos2EndOfBlock(A, Kinds);
}

int32_t TDCFile::Pos2StartOfBlock(int32_t A, uint16_t Kinds)
{
    return TMarkupWalker(*this, &FlagBuf).Pos2StartOfBlock(A, Kinds);
}

int32_t TDCFile::Right(int32_t A, TTextFlags* CaretFlg, bool* AbsatzChanged)
{
    return TMarkupWalker(*this, &FlagBuf).Right(A, CaretFlg, AbsatzChanged);
}

int32_t TDCFile::Left(int32_t A, TTextFlags* CaretFlg, bool* AbsatzChanged)
{
    return TMarkupWalker(*this, &FlagBuf).Left(A, CaretFlg, AbsatzChanged);
}

int32_t TDCFile::Pos2RightChar(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).Pos2RightChar(A);
}

int32_t TDCFile::Pos2LeftPos(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).Pos2LeftPos(A);
}

int32_t TDCFile::RightChar(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).RightChar(A);
}

int32_t TDCFile::LeftChar(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).LeftChar(A);
}

// Moves the caller's own A, whereas GetNextWideChar takes A by value and leaves the caller's
// position as it was.
bool TDCFile::MoveRight(int32_t& A, char32_t& C)
{
    return TMarkupWalker(*this, &FlagBuf).MoveRight(A, C);
}

char32_t TDCFile::GetNextWideChar(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).GetNextWideChar(A);
}

char32_t TDCFile::GetPreviousWideChar(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).GetPreviousWideChar(A);
}

// Sch is filled only when the step reports a change, so the caller sets it for the starting
// position and passes the same object from step to step.
bool TDCFile::CharRightP(int32_t& A, TTextFlags* PFlag, TSchrift* Sch)
{
    bool changed = false;
    const bool moved = TMarkupWalker(*this, &FlagBuf).CharRightP(A, PFlag, &changed);
    if (moved && changed && Sch != nullptr)
        Pos2Schrift(A, *Sch);
    return moved;
}

bool TDCFile::CharLeftP(int32_t& A, TTextFlags* PFlag, TSchrift* Sch)
{
    bool changed = false;
    const bool moved = TMarkupWalker(*this, &FlagBuf).CharLeftP(A, PFlag, &changed);
    // The walker has already moved A, so this is the font at the new position, not at the one just
    // left.
    if (moved && changed && Sch != nullptr)
        Pos2Schrift(A, *Sch);
    return moved;
}

int32_t TDCFile::CorrectCaretPosition(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).CorrectCaretPosition(A);
}

int32_t TDCFile::CorrectCharBegin(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).CorrectCharBegin(A);
}

int32_t TDCFile::CorrectCharEnd(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).CorrectCharEnd(A);
}

bool TDCFile::IsWortBeginn(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).IsWortBeginn(A);
}

bool TDCFile::IsWortEnde(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).IsWortEnde(A);
}

int32_t TDCFile::ThisAbsatz(int32_t A)
{
    A = std::max(A, 0);
    TParagraphEndCache& cache = TParagraphEndCache::Current();
    const int32_t known = cache.Find(*this, A);
    if (known >= 0)
        return known;
    TMarkupWalker walker(*this, &FlagBuf);
    // Paging back through a long paragraph asks for ever earlier positions:
    // the walk from each goes only to where the kept answer starts to hold.
    int32_t from = 0;
    const int32_t later = cache.After(*this, A, from);
    int32_t end = -1;
    if (later >= 0) {
        int32_t stop = 0;
        end = walker.ParagraphEndBefore(A, from, stop);
        // Take a kept end of 900 that holds from 500, and A at 300. An end found on the way, say
        // 420, is the answer; none found and a stop at 500 means that 900 ends A's paragraph too.
        // A stop beyond 900 has passed the kept end, which then cannot be relied on for A, so the
        // walk is done in full.
        if (end < 0)
            end = stop <= later ? later : walker.ThisAbsatz(A);
    } else {
        end = walker.ThisAbsatz(A);
    }
    // Kept also when it was taken over from a later position, so that the next request from
    // further back need walk only as far as A.
    cache.Keep(*this, A, end);
    return end;
}

int32_t TDCFile::AbsatzBeginn(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).AbsatzBeginn(A);
}

int32_t TDCFile::ThisAllAbsatz(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).ThisAllAbsatz(A);
}

bool TDCFile::GetCommand(int32_t A, TCommandStr& C)
{
    return TMarkupWalker(*this, &FlagBuf).GetCommand(A, C);
}

int32_t TDCFile::GetInt(int32_t A)
{
    return TMarkupWalker(*this, &FlagBuf).GetInt(A);
}

bool TDCFile::GetObjRef(int32_t N, TQRXObjRef& ORef)
{
    // Without the leading :: the member of the same name would hide the free function. The objects
    // come from the document, so a part that has none passes null.
    return ::GetObjRef(*this, N, D != nullptr ? D->Objects() : nullptr, ORef);
}
