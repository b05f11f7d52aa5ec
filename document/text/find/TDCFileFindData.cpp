#include "core/GeneralProcs.h"
#include "core/search/RegExRanges.h"
#include "core/search/TFindReplData.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>
#include <climits>

namespace {

// The find data's options as FindString reads them: its bits 1, 2, 4, 8
// (case, composite characters, whole words, no diacritics) are FindString's
// 1, 8, 4, 2.
int32_t FindStringFlags(int32_t findFlags)
{
    int32_t flags = 0;
    if ((findFlags & TFindData::MatchCase) != 0)
        flags |= 1;
    if ((findFlags & TFindData::NoDiacritics) != 0)
        flags |= 2;
    if ((findFlags & TFindData::WholeWords) != 0)
        flags |= 4;
    if ((findFlags & TFindData::CompositeChars) != 0)
        flags |= 8;
    return flags;
}

// What the find data asks for, with its template names turned into ids.
struct TFindAsk {
    QString Text;
    int32_t TextFlags = 0;  // FindString's flags
    bool RegEx = false;
    bool Schrift = false;
    TSchrift S;
    int32_t FontTemplate = -1;  // -1 any, -2 none
    bool Absatz = false;
    TAbsatz Abs;
    int32_t ParaTemplate = -1;  // -1 any, 0 none
    uint8_t Kind = 0;           // area kind; 0 any

    TFindAsk(TDCFile& f, const TFindData& d)
        : Text(d.Str), TextFlags(FindStringFlags(d.Flags)), RegEx((d.Flags & TFindData::RegularExpression) != 0),
          S(d.Schrift), FontTemplate(f.GetFontTemplateID(d.FontTemplate)), Abs(d.Absatz),
          ParaTemplate(f.GetTemplateID(d.Template)), Kind(d.TextType)
    {
        Schrift = S.IsDefined() || FontTemplate != -1;
        Absatz = !Abs.IsUndefined(nullptr, true) || ParaTemplate != -1;
    }
    bool HasText() const { return !Text.isEmpty(); }
    bool AsksAnything() const { return HasText() || Schrift || Absatz || Kind != 0; }
};

// One search with everything asked. End bounds a found range: it ends at
// or before End (End < 0: the text's end).
class TCombinedSearch {
public:
    TCombinedSearch(TDCFile& f, const TFindAsk& ask) : FF(f), FAsk(ask) {}

    // Without emptyAtA an empty match at A is passed over.
    int32_t Forwards(int32_t A, int32_t End, int32_t& B1, int32_t& B2, bool emptyAtA = true)
    {
        if (!FAsk.HasText())
            return FindFormats(A, End, B1, B2);
        for (int32_t a = A;;) {
            const int32_t r = FindText(a, End, B1, B2, a != A || emptyAtA);
            if (r <= 0)
                return r;
            if (Covers(B1, B2))
                return 1;
            const int32_t next = std::max(B2, FF.Right(B1));
            if (next <= a)
                return 0;
            a = next;
        }
    }

    // The last range before P in the first of the windows that end at P
    // and begin 20, 60, 140 ... bytes before it, but not before Floor.
    int32_t Backwards(int32_t P, int32_t Floor, int32_t& B1, int32_t& B2)
    {
        int32_t begin = P;
        int64_t ideal = P;  // the window's beginning before it is moved to a unit start
        for (int64_t step = 20;; step *= 2) {
            ideal = std::max<int64_t>(ideal - step, Floor);
            begin = UnitBefore(begin, ideal);
            const int32_t r = LastInWindow(begin, P, B1, B2);
            if (r != 0)
                return r;
            if (ideal <= Floor)
                return 0;
        }
    }

private:
    // The first unit start at or after target, walking left from from:
    // a window begins where the walk of a search may begin, never inside
    // markup, an escape, a character or an atomic area.
    int32_t UnitBefore(int32_t from, int64_t target)
    {
        int32_t a = from;
        while (a > target) {
            const int32_t prev = FF.Left(a);
            if (prev >= a || prev < target)
                break;
            a = prev;
        }
        return a;
    }

    int32_t LastInWindow(int32_t begin, int32_t P, int32_t& B1, int32_t& B2)
    {
        int32_t found1 = -1, found2 = -1;
        for (int32_t a = begin; a < P;) {
            int32_t b1 = -1, b2 = -1;
            const int32_t r = Forwards(a, P, b1, b2);
            if (r < 0)
                return r;
            if (r == 0)
                break;
            found1 = b1;
            found2 = b2;
            // A text may be found again one character into the last find
            // (overlapping finds); a format stretch goes on to its end.
            const int32_t next = FAsk.HasText() ? FF.Right(b1) : std::max(b2, FF.Right(b1));
            if (next <= a)
                break;
            a = next;
        }
        if (found1 < 0)
            return 0;
        B1 = found1;
        B2 = found2;
        if (FAsk.RegEx) {
            int32_t again1 = -1, again2 = -1;
            FindText(B1, B2, again1, again2);  // the groups of the match kept, not of the last try
        }
        return 1;
    }

    // The first text match from A ending by End. FindString reads the unit
    // at End as well, so that a whole word or a trailing boundary code is
    // judged by the text after the window, not by the window's end.
    int32_t FindText(int32_t A, int32_t End, int32_t& B1, int32_t& B2, bool emptyAtA = true)
    {
        for (int32_t a = A;;) {
            const int32_t r = FAsk.RegEx
                ? FF.FindStringRegEx(&FF, a, End < 0 ? -1 : End - 1, FAsk.Text, FAsk.TextFlags & 1, B1, B2,
                                     &RegExRanges(), a != A || emptyAtA)
                : FF.FindString(&FF, a, End < 0 ? -1 : End, FAsk.Text, FAsk.TextFlags, B1, B2);
            if (r <= 0 || End < 0 || B2 <= End)
                return r;
            if (B1 >= End)
                return 0;
            const int32_t next = FF.Right(B1);
            if (next <= a)
                return 0;
            a = next;
        }
    }

    // Whether the formats and the area kind asked for hold over all of
    // B1..B2.
    bool Covers(int32_t B1, int32_t B2)
    {
        const int32_t end = B2 > B1 ? B2 : FF.Right(B1);
        int32_t x1 = -1, x2 = -1;
        if (FAsk.Schrift
            && (FF.FindSchrift(nullptr, B1, end, FAsk.S, FAsk.FontTemplate, x1, x2) <= 0
                || x1 != FF.Pos2RightChar(B1) || x2 < end))
            return false;
        int32_t last = std::max(B1, end - 1);
        if (last > B1 && FF.GetChar(last) == '\n' && FF.GetChar(last - 1) == '\r')
            --last;
        if (FAsk.Absatz
            && (FF.FindAbsatz(nullptr, B1, end, FAsk.Abs, FAsk.ParaTemplate, x1, x2) <= 0
                || x1 != FF.AbsatzBeginn(B1) || x2 < FF.ThisAbsatz(last)))
            return false;
        return FAsk.Kind == 0 || InKind(FF.Pos2RightChar(B1), last);
    }

    bool InKind(int32_t first, int32_t last)
    {
        const TTextFlags flags = FF.Pos2Flag(first);
        if (FAsk.Kind == TTextFlags::KindText) {
            const uint16_t text = TTextFlags::KindSet(TTextFlags::KindText);
            return flags.IsText() && FF.IsWithinFlag(first, last, text, text);
        }
        return flags.HasFlag(FAsk.Kind) && FF.IsWithinFlag(first, last, 0xFFFF, 0xFFFF);
    }

    // Without a text: the format searches asked for run in turn from A
    // until their stretches overlap; the overlap is the find.
    int32_t FindFormats(int32_t A, int32_t End, int32_t& B1, int32_t& B2)
    {
        // FindSchrift and FindAbsatz look at what starts before their
        // bound, FindFlag at what starts at it.
        const int32_t until = End < 0 ? -1 : End;
        for (int32_t a = A;;) {
            int32_t lo = INT32_MIN, hi = INT32_MAX;
            int32_t x1 = -1, x2 = -1;
            // Each search asked for narrows the overlap; none found ends all.
            auto narrow = [&](int32_t r) {
                lo = std::max(lo, x1);
                hi = std::min(hi, x2);
                return r > 0;
            };
            int32_t r = 1;
            if ((FAsk.Schrift && !narrow(r = FF.FindSchrift(&FF, a, until, FAsk.S, FAsk.FontTemplate, x1, x2)))
                || (FAsk.Absatz && !narrow(r = FF.FindAbsatz(&FF, a, until, FAsk.Abs, FAsk.ParaTemplate, x1, x2)))
                || (FAsk.Kind != 0 && !narrow(r = FF.FindFlag(&FF, a, End < 0 ? -1 : End - 1, FAsk.Kind, x1, x2))))
                return r;
            if (End >= 0)
                hi = std::min(hi, End);
            if (lo < hi) {
                B1 = lo;
                B2 = hi;
                return 1;
            }
            // A paragraph run begins before a; a stretch that begins later
            // moves the search on.
            const int32_t next = lo > a ? lo : FF.Right(a);
            if (next <= a || (End >= 0 && next >= End))
                return 0;
            a = next;
        }
    }

    TDCFile& FF;
    const TFindAsk& FAsk;
};

}  // namespace

int32_t TDCFile::FindFormatStringData(int32_t& N, int32_t& M, TFindReplData& FindData, int32_t SearchUntil,
                                      bool EmptyAtN)
{
    const TFindAsk ask(*this, *FindData.Find);
    const int32_t start = N >= 0 ? N : M;
    if (!ask.AsksAnything() || start < 0)
        return 0;
    TCombinedSearch search(*this, ask);
    int32_t B1 = -1, B2 = -1;
    int32_t r = 0;
    {
        const TBusyGuard busy;
        if (FindData.GetBackwards()) {
            const int32_t floor = SearchUntil < 0 ? 1 : SearchUntil;
            r = start > floor ? search.Backwards(std::min(start, PosLast() - 5), floor, B1, B2) : 0;
        } else {
            r = search.Forwards(start, SearchUntil < 0 ? -1 : SearchUntil + 1, B1, B2, EmptyAtN);
        }
    }
    if (r > 0) {
        N = B1;
        M = B2;
        FindData.Found = true;
    }
    return r;
}
