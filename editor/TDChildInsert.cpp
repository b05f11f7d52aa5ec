#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TDCFile.h"
#include "editor/TDChild.h"
#include "editor/TLayoutDC.h"
#include "editor/TWindowHost.h"

#include <algorithm>
#include <cstring>

namespace {

// A siglum reference with parameters: "{V" not directly followed by "\".
bool HasSiglumWithParameters(const char* PC)
{
    for (const char* p = std::strstr(PC, "{V"); p != nullptr; p = std::strstr(p + 2, "{V"))
        if (p[2] != '\\')
            return true;
    return false;
}

// A position after the change point moves with it.
void ShiftAfter(int32_t& P, int32_t M, int32_t Diff)
{
    if (P > M)
        P += Diff;
}

}  // namespace

// The table lines that N .. M touch: First -1 when the change lies wholly
// above the window, FnZeilen + 1 when wholly below it.
void TDChild::TouchedLines(int32_t N, int32_t M, int32_t& First, int32_t& Last)
{
    First = -1;
    Last = -1;
    if (FnZeilen < 1 || int32_t(FZeilen.size()) <= FnZeilen)
        return;
    if (N >= FZeilen[size_t(FnZeilen)].ActPos) {
        First = Last = FnZeilen + 1;
        return;
    }
    const TTextStatus& top = FZeilen[1];
    if (M < top.ActPos && (top.PosLastSchr < 0 || M < top.PosLastSchr) && (top.PosBerSchr < 0 || M < top.PosBerSchr) &&
        M < F->AbsatzBeginn(top.ActPos))
        return;
    int32_t k = FZeilen[0].ActPos < FZeilen[1].ActPos ? 1 : 2;
    while (k <= FnZeilen && FZeilen[size_t(k)].ActPos <= N)
        ++k;
    First = std::max(k - 1, 0);
    while (k <= FnZeilen && FZeilen[size_t(k)].ActPos <= M)
        ++k;
    Last = k > FnZeilen ? FnZeilen : k - 1;
}

// Caret and mark after the change: behind it they move by Diff; at its end
// they keep to the left of closings ending there, so that text typed next
// stays inside a format span just applied; inside it they go to its start.
int32_t TDChild::ShiftedPosition(int32_t P, int32_t N, int32_t M, int32_t Diff)
{
    if (P <= N)
        return P;
    if (M < P)
        return P + Diff;
    if (M == P)
        return F->Pos2LeftPos(P + Diff);
    return N + 1;
}

void TDChild::ShiftTable(int32_t N, int32_t M, int32_t Diff)
{
    const int32_t n = std::min(FnZeilen, int32_t(FZeilen.size()) - 1);
    for (int32_t k = 1; k <= n; ++k) {
        TTextStatus& z = FZeilen[size_t(k)];
        if (z.ActPos > M || (z.ActPos == M && Diff < 0))
            z.ActPos += Diff;
        const bool lastInside = z.PosLastSchr > N && z.PosLastSchr < M;
        const bool berInside = z.PosBerSchr > N && z.PosBerSchr < M;
        ShiftAfter(z.PosLastSchr, M, Diff);
        ShiftAfter(z.PosBerSchr, M, Diff);
        if (lastInside || z.PosLastSchr > z.ActPos + 1)
            z.PosLastSchr = F->Pos2LastSchrift(z.ActPos);
        if (berInside || z.PosBerSchr > z.ActPos + 1)
            z.PosBerSchr = F->Pos2BereichSchrift(z.ActPos);
        ShiftAfter(z.Kapitel1, M, Diff);
        ShiftAfter(z.Kapitel2, M, Diff);
    }
}

void TDChild::Insert(int32_t N, int32_t M, const char* PC)
{
    if (F == nullptr || PC == nullptr || F->InsertIsIdentical(N, M, PC))
        return;
    FHost.SetMarkierungErweitern(false);
    if (WindowClass() == TWindowClass::AppWnd && D != nullptr && D->Format && HasSiglumWithParameters(PC))
        D->Format->SiglaVorhanden = true;
    if (D != nullptr)
        D->CheckComplex(QByteArrayView(PC));
    const bool update = F->WindowUpdate <= 0;
    const bool wasMarked = PosMark >= 0;
    int32_t first = -1;
    int32_t last = -1;
    if (update) {
        Caret->Suspend();
        TouchedLines(N, M, first, last);
    }
    F->Insert(N, M, PC);
    const int32_t diff = int32_t(std::strlen(PC)) + N - M + 1;
    const int32_t caret = ShiftedPosition(PosCaret, N, M, diff);
    const int32_t mark = PosMark < 0 ? -1 : ShiftedPosition(PosMark, N, M, diff);
    if (caret != PosCaret) {
        // the pending typing format is for the caller's insertion: keep it
        const TSchrift typing = TypingSchrift();
        const int32_t typingVorlage = TypingFontVorlage();
        SetCaretActPos(caret);
        TypingSchrift() = typing;
        TypingFontVorlage() = typingVorlage;
    }
    if (mark >= 0 && mark == PosCaret) {
        PosMark = -1;
        Caret->EndMark();
    } else {
        PosMark = mark;
    }
    ShiftTable(N, M, diff);
    Caret->InsertBefore(N, diff);
    CaretZeile.InsertBefore(N, diff);
    if (update && first >= 0 && first <= FnZeilen)
        RelayoutLines(N, M + diff, first, last, wasMarked);
    else if (update)
        Caret->Release();
    if (D != nullptr)
        D->IsDirty = true;
}

// Lays out the touched lines again from the state the entry above holds
// and invalidates their band; what lies below is repainted only when the
// line after them starts elsewhere or at another height now.
void TDChild::RelayoutLines(int32_t N, int32_t M, int32_t first, int32_t last, bool wasMarked)
{
    int32_t first2 = -1;
    int32_t last2 = -1;
    TouchedLines(N, M, first2, last2);
    if (first2 >= 0)
        first = std::min(first, first2);
    last = std::max(last, std::min(last2, FnZeilen));
    if (first > 1)
        --first;
    first = std::max(first, 1);
    last = std::min(last, FnZeilen - 1);
    bool moved = last >= FnZeilen - 1;
    int32_t k = first;
    for (; k <= last; ++k) {
        TTextStatus next = FZeilen[size_t(k)];
        const int32_t h = LayoutHeightInto(next);
        next.YZeile = FZeilen[size_t(k)].YZeile + h;
        const TTextStatus& old = FZeilen[size_t(k + 1)];
        if (k == last && (old.ActPos != next.ActPos || old.YZeile != next.YZeile))
            moved = true;
        FZeilen[size_t(k + 1)] = next;
        if (next.ActPos > PosLast()) {
            FnZeilen = k + 1;
            FZeilen.resize(size_t(FnZeilen + 1));
            moved = true;
            break;
        }
    }
    // the selection's inversion reaches beyond the band: it is redrawn whole
    if (PosMark >= 0 || wasMarked)
        first = 1, moved = true;
    const int32_t top = FZeilen[size_t(first)].YZeile;
    const int32_t bottom = moved ? ClientHeightFine() : FZeilen[size_t(std::min(k, FnZeilen))].YZeile;
    nCaretZeile = 0;
    SetCaretToActPos(true, true);
    SetMarkToActPos();
    // after the placing, so that the paint places caret and selection anew
    InvalidateBand(top, std::max(bottom, top + 1), moved);
    Caret->Release();
    CaretShow();
}

void TDChild::InvalidateBand(int32_t topFine, int32_t bottomFine, bool toBottom)
{
    QRect area = FClient->rect();
    area.setTop(std::max(LuToPx(FineToLu(topFine)), 0));
    if (!toBottom)
        area.setBottom(std::min(LuToPx(FineToLu(bottomFine)) + 1, area.bottom()));
    nCaretZeile = 0;
    Caret->Invalidate();
    FPending += area;
    FClient->update(area);
}
