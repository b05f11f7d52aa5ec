#include "editor/window/TDChild.h"

#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/part/TDCFile.h"
#include "editor/charmap/TCharmapDlg.h"
#include "editor/textops/SyncGraphics.h"
#include "editor/window/TLayoutDC.h"
#include "editor/toolwindows/TWindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <climits>

namespace {

constexpr int32_t MaxInt = INT32_MAX;
constexpr int32_t BelowWindow = 32767;
constexpr int32_t AboveWindow = -32768;

const uint16_t CaretKinds =
    TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindChapter, TTextFlags::KindInnerMargin,
                        TTextFlags::KindOuterMargin, TTextFlags::KindCommand, TTextFlags::KindField);

bool IsContinuationByte(uint8_t b)
{
    return b >= 0x80 && b <= 0xBF;
}

}  // namespace

// ---- the table ----

int32_t TDChild::LineIndexOf(int32_t P)
{
    if (FnZeilen < 1 || int32_t(FZeilen.size()) <= FnZeilen)
        return FnZeilen + 1;
    if (P >= FZeilen[size_t(FnZeilen)].ActPos) {
        TTextStatus next = FZeilen[size_t(FnZeilen)];
        TLayoutDC dc(Mapping());
        PrintZeile(dc.DC(), next, false, nullptr, 0);
        if (PosLast() > next.ActPos)
            return FnZeilen + 1;
    } else if (P < FZeilen[1].ActPos && PosFirst() + 1 < FZeilen[1].ActPos) {
        return FnZeilen + 1;
    }
    int32_t i = 1;
    while (i < FnZeilen && P >= FZeilen[size_t(i + 1)].ActPos)
        ++i;
    return i;
}

// The state at a line start before pos: the part begins lines at paragraph
// starts, and a layout from there gives the lines of a layout from the top.
TTextStatus TDChild::TextStateAt(int32_t pos)
{
    TTextStatus ts;
    int32_t start = std::clamp(pos, PosFirst(), std::max(PosLast(), PosFirst()));
    F->SetTextStatus(start, ts, true);
    ts.YZeile = 0;
    return ts;
}

void TDChild::ReestablishTable(int32_t P)
{
    if (F == nullptr)
        return;
    const int32_t start = F->Pos2EstablishChapterLinePos(P);
    if (FZeilen.size() < 3)
        FZeilen.resize(3);
    FZeilen[1].ActPos = MaxInt;
    FZeilen[2] = TextStateAt(start);
    TLayoutDC dc(Mapping());
    for (;;) {
        FZeilen[0] = FZeilen[1];
        FZeilen[1] = FZeilen[2];
        const int32_t h = PrintZeile(dc.DC(), FZeilen[2], false, nullptr, 0);
        FZeilen[2].YZeile = h;
        const bool stuck = FZeilen[2].ActPos <= FZeilen[1].ActPos;
        if (P < FZeilen[2].ActPos || stuck || FZeilen[2].ActPos > PosLast())
            break;
    }
    if (FZeilen[0].ActPos == MaxInt || FZeilen[0].ActPos >= FZeilen[1].ActPos)
        FZeilen[0].ActPos = MaxInt;  // no line above is known
    FZeilen[1].YZeile = 0;
    FZeilen[1].nPZeile = 1;
    FnZeilen = 2;
    FZeilen.resize(3);
    nCaretZeile = 0;
    Update1(-1);
}

// ---- caret and mark ----

void TDChild::ResetFound()
{
    if (!FHost.FindFound() || !FClient->hasFocus())
        return;
    FHost.SetFindFound(false);
    if (FHost.ActiveDChild() == this)
        FHost.FindWindowUpdate();
}

void TDChild::SetCaretActPos(int32_t AP)
{
    ResetFound();
    PosCaret = AP;
    if (AP == PosMark) {
        SetMarkPos(-1);
        Caret->EndMark();
    }
    if (TypingFontVorlage() != 0 || TypingSchrift().IsDefined()) {
        TypingSchrift().Undefine();
        TypingFontVorlage() = 0;
        FAbsatzChanged = true;
    }
    if (F != nullptr && F->WindowUpdate <= 0)
        FHost.UpdateMenuItems();
}

void TDChild::SetMarkPos(int32_t A)
{
    ResetFound();
    PosMark = A;
}

void TDChild::CaretMarkToNM(int32_t& N, int32_t& M) const
{
    if (PosMark < 0) {
        N = PosCaret;
        M = -1;
        return;
    }
    N = std::min(PosCaret, PosMark);
    M = std::max(PosCaret, PosMark);
}

void TDChild::SetCaretMark(int32_t PC, int32_t PM)
{
    Caret->SetVisible(false);
    if (PosMark >= 0)
        Caret->EndMark();
    SetCaretActPos(PC);
    SetMarkPos(PM);
    if (F != nullptr && F->WindowUpdate > 0)
        return;
    SetMarkToActPos();
    const int32_t top = FZeilen[1].ActPos;
    CaretMoved(true);
    if (FZeilen[1].ActPos != top) {
        // placing the caret scrolled the table or set it up anew: the mark
        // and the caret stand where the old one had them
        PaintPending();
        SetMarkToActPos();
        SetCaretToActPos(false, false);
    }
    CaretShow();
}

// Lays out line i as for the screen, on a context that keeps nothing, so
// CaretZeile holds its caret places.
void TDChild::LayoutCaretLine(int32_t i)
{
    TLayoutDC dc(Mapping());
    TTextStatus copy = FZeilen[size_t(i)];
    CaretZeile = TCaretZeile{};
    PrintZeile(dc.DC(), copy, true, &CaretZeile, 0);
}

int32_t TDChild::LayoutHeight(const TTextStatus& line)
{
    TLayoutDC dc(Mapping());
    TTextStatus copy = line;
    return PrintZeile(dc.DC(), copy, false, nullptr, 0);
}

// The caret stands after the last caret entry whose character starts
// before P; the layout's x 0 moves with the horizontal scroll.
int32_t TDChild::CaretXOf(int32_t P)
{
    const int32_t n = std::min(CaretZeile.N, int32_t(CaretZeile.Pos.size()) - 1);
    int32_t j = 0;
    while (j < n && CaretZeile.A(j + 1) < P)
        ++j;
    if (j > CaretZeile.N)
        return MaxInt;
    const int32_t x = j > 0 ? CaretZeile.X2(j) : CaretZeile.X1(1);
    return x + LuToPixelX(Mapping(), 0);
}

int32_t TDChild::CaretEntryOf(int32_t P) const
{
    const int32_t n = std::min(CaretZeile.N, int32_t(CaretZeile.Pos.size()) - 1);
    int32_t j = 0;
    while (j < n && CaretZeile.A(j + 1) < P)
        ++j;
    return j;
}

void TDChild::SetCaretToActPos(bool EnsureVisible, bool DontPrint)
{
    if (F == nullptr)
        return;
    const int32_t P = PosCaret;
    int32_t i = LineIndexOf(P);
    const int32_t clientFine = ClientHeightFine();
    if (!EnsureVisible && i >= FnZeilen - 1 &&
        (FZeilen[size_t(FnZeilen)].YZeile > clientFine || P < FZeilen[1].ActPos)) {
        Caret->SetPos(P, QPoint(0, P > FZeilen[1].ActPos ? BelowWindow : AboveWindow), 0, nullptr);
        Caret->SetInsideFrame(false);
        return;
    }
    Caret->SetInsideFrame(true);
    if (i <= FnZeilen || P > PosLast()) {
        if (EnsureVisible && i >= FnZeilen - 1)
            i = ScrollToLine(i);
        if (i != nCaretZeile && i >= 1 && i <= FnZeilen && i < int32_t(FZeilen.size())) {
            LayoutCaretLine(i);
            nCaretZeile = i;
        }
        i = std::clamp(i, 1, std::max(FnZeilen, 1));
        const int32_t y = FineToPixelY(Mapping(), FZeilen[size_t(i)].YZeile);
        int32_t height;
        if (i < FnZeilen && i + 1 < int32_t(FZeilen.size()))
            height = FineToPixelY(Mapping(), FZeilen[size_t(i + 1)].YZeile - FZeilen[size_t(i)].YZeile);
        else
            height = FineToPixelY(Mapping(), LayoutHeight(FZeilen[size_t(i)]));
        TCaretPosData cpd;
        CaretZeile.GetCaretBlockExtensions(CaretEntryOf(P), cpd);
        Caret->SetPos(P, QPoint(CaretXOf(P), y), height, &cpd);
    } else {
        Caret->SetVisible(false);
        ReestablishTable(P);
        // the paint lays the new table out and places caret and mark on it;
        // left for later, the old places would be shown as valid
        PaintPending();
    }
    UpdateScrollBars(EnsureVisible);
    NotifyCaretMove();
}

// Scrolls down line by line until the line i (and the index follows it)
// ends inside the client area; the index of the line afterwards.
int32_t TDChild::ScrollToLine(int32_t i)
{
    const int32_t clientFine = ClientHeightFine();
    for (int guard = 0; guard < 10000; ++guard) {
        if (i < 2)
            break;
        if (i + 1 <= FnZeilen && i + 1 < int32_t(FZeilen.size()) && FZeilen[size_t(i + 1)].YZeile <= clientFine)
            break;
        const int32_t before = FZeilen[1].ActPos;
        const int32_t beforeRows = FnZeilen;
        ScrollDown(true);
        if (FZeilen[1].ActPos == before) {
            // Nothing scrolled; the table may have grown by the line below.
            if (FnZeilen == beforeRows)
                break;
            continue;
        }
        --i;
    }
    return i;
}

// Other windows and documents follow the caret; the document hears of the move.
void TDChild::NotifyCaretMove()
{
    if (D == nullptr || F == nullptr)
        return;
    if (FHost.ActiveDChild() == this && (FHost.SyncWindowsAlways() || FHost.SyncDocsAlways())) {
        int32_t w1 = -1, w2 = -1;
        F->GetSynchronize(PosCaret, PosMark, w1, w2);
        if (w1 >= 0) {
            if (D->ActSynchron1 == w1 && D->ActSynchron2 == w2) {
                if (FHost.SyncWindowsAlways() && !FHost.SyncDocsAlways())
                    SyncGraphics::Sync(*this);
            } else {
                // The document knows its windows by their TDChildBas part.
                if (FHost.SyncWindowsAlways())
                    D->Synchronize(static_cast<const void*>(static_cast<TDChildBas*>(this)), w1, false, w2);
                if (FHost.SyncDocsAlways())
                    FHost.SynchronizeDocument(*D, w1);
            }
        }
    }
    D->NotifyCaretMove(*F, PosCaret, PosMark);
}

void TDChild::SetMarkToActPos()
{
    if (F == nullptr || PosMark < 0) {
        if (F != nullptr)
            Caret->SetMPos(-1, -1, 0, 10, nullptr);
        return;
    }
    int32_t y = -100;
    int32_t height = 10;
    int32_t x = 0;
    TCaretPosData cpd;
    bool withData = false;
    if (PosMark >= FZeilen[1].ActPos || FZeilen[1].ActPos <= PosFirst() + 1) {
        int32_t i = 1;
        while (i < FnZeilen && PosMark >= FZeilen[size_t(i + 1)].ActPos)
            ++i;
        if (i >= FnZeilen) {
            y = FClient->height() + 100;
        } else {
            if (i != nCaretZeile) {
                LayoutCaretLine(i);
                nCaretZeile = i;
            }
            y = FineToPixelY(Mapping(), FZeilen[size_t(i)].YZeile);
            height = FineToPixelY(Mapping(), FZeilen[size_t(i + 1)].YZeile - FZeilen[size_t(i)].YZeile);
            const int32_t j = CaretEntryOf(PosMark);
            x = j <= CaretZeile.N ? CaretXOf(PosMark) : 0;
            CaretZeile.GetCaretBlockExtensions(j, cpd);
            withData = true;
        }
    }
    Caret->SetMPos(PosMark, x, y, height, withData ? &cpd : nullptr);
    if (FHost.ActiveDChild() == this && D != nullptr)
        D->NotifyCaretMove(*F, PosCaret, PosMark);
}

// ---- jumping to positions ----

int32_t TDChild::NormalizePos(int32_t X)
{
    if (F == nullptr || X < 0)
        return X;
    if (X <= 0)
        X = 1;
    if (X > PosLast())
        X = LastCaretPos();
    // Inside an opening tag's parameters: to its "{".
    const int32_t brace = F->SearchBack(X, "{");
    const int32_t slashBefore = X > 0 ? F->SearchBack(X - 1, "\\") : -1;
    if (brace >= 0 && brace > slashBefore)
        X = brace;
    // Inside a closing tag: to its backslash.
    const int32_t close = F->Search(X, "}");
    const int32_t slashAfter = F->Search(X + 1, "\\");
    if (close >= 0 && F->GetChar(X) != '{' && (slashAfter < 0 || slashAfter >= close)) {
        const int32_t slash = F->SearchBack(X, "\\");
        X = slash >= 0 ? slash : 1;
    }
    if (F->GetChar(X) == '\n' && X > 1)
        --X;
    while (X > 1 && IsContinuationByte(F->GetChar(X)))
        --X;
    return X;
}

int32_t TDChild::GotoPos(int32_t A, int32_t M)
{
    if (A < 0) {
        A = M;
        M = -1;
    }
    A = NormalizePos(A);
    if (M > 0) {
        M = NormalizePos(M);
        if (M == A)
            M = -1;
    } else {
        M = -1;
    }
    if (A < 0 || F == nullptr)
        return A;
    Caret->SetVisible(false);
    if (PosMark >= 0)
        Caret->EndMark();
    SetCaretActPos(A);
    CaretMoved(true);
    SetMarkPos(M);
    SetMarkToActPos();
    if (F->WindowUpdate == 0)
        ShowJumpTarget();
    return A;
}

// After a jump: a selection made backwards shows its start, then the caret.
void TDChild::ShowJumpTarget()
{
    PaintPending();
    if (0 < PosMark && PosMark < PosCaret)
        EnsureVisible(PosMark);
    FAbsatzChanged = true;
    SetMarkToActPos();
    SetCaretToActPos(true, false);
    CaretShow();
}

void TDChild::FindSetCaret(int32_t PC, int32_t PM)
{
    if (PC < 0) {
        PC = PM;
        PM = -1;
    }
    if (PC < 0 || F == nullptr)
        return;
    while (PM > 0 && !F->Pos2Flag(PM).NoOthers(CaretKinds)) {
        const int32_t before = PM;
        PM = PM < PC ? F->Right(PM) : F->Left(PM);
        if (PM == before || (before < PC && PM >= PC) || (before > PC && PM <= PC)) {
            PM = -1;
            break;
        }
    }
    Caret->SetVisible(false);
    const bool extended = FHost.MarkierungErweitern();
    if (extended) {
        if (PosMark < 0) {
            SetMarkPos(PosCaret);
            Caret->BeginMark();
        }
    } else if (PosMark >= 0) {
        Caret->EndMark();
    }
    SetCaretActPos(PC);
    // While window updates are held off (Replace All) only the places
    // move, as SetCaretMark does: laying out the lines at the caret for
    // every find was most of a Replace All.
    if (F->WindowUpdate != 0) {
        if (!extended)
            SetMarkPos(PM);
        FHost.SetFindFound(true);
        return;
    }
    CaretMoved(true);
    if (!extended) {
        SetMarkPos(PM);
        SetMarkToActPos();
    }
    FHost.SetFindFound(true);
    ShowJumpTarget();
    if (!FClient->hasFocus())
        HideOtherCarets();
}

void TDChild::HideOtherCarets()
{
    if (QMdiArea* area = FHost.MdiArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* other = dynamic_cast<TDChild*>(sub->widget()); other != nullptr && other != this)
                other->Caret->SetVisible(false);
}

void TDChild::EnsureVisible(int32_t A)
{
    if (F == nullptr)
        return;
    int32_t i = LineIndexOf(A);
    if (i > FnZeilen && A <= PosLast()) {
        ReestablishTable(A);
        PaintPending();
        Update1(-1);
        return;
    }
    if (i < FnZeilen - 1)
        return;
    for (int guard = 0; guard < 10000; ++guard) {
        PaintPending();
        const int32_t before = FZeilen[1].ActPos;
        ScrollDown(true);
        if (i - 1 < 2 || FZeilen[1].ActPos == before)
            break;
        if (i < int32_t(FZeilen.size()) && i <= FnZeilen && FZeilen[size_t(i)].YZeile < ClientHeightFine())
            break;
        --i;
    }
}

void TDChild::EndSelection(bool KeepExtended)
{
    if (FHost.MarkierungErweitern() && KeepExtended && FHost.ActiveDChild() == this) {
        if (PosMark < 0) {
            SetMarkPos(PosCaret);
            SetMarkToActPos();
        }
        return;
    }
    SetMarkPos(-1);
    Caret->EndMark();
}

// ---- hit test ----

int32_t TDChild::PosFromPoint(QPoint P, QPoint* Q, int32_t* Height, TCaretPosData* CPD, int32_t* ObjN,
                              int32_t* ObjM, bool ForCaret, bool Hover, bool* InCharAfter)
{
    if (F == nullptr)
        return PosFirst();
    const TDeviceMapping mapping = Mapping();
    int32_t i = 1;
    while (i < FnZeilen - 1 && i + 1 < int32_t(FZeilen.size()) &&
           FineToPixelY(mapping, FZeilen[size_t(i + 1)].YZeile) <= P.y())
        ++i;
    TCaretZeile temporary;
    const bool own = ForCaret || i == nCaretZeile;
    TCaretZeile& cz = own ? CaretZeile : temporary;
    if (i != nCaretZeile) {
        TLayoutDC dc(mapping);
        TTextStatus copy = FZeilen[size_t(i)];
        cz = TCaretZeile{};
        PrintZeile(dc.DC(), copy, true, &cz, 0);
        if (ForCaret)
            nCaretZeile = i;
    }
    const int32_t offset = LuToPixelX(mapping, 0);
    int32_t pos = PosFirst();
    int32_t cpx = 0;
    const int32_t layoutX = P.x() == MaxInt || P.x() <= INT32_MIN + 1 ? P.x() : P.x() - offset;
    const int32_t k = cz.X2Pos(layoutX, pos, cpx, CPD, Hover);
    const bool lastEntry = i >= FnZeilen || i + 1 >= int32_t(FZeilen.size());
    const int32_t top = FineToPixelY(mapping, FZeilen[size_t(i)].YZeile);
    const int32_t bottom = lastEntry ? top + 10 : FineToPixelY(mapping, FZeilen[size_t(i + 1)].YZeile);
    if (ObjN != nullptr && ObjM != nullptr)
        ObjectRange(cz, k, pos, layoutX, Hover && P.y() >= bottom, *ObjN, *ObjM);
    if (InCharAfter != nullptr)
        *InCharAfter = k >= 0 && !PointBeforeStop(cz, k + 1, layoutX);
    const bool onNextStop = k >= 0 && k < cz.N && !PointBeforeStop(cz, k + 1, layoutX);
    if (Q != nullptr)
        *Q = QPoint(cpx + offset, top);
    if (Height != nullptr)
        *Height = lastEntry ? 10 : bottom - top;
    // The paragraph mark's caret entry stands for the CR LF: after it is the
    // next line, which a point on this line never means.
    if (!lastEntry && pos >= FZeilen[size_t(i + 1)].ActPos && FZeilen[size_t(i + 1)].ActPos >= 2 &&
        F->GetChar(FZeilen[size_t(i + 1)].ActPos - 1) == '\n')
        pos = F->Left(FZeilen[size_t(i + 1)].ActPos);
    int32_t corrected = F->CorrectCaretPosition(std::max(pos, PosFirst()));
    // The stop's place is the one after the character before the point; a
    // point on the character after it means the place before that one.
    if (onNextStop)
        corrected = PastCommandClosings(corrected);
    return std::min(corrected, LastCaretPos());
}

// A command's closing bounds two caret places at one point of the screen:
// inside the command, after its last letter, and after it, before the
// letter that follows. Only closings are passed, never a character.
int32_t TDChild::PastCommandClosings(int32_t A)
{
    const TMarkupWalker walker(*F);
    for (int32_t next = F->Right(A); next > A && walker.IsCommandClosingBefore(next); next = F->Right(A))
        A = next;
    return A;
}

// The point lies before caret stop i (after it in a right-to-left run).
bool TDChild::PointBeforeStop(const TCaretZeile& cz, int32_t i, int32_t layoutX)
{
    const bool rtl = i < int32_t(cz.Pos.size()) && (cz.Pos[size_t(i)].Flg & 1) != 0;
    const int32_t edge = cz.X1(i);
    return rtl ? layoutX > edge : layoutX < edge;
}

// The object range around hit entry k: the character before pos when the
// point lies on its half, else the one after, widened to the braces of
// every object area around it.
void TDChild::ObjectRange(const TCaretZeile& cz, int32_t k, int32_t pos, int32_t layoutX, bool belowLine,
                          int32_t& ObjN, int32_t& ObjM)
{
    ObjN = ObjM = -1;
    if (k < 0 || belowLine)
        return;
    if (PointBeforeStop(cz, k + 1, layoutX)) {
        ObjN = F->LeftChar(pos) + 1;
        ObjM = F->Pos2RightChar(pos) - 1;
    } else {
        int32_t n = pos;
        while (n + 2 < F->PosLast() && F->GetChar(n) == '\\' && F->GetChar(n + 2) == '}')
            n += 3;
        ObjN = n;
        // Back before the closings in front of the next character, atomic
        // ones too: the range ends inside the area they close.
        int32_t m = F->RightChar(pos);
        while (m > ObjN + 2 && F->GetChar(m - 1) == '}' && F->GetChar(m - 3) == '\\')
            m -= 3;
        ObjM = m;
    }
    for (TTextFlags flags = F->Pos2Flag(ObjN); !flags.NoOthers(CaretKinds) && ObjN > 0;) {
        const int32_t open = F->SearchBack(ObjN - 1, "{");
        if (open < 0)
            break;
        ObjN = open;
        flags = F->Pos2Flag(ObjN);
    }
    for (TTextFlags flags = F->Pos2Flag(ObjM); !flags.NoOthers(CaretKinds) && ObjM >= 0;) {
        const int32_t close = F->Search(ObjM, "}");
        if (close < 0)
            break;
        ObjM = close;
        flags = F->Pos2Flag(ObjM + 1);
    }
}

void TDChild::SetCaretToPoint(QPoint P)
{
    FAbsatzChanged = true;
    try {
        QPoint q;
        int32_t h = 10;
        TCaretPosData cpd;
        const int32_t b = PosFromPoint(P, &q, &h, &cpd, nullptr, nullptr, true, false);
        SetCaretActPos(b);
        SetCaretToActPos(true, false);
        Caret->SetPos(PosCaret, q, h, &cpd);
    } catch (...) {
        CaretMoved(true);
        UpdateScrollBars(true);
        throw;
    }
    CaretMoved(true);
    UpdateScrollBars(true);
}

// ---- leaving objects ----

void TDChild::CaretMoved(bool EnsureVisible)
{
    if (F == nullptr)
        return;
    CaretFlg = F->Pos2Flag(PosCaret);
    while (!CaretFlg.NoOthers(CaretKinds))
        if (!LeaveObjects())
            break;
    SetCaretToActPos(EnsureVisible, false);
    Caret->Refresh();
    FHost.UpdateMenuItems();
}

bool TDChild::LeaveObjects(uint16_t extraCaretKinds)
{
    const uint16_t kinds = CaretKinds | extraCaretKinds;
    int32_t p = PosCaret;
    bool ok = true;
    while (!CaretFlg.NoOthers(kinds)) {
        const int32_t close = F->Search(p, "}");
        if (close < 0) {
            ok = false;
            break;
        }
        p = close + 1;
        CaretFlg = F->Pos2Flag(p);
    }
    FAbsatzChanged = true;
    SetCaretActPos(p);
    return ok;
}

// A character map that follows the caret shows the character left of it;
// an escape "^x" as the escaped letter.
void TDChild::ShowLeftCharInCharmap()
{
    const int32_t at = F->LeftChar(PosCaret);
    const char32_t c = F->GetWideChar(at);
    if (c == '^')
        CharmapFollowCaret(F->GetWideChar(at + 1), true);
    else
        CharmapFollowCaret(c, false);
}

// Ends the caret's suspension; the format display follows the caret.
void TDChild::CaretShow()
{
    Caret->SetSuspended(false);
    if (F != nullptr)
        LastChar() = PosCaret > PosFirst() ? F->GetWideChar(F->LeftChar(PosCaret)) : char32_t(1);
    if (F != nullptr && PosMark < 0 && PosCaret > PosFirst())
        ShowLeftCharInCharmap();
    if (!FClient->hasFocus())
        return;
    if (FAbsatzChanged || LastAbsatzChanged)
        UpdateAbsatz();
}
