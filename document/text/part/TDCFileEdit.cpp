#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/markup/TScopedMark.h"
#include "document/text/store/TUndoFile.h"

#include <algorithm>
#include <cstring>

// Changing ----------------------------------------------------------------------

// The ranges the store would refuse must not reach the undo record or move
// marks: replaying such a record would change text that never changed.
bool TDCFile::IsChange(int32_t N, int32_t M, const char* PC)
{
    if (PC == nullptr || N < 0 || M <= N || M > PosLast())
        return false;
    if (M == N + 1 && *PC == 0)
        return false;
    return !InsertIsIdentical(N, M, PC);
}

void TDCFile::Insert(int32_t N, int32_t M, const char* PC)
{
    if (!IsChange(N, M, PC))
        return;
    const int32_t lPC = int32_t(strlen(PC));
    RecordUndo(N, M, PC);
    BeforeInsert(N, M, lPC, PC);
    TQRXFile::Insert(N, M, PC);
    AfterInsert(N, M, lPC, PC);
}

void TDCFile::RecordUndo(int32_t N, int32_t M, const char* PC)
{
    if (D == nullptr || !D->HasUndos() || InsMode != uiUndo)
        return;
    D->AddUndo(std::make_unique<TUndoFile>(*this, N, M, PC));
    LastInsertMode = InsertMode;
    InsertMode = im_None;
}

void TDCFile::Ins(int32_t N, int32_t M, const char* PC)
{
    if (InsertIsIdentical(N, M, PC))
        return;
    if (Wnd == nullptr)
        Insert(N, M, PC);
    else
        Wnd->Insert(N, M, PC);
}

void TDCFile::BeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TQRXFile::BeforeInsert(N, M, lPC, PC);
    const int32_t delta = lPC - (M - N - 1);
    if (N < LastSchriftPos) {
        LastSchriftPos = -1;
        LastSchriftA = 0;
    }
    MoveMarks(N, M, delta);
    NotifyBeforeInsert(N, M, lPC, PC);
    // The area stacks learn of the change last: whoever is told of it may
    // still ask about the text as it is, through stacks that match it.
    FlagBuf.BeforeInsert(*this, N, M, PC, lPC);
}

void TDCFile::AfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TQRXFile::AfterInsert(N, M, lPC, PC);
    NotifyAfterInsert(N, M, lPC, PC);
}

// Caches and marks ---------------------------------------------------------------

void TDCFile::MoveMarks(int32_t N, int32_t M, int32_t delta)
{
    for (int32_t* h : Marks) {
        if (*h <= N)
            continue;
        *h = *h < M ? N : *h + delta;
    }
}

void TDCFile::SetMark(int32_t& M)
{
    Marks.push_back(&M);
}

void TDCFile::ReleaseMark(int32_t& M)
{
    const auto found = std::find(Marks.begin(), Marks.end(), &M);
    if (found != Marks.end())
        Marks.erase(found);
}

// Deleting and moving --------------------------------------------------------------

void TDCFile::DeleteText(int32_t N, int32_t M, int32_t Flags)
{
    if (M < 0 || N < 1)
        return;
    M = TrimRangeEnd(N, std::min(M, PosLast() - 1));
    if (M < N)
        return;
    const QByteArray kept = MarkupToKeep(N, M, Flags);
    Ins(N - 1, M + 1, kept.constData());
    if (Wnd != nullptr)
        Wnd->SetAbsatzChanged(true);
}

// Pulls M back so that the range cuts no tag: out of the parameters of an
// opening that starts in the range, and off a closing it would split.
int32_t TDCFile::TrimRangeEnd(int32_t N, int32_t M)
{
    const int32_t lastOpen = SearchBackUntil(M, N, "{");
    if (lastOpen >= N && lastOpen > SearchBackUntil(M, N, "\\"))
        M = lastOpen - 1;
    const TMarkupWalker walker(*this, &FlagBuf);
    for (int32_t p = std::max(0, M - 1); p <= M; ++p)
        if (walker.IsClosingAt(p) && p + 2 > M)
            return p - 1;
    return M;
}

// Walks the tags of N..M and collects, in text order, what must outlive the
// deletion: closings of areas opened before N, openings of areas that close
// after M, and the areas that are kept whole.
QByteArray TDCFile::MarkupToKeep(int32_t N, int32_t M, int32_t Flags)
{
    TMarkupWalker walker(*this, &FlagBuf);
    QByteArray kept;
    int32_t openedInRange = 0;  // openings passed whose closing is still ahead
    for (int32_t p = N; p <= M;) {
        const uint8_t b = GetChar(p);
        if (b == '\\' && walker.IsClosingAt(p)) {
            if (openedInRange > 0)
                --openedInRange;
            else
                kept += GetAnsiString(p, p + 2);
            p += 3;
            continue;
        }
        if (b != '{') {
            ++p;
            continue;
        }
        const int32_t openingEnd = ParamsEnd(*this, p + 2);
        const int32_t end = openingEnd < 0 ? -1 : walker.AreaEnd(p);
        const int32_t closing = end < 0 ? -1 : end - 3;
        if (openingEnd < 0 || openingEnd > M) {
            ++p;  // a "{" whose area is broken goes with the range
            continue;
        }
        if (closing < 0 || closing + 2 > M) {
            // The area goes on after the range: keep its opening so that
            // its closing still has one.
            kept += GetAnsiString(p, openingEnd);
            ++openedInRange;
            p = openingEnd + 1;
            continue;
        }
        const int32_t areaEnd = closing + 2;
        bool keepWhole = false;
        bool skipWhole = false;
        switch (GetChar(p + 1)) {
        case 'I':
        case 'O':
        case 'Q':
            keepWhole = skipWhole = AnsichtModus != 0;
            break;
        case 'P':
            keepWhole = !ParagraphEndsIn(p, M);
            skipWhole = true;
            break;
        case 'W':
            keepWhole = (Flags & 1) == 0;
            skipWhole = true;
            break;
        case 'R':
        case 'T':
        case 'V':
            skipWhole = true;
            break;
        default:
            break;
        }
        if (keepWhole)
            kept += GetAnsiString(p, areaEnd);
        if (skipWhole) {
            p = areaEnd + 1;
        } else {
            ++openedInRange;
            p = openingEnd + 1;
        }
    }
    return kept;
}

// A paragraph end starts between from and M, so the paragraph a P area
// formats ends in the deleted range.
bool TDCFile::ParagraphEndsIn(int32_t from, int32_t M)
{
    return SearchUntil(from, M, "\r\n") >= 0;
}

void TDCFile::MoveText(int32_t SrcStart, int32_t SrcEnd, int32_t Dest)
{
    TScopedMark destMark(*this, Dest);
    const QByteArray bytes = GetAnsiString(SrcStart, SrcEnd);
    DeleteText(SrcStart, SrcEnd, 1);
    ExpAndInsString(Dest - 1, Dest, bytes, 0, false);
}
