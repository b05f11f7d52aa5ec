#include "dialogs/hyphenation/TPrevHyphWalk.h"

#include "core/markup/TCaretZeile.h"
#include "core/numbers/Units.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "layout/hyphenation/THyphenation.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "print/TCatFile.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace prev_hyph_walk_detail {

// Lines are measured as the page layout measures them (print/lines/
// TMainLineMeasure.cpp), so the lines offered are the lines printed.
constexpr int32_t MeasuringDpi = 1200;

class TMeasuringDC {
public:
    TMeasuringDC() : FTarget(MeasuringDpi, MeasuringDpi), FDC(FTarget, TAppContext::Current().Global<TFontStore>())
    {
        constexpr int32_t extent = 32766;
        FDC.SetMapMode(TMappingMode::Isotropic);
        FDC.SetWindowExt(extent, extent);
        FDC.SetViewportExt(int32_t(std::lround(FDC.DpiX() * extent / 25.4 / 100)),
                           int32_t(std::lround(FDC.DpiY() * extent / 25.4 / 100)));
    }
    TDeviceContext& DC() { return FDC; }

private:
    TDiscardingTarget FTarget;
    TDeviceContext FDC;
};

// Sigla, objects, footnote marks, fields and references take no hyphen.
uint16_t NoHyphenKinds()
{
    uint16_t kinds = 0;
    for (const char letter : {'V', 'L', ' ', 'N', 'R', 'T'})
        if (const uint8_t kind = TTextFlags::AlphaToFlag(letter); kind != 0)
            kinds |= uint16_t(1u << kind);
    return kinds;
}

}  // namespace prev_hyph_walk_detail

TPrevHyphWalk::TPrevHyphWalk(TPrintOuts& PO, TPrevHyphPager& Pager, std::function<bool(int32_t, int32_t)> IsChecked)
    : FPO(PO), FPager(Pager), FIsChecked(std::move(IsChecked))
{
    ActSt.ActPos = -1;
}

TDateiPrint& TPrevHyphWalk::DP() const
{
    return FPO.PO(Doc);
}

TDateiFormat* TPrevHyphWalk::Format() const
{
    return FPO.Format(Doc);
}

int32_t TPrevHyphWalk::PartCount(int32_t D) const
{
    const TDateiFormat* format = FPO.Format(D);
    return format != nullptr ? format->NAnmerkung(OnPageMask) : 0;
}

void TPrevHyphWalk::FirstCheckedPart()
{
    Doc = 1;
    ITl = 0;
    bool found = false;
    for (int32_t d = 1; d <= FPO.nPO() && !found; ++d)
        for (int32_t t = 0; t <= PartCount(d) && !found; ++t)
            if (FIsChecked(d, t)) {
                Doc = d;
                ITl = t;
                found = true;
            }
    Line = 0;
    ActSt.ActPos = -1;
}

bool TPrevHyphWalk::LoadPartState()
{
    FPager.RestorePage();
    ActSt.ActPos = -1;
    ISb = 1;
    AppNot = nullptr;
    Tl = nullptr;
    Fl = nullptr;
    St = TTextStatus();
    ActPosB = 0;
    TDateiFormat* format = Format();
    if (format == nullptr || Doc < 1 || Doc > FPO.nPO())
        return false;
    TDateiPrint& P = DP();
    if (ITl > 0) {
        AppNot = format->Anmerkung(uint16_t(ITl), OnPageMask);
        Tl = AppNot != nullptr ? P.AppNotToTeil(AppNot) : nullptr;
        if (Tl == nullptr)
            return false;
        const TAppNotL& S = Tl->L0[0];
        St = S.StA;
        Fl = Tl->Fl.get();
        // A part without lines on this page is walked at once.
        const bool shown = S.ExistsOnPage() && (Tl->PrintHoehe[0] >= 0 || Tl->PrintHoehe[1] >= 0);
        ActPosB = shown ? S.StB.ActPos : S.StA.ActPos;
        Absa = AppNot->Ab;
        return true;
    }
    St = P.TxtStA();
    Fl = P.TxtFile();
    if (Fl == nullptr)
        return false;
    // As the page is drawn: the text framing after the last line is no line.
    ActPosB = P.StBActPos() - 2;
    return true;
}

// The main text's lines take the paragraph format the page layout gives
// them (print/lines/TDateiPrintLines.cpp).
TAbsatz TPrevHyphWalk::MainTextAbsatz(int32_t P) const
{
    if (const TAbsatz* basic = Fl->GetBasicAb(P))
        return *basic;
    TAbsatz absatz;
    Fl->Pos2AbsatzFormat(P, absatz);
    return absatz;
}

bool TPrevHyphWalk::FindNext()
{
    FPager.RestorePage();
    Esc = false;
    for (;;) {
        if ((Fl == nullptr || St.ActPos >= ActPosB) && !NextCheckedPart())
            return false;
        if (WalkLines()) {
            PlaceFoundLine();
            return true;
        }
        if (Esc)
            return false;
    }
}

bool TPrevHyphWalk::NextCheckedPart()
{
    do {
        if (!NextPart())
            return false;
    } while (!Esc && !FIsChecked(Doc, ITl));
    return !Esc;
}

// The next part of the document, the next document, or the next page's
// first document; false after the last page.
bool TPrevHyphWalk::NextPart()
{
    ++ITl;
    if (ITl > PartCount(Doc)) {
        ++Doc;
        ITl = 0;
        if (Doc > FPO.nPO()) {
            Doc = 1;
            Line = 0;
            DoneOnPage.clear();
            Esc = Esc || FPager.EscPressed();
            if (Esc)
                return false;
            const int32_t next = FPager.Page() + 1;
            if (!FPager.ShowPage(next) || FPager.Page() != next)
                return false;
        }
    }
    if (!LoadPartState()) {
        Fl = nullptr;
        St.ActPos = ActPosB = 0;
    }
    return true;
}

// Lines of the current part until one is found; false when the part's
// lines on the page are done or Esc was pressed.
bool TPrevHyphWalk::WalkLines()
{
    if (Fl == nullptr)
        return false;
    TDateiFormat* format = Format();
    if (format == nullptr)
        return false;
    const int32_t zone = TmmToFine(format->Silbentrennung.Breite);
    prev_hyph_walk_detail::TMeasuringDC measuring;
    while (St.ActPos < ActPosB) {
        Esc = Esc || FPager.EscPressed();
        ++ISb;
        ChooseSide();
        ++Line;
        LastSt = St;
        if (Tl == nullptr)
            Absa = MainTextAbsatz(St.ActPos);
        TLineResult result;
        PrintLine(measuring.DC(), *Fl, *format, Absa, St, 0, Ansicht::Printer, 0, nullptr,
                  PrintFlags::ReportHyphenation, &DP().HeaderRefs(), result);
        if (St.ActPos <= LastSt.ActPos) {
            St.ActPos = ActPosB;  // no progress: the part is done
            return false;
        }
        SetCandidateRange();
        if (ActMax >= 0 && IsDone(Line, ActMax))
            ActMax = -1;
        const bool roomy = ActMin < ActMax && (zone < St.MaxUmbruchWidth || LongLine);
        const bool emptyLong = LongLine && ActMax >= 0 && ActMin >= ActMax;
        if (roomy || emptyLong)
            return true;
        if (Esc)
            return false;
    }
    return false;
}

// The second side of a facing pair holds the documents from the group's
// second-side document on, and the lines of a part from its Page2Zeile on.
void TPrevHyphWalk::ChooseSide()
{
    const bool secondDocument = FPO.TwoPages() && Doc >= FPO.POZweiteSeite();
    const bool secondPartLines = Tl != nullptr && Tl->Page2Zeile > 0 && ISb - 1 >= Tl->Page2Zeile;
    ActSeite = secondDocument || secondPartLines ? 2 : 1;
    Page2Offset = ActSeite == 2 ? FPO.SeitenBreite() : 0;
}

// The word pushed to the next line runs from the next line's start to the
// furthest break that would have fitted; a line broken inside a word
// offers the line itself.
void TPrevHyphWalk::SetCandidateRange()
{
    ActMin = St.ActPos;
    ActMax = std::abs(St.MaxUmbruch);
    LongLine = St.MaxUmbruch < 0;
    if (LongLine)
        ActMin = LastSt.ActPos;
    TTextFlags flags = Fl->Pos2Flag(ActMax);
    while (ActMin < ActMax && SkipsHyphenation(ActMax)) {
        const int32_t left = Fl->Left(ActMax, &flags);
        if (left >= ActMax)
            break;
        ActMax = left;
    }
    if (Tl != nullptr && ActMax >= 0)
        Tl->Fl->GetHyphenMinMax(ActMin, ActMax, ActAppMapDiff);
}

bool TPrevHyphWalk::SkipsHyphenation(int32_t A)
{
    static const uint16_t kinds = prev_hyph_walk_detail::NoHyphenKinds();
    const TTextFlags flags = Fl->Pos2Flag(A);
    if (flags.HasFlag(kinds))
        return true;
    return flags.HasFlag(TTextFlags::KindEntry) && InsideEntryHead(A);
}

// Up to the end of an entry's head (its opening and the lemma offset) the
// text belongs to the reference, not to the note.
bool TPrevHyphWalk::InsideEntryHead(int32_t A)
{
    const int32_t tag = A >= 1 ? Fl->SearchBack(A - 1, "{W") : -1;
    TAppEintrag e;
    if (tag < 0 || !Fl->ReadEintrag(tag, e, nullptr))
        return false;
    const int32_t end = AreaScan::OpeningEnd(*Fl, tag);
    return end >= 0 && A <= end + e.Offset1;
}

bool TPrevHyphWalk::IsDone(int32_t line, int32_t breakPos) const
{
    return std::find(DoneOnPage.begin(), DoneOnPage.end(), std::make_pair(line, breakPos)) != DoneOnPage.end();
}

// The found line's place on the page: from its record, or, for the line
// after the block's last (the pushed word on the next page), one line
// height further down.
void TPrevHyphWalk::PlaceFoundLine()
{
    TSpBlockInfo& block = Tl != nullptr ? Tl->L0[0].SpBlock : DP().TxtSpB();
    const int32_t index = LongLine ? ISb - 1 : ISb;
    ActSt = LongLine ? LastSt : St;
    const int32_t side = ActSeite == 2 ? 1 : 0;
    int32_t top = Tl != nullptr ? Tl->PrintHoehe[size_t(side)] : DP().TxtPrintHoehe()[size_t(side)];
    if (Tl != nullptr && ActSeite == 2 && Tl->Page2Zeile > 0 && Tl->Page2Zeile <= block.nZ())
        top -= block.Z(Tl->Page2Zeile).Y;
    const int32_t n = block.nZ();
    if (index >= 1 && index <= n) {
        const TSpZeile& z = block.Z(index);
        ActSt.YZeile = z.Y + top;
        ActSt.nSZeile = z.nSZ;
        ActSp = z;
    } else if (n >= 1) {
        int32_t last = n;
        while (last > 1 && block.Z(last).Y == block.Z(last - 1).Y)
            --last;
        const TSpZeile& z = block.Z(last);
        const int32_t height = last > 1 ? z.Y - block.Z(last - 1).Y : std::max(z.Hoehe(), 0);
        ActSt.YZeile = z.Y + top + (index - last) * height;
        ActSt.nSZeile = z.nSZ + (index - last);
        ActSp = block.Z(n);
    } else {
        ActSt.YZeile = top;
        ActSp = TSpZeile();
    }
    PosCaret = ActMin < ActMax ? Hyphenation().GetHyphenationPos(*Fl, ActMin, ActMax) : -1;
    if (PosCaret < 0)
        PosCaret = ActMax;
    CaretFlg = Fl->Pos2Flag(PosCaret);
}

int32_t TPrevHyphWalk::LayoutCaretLine(TDeviceContext& DC, TCaretZeile& CZ)
{
    TDateiFormat* format = Format();
    if (format == nullptr || Fl == nullptr || ActSt.ActPos < 0)
        return 0;
    TDeviceMapping mapping = DC.Mapping();
    DP().SetSeitenWerte(mapping, uint8_t(Ansicht::Preview), Page2Offset, uint8_t(ActSeite));
    DC.SetMapping(mapping);
    TTextStatus ts = ActSt;
    const TAbsatz absatz = Tl == nullptr ? MainTextAbsatz(ts.ActPos) : Absa;
    TDCFile* reference = AppNot != nullptr ? static_cast<TDCFile*>(AppNot) : Fl;
    TLineResult result;
    PrintLine(DC, *Fl, *format, absatz, ts, 0, Ansicht::Preview, DP().GetBezugsRand(&ActSp, reference), &CZ, 0,
              &DP().HeaderRefs(), result);
    return result.H;
}

// ---- inserting and undoing ----

void TPrevHyphWalk::InsertHyphen(const QByteArray& H)
{
    if (Fl == nullptr || ActSt.ActPos < 0 || H.isEmpty())
        return;
    if (AppNot != nullptr && Tl != nullptr) {
        const int32_t inPart = PosCaret + ActAppMapDiff;
        AppNot->Hyphenate(inPart, H);
        if (dynamic_cast<TAppFile*>(AppNot) != nullptr)
            TAppFile::UpdateSiglumRealms(Tl->SiglumRealms, inPart, int32_t(H.size()));
        PushUndoPos(AppNot, inPart);
    } else {
        Fl->Hyphenate(PosCaret, H);
        auto* cat = dynamic_cast<TCatFile*>(Fl);
        PushUndoPos(cat != nullptr ? cat->GetDCFile(PosCaret) : Fl, PosCaret);
    }
    ActMax += int32_t(H.size());
    MarkLineDone();
    FirstCheckedPart();
    LoadPartState();
}

void TPrevHyphWalk::MarkLineDone()
{
    if (Line > 0)
        DoneOnPage.emplace_back(Line, ActMax);
}

void TPrevHyphWalk::PushUndoPos(TDCFile* File, int32_t Pos)
{
    if (File == nullptr)
        return;
    if (UndoPos.size() >= MaxUndo)
        UndoPos.pop_front();
    TPrevHyphUndoRecord r;
    r.File = File;
    r.Pos = Pos;
    r.Page = FPager.Page();
    r.Doc = Doc;
    r.ITl = ITl;
    r.ISb = ISb;
    r.Line = Line;
    r.ActSt = ActSt;
    UndoPos.push_back(r);
}

bool TPrevHyphWalk::UndoHyphen()
{
    if (UndoPos.empty())
        return false;
    const TPrevHyphUndoRecord r = UndoPos.back();
    UndoPos.pop_back();
    if (auto* D = dynamic_cast<TDatei*>(r.File->Datei()))
        D->Undo(false);
    const auto last = std::find_if(DoneOnPage.rbegin(), DoneOnPage.rend(),
                                   [&r](const auto& done) { return done.first == r.Line; });
    if (last != DoneOnPage.rend())
        DoneOnPage.erase(std::prev(last.base()), DoneOnPage.end());
    Doc = r.Doc;
    ITl = r.ITl;
    FPager.ShowPage(r.Page);
    ActSt.ActPos = -1;
    LoadPartState();
    // The walk starts again at the part's first line, so the line counter
    // goes back to what it was there; the record's line is then met with
    // the same count and offered again.
    Line = std::max(r.Line - (r.ISb - 1), 0);
    return true;
}

// ---- caret moves ----

bool TPrevHyphWalk::MoveTo(int32_t A)
{
    if (A == PosCaret)
        return false;
    PosCaret = A;
    return true;
}

bool TPrevHyphWalk::CaretLeft()
{
    if (Fl == nullptr || ActSt.ActPos < 0)
        return false;
    TTextFlags flags = CaretFlg;
    const int32_t a = Fl->Left(PosCaret, &flags);
    if (a <= ActMin)
        return false;
    CaretFlg = flags;
    return MoveTo(a);
}

bool TPrevHyphWalk::CaretRight()
{
    if (Fl == nullptr || ActSt.ActPos < 0)
        return false;
    TTextFlags flags = CaretFlg;
    const int32_t a = Fl->Right(PosCaret, &flags);
    if (a > ActMax || a <= PosCaret)
        return false;
    CaretFlg = flags;
    return MoveTo(a);
}

bool TPrevHyphWalk::PrevHyphenationPos()
{
    if (Fl == nullptr || ActSt.ActPos < 0)
        return false;
    TTextFlags flags = CaretFlg;
    int32_t a = PosCaret;
    for (;;) {
        const int32_t left = Fl->Left(a, &flags);
        if (left >= a || left <= ActMin)
            return false;
        a = left;
        if (Hyphenation().IsHyphenationPos(*Fl, a))
            break;
    }
    CaretFlg = flags;
    return MoveTo(a);
}

bool TPrevHyphWalk::NextHyphenationPos()
{
    if (Fl == nullptr || ActSt.ActPos < 0)
        return false;
    TTextFlags flags = CaretFlg;
    int32_t a = PosCaret;
    for (;;) {
        const int32_t right = Fl->Right(a, &flags);
        if (right <= a || right > ActMax)
            return false;
        a = right;
        if (Hyphenation().IsHyphenationPos(*Fl, a))
            break;
    }
    CaretFlg = flags;
    return MoveTo(a);
}
