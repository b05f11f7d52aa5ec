#include "document/text/maintext/TTxtFile.h"

#include "document/text/markup/TMarkupWalker.h"

#include <algorithm>

namespace {

constexpr int32_t BoundsReach = 1023;  // bytes searched either side for chapter bounds

}  // namespace

void TTxtFile::DropChapterCache()
{
    PosLastChapter = -1;
    PosWithLastChapter = 0;
    PosLastChapterData = -1;
}

// The last chapter tag starting in downTo..from; -1 when none.
int32_t TTxtFile::SearchChapterBack(int32_t from, int32_t downTo)
{
    return from < downTo ? -1 : SearchBackUntil(from, downTo, "{C");
}

// The cache remembers the answer and how far it holds: a query beyond
// that only searches the stretch it has not seen, a query before the
// cached tag searches afresh.
int32_t TTxtFile::Pos2ChapterPos(int32_t A)
{
    A = std::clamp(A, 0, std::max(PosLast() - 1, 0));
    const int32_t a = std::min(TMarkupWalker(*this).Pos2RightChar(A), std::max(PosLast() - 1, 0));
    if (a > PosWithLastChapter) {
        const int32_t found = SearchChapterBack(a, PosWithLastChapter);
        if (found >= 0)
            PosLastChapter = found;
        PosWithLastChapter = a;
    } else if (PosLastChapter >= a) {
        PosLastChapter = SearchChapterBack(a, 0);
        PosWithLastChapter = a;
    }
    return PosLastChapter;
}

TChapter TTxtFile::Pos2ChapterData(int32_t A)
{
    TChapter ch;
    const int32_t tag = Pos2ChapterPos(A);
    if (tag < 0) {
        ch.Undefine();
        return ch;
    }
    GetChapterData(tag + 2, ch);
    return ch;
}

void TTxtFile::GetChapterData(int32_t A, TChapter& Ch)
{
    if (A >= 2 && A - 2 == PosLastChapterData) {
        Ch = LastChapterData;
        return;
    }
    TAbschnittFile::GetChapterData(A, Ch);
    if (A >= 2 && GetChar(A - 2) == '{' && GetChar(A - 1) == 'C') {
        PosLastChapterData = A - 2;
        LastChapterData = Ch;
    }
}

void TTxtFile::Pos2ChapterGrenzen(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3)
{
    const int32_t low = std::max(A - BoundsReach, 0);
    const int32_t high = std::max(std::min(A + BoundsReach, PosLast() - 5), 0);
    const int32_t before = SearchChapterBack(std::max(A, 0), low);
    Zl1 = before >= 0 ? before : low;
    const int32_t after = A + 1 <= high ? SearchUntil(A + 1, high, "{C") : -1;
    Zl2 = Zl3 = after >= 0 ? after : high;
}
