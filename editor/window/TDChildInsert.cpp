#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/window/TDChild.h"
#include "editor/window/TLayoutDC.h"
#include "editor/toolwindows/TWindowHost.h"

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

// Whether a change after byte N reaches into the first word of the text
// from Start: the line before Start may then break elsewhere. A run longer
// than any word without a break counts as one word.
bool ChangesFirstWord(TDCFile& F, int32_t Start, int32_t N)
{
    constexpr int32_t LongestWord = 256;
    const QByteArray head = F.GetAnsiString(Start, std::min(N, Start + LongestWord));
    return std::none_of(head.begin(), head.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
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
    const int32_t below = FZeilen[size_t(FnZeilen)].ActPos;
    if (N >= below && !ChangesFirstWord(*F, below, N)) {
        First = Last = FnZeilen + 1;
        return;
    }
    if (N >= below) {
        // the last visible line may take back a part of the word
        First = Last = FnZeilen - 1;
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
        RelayoutLines(N, M + diff, first, last);
    else if (update)
        Caret->Release();
    if (D != nullptr)
        D->IsDirty = true;
}

// Lays out and draws the touched lines again in place, from the state the
// entry above holds, and copies their band to the screen; what lies below
// is repainted only when the line after them starts elsewhere or at
// another height now, the whole window when the change reaches past the
// last visible line. Entry 0 is never laid out from: its state is not
// shifted with the text and may lie inside the change.
void TDChild::RelayoutLines(int32_t N, int32_t M, int32_t first, int32_t last)
{
    int32_t first2 = -1;
    int32_t last2 = -1;
    TouchedLines(N, M, first2, last2);
    if (first2 >= 0)
        first = std::min(first, first2);
    last = std::max(last, last2);
    if (first > 1)
        --first;  // the line above may take a word back
    first = std::max(first, 1);
    const bool pastEnd = last >= FnZeilen;
    last = std::min(last, FnZeilen - 1);
    bool moved = false;
    const int32_t after = DrawLinesInPlace(first, last, moved);
    if (pastEnd)
        InvalidateFrom(INT32_MIN);
    else if (moved)
        InvalidateFrom(FZeilen[size_t(std::max(after - 1, 1))].YZeile);
    if (FnZeilen >= 1 && PosCaret < FZeilen[1].ActPos)
        FZeilen[1].ActPos = PosCaret + 2;  // the next paint moves the window to the caret
    SetCaretToActPos(true, true);
    SetMarkToActPos();
    Caret->Release();
    CaretShow();
    // lines below the band keep their old tops until the paint: it places
    // caret and selection anew
    if (pastEnd || moved)
        Caret->Invalidate();
}

// Adds the client area from a y (fine units) down to the pending paint;
// the caret line just collected stays valid.
void TDChild::InvalidateFrom(int32_t topFine)
{
    QRect area = FClient->rect();
    if (topFine != INT32_MIN)
        area.setTop(std::max(LuToPx(FineToLu(topFine)), 0));
    FPending += area;
    FClient->update(area);
}

bool TDChild::PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N, int32_t M,
                        TSchrift& NeuSchr)
{
    return TDChildPaste(*this).PasteData(ClipFrm, Hnd, DateiID, Cut, N, M, NeuSchr);
}
