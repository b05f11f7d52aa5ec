// The shaping line engine's call: set-up, the run loop, breaking, the line
// end with its height, the text status and the caret entries.
#include "layout/shaping/TShapedLine.h"

#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/MarginColumn.h"
#include "layout/MarginLineNumbers.h"
#include "layout/PrintLine.h"
#include "layout/PrintLineEx.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"
#include "platform/draw/TDeviceContext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using ClassicLineSupport::DeciPtField;
using ClassicLineSupport::FineOfTmm;
using ClassicLineSupport::SetOr0;

namespace {

// Every step of the run loop reads or closes something; this bounds a loop
// that a damaged part could otherwise keep going.
constexpr int32_t MaxLoopSteps = 200000;
constexpr uint32_t HyphenatedBit = 16;  // Flags bit 4

}  // namespace

void PrintLineEx(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                 TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t X, TCaretZeile* CaretZeile,
                 uint32_t& Flags, THeaderRefs& HeaderRefs, TLineResult& Result)
{
    TShapedLine line(DC, F, Format, DefAbsatz, TS, Width, AnsichtModus, X, CaretZeile, Flags, HeaderRefs, Result);
    line.Run();
}

// The arguments passed by reference are kept as references, so the caller's objects must outlive
// this one; FTS, FFlags and FResult carry the outcome back.
TShapedLine::TShapedLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                         TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t X,
                         TCaretZeile* CaretZeile, uint32_t& Flags, THeaderRefs& HeaderRefs, TLineResult& Result)
    : FDC(DC), FFile(F), FFormat(Format), FTS(TS), FWidth(Width), FModus(AnsichtModus), FX(X),
      FCaret(CaretZeile), FFlags(Flags), FHeaderRefs(HeaderRefs), FResult(Result)
{
    LS.DefAbsatz = DefAbsatz;
}

TShapedLine::~TShapedLine()
{
    // Runs point at each other and at the settings; they go first.
    FRuns.clear();
}

bool TShapedLine::ParaRTL() const
{
    return LS.AbsTl != nullptr && LS.AbsTl->IsRTL();
}

bool TShapedLine::Printing() const
{
    return Ansicht::IsDeviceOutput(FModus);
}

int32_t TShapedLine::Zeile() const
{
    return DeciPtField(LS.AbsTl->Zeile);
}

void TShapedLine::Run()
{
    // The order matters: breaking settles which runs stay, the height is then taken from the
    // extents of the last layout, and only UpdateStatus moves FTS.ActPos to the next line. What
    // needs the start of this line after that must use FStartPos.
    SetUp();
    ReadRuns();
    if (FRest < 0 && OverflowStops())
        BreakLine();
    // Breaking may have cut or freed runs, so the rest, the visual order and the extents are
    // computed anew before ForceFit reads FRest.
    LayoutRuns();
    ForceFit();
    EndLine();
    LineHeight();
    DropCapWidth();
    UpdateStatus();
    if ((FFlags & PrintFlags::Position) != 0)
        DrawLine();
    DropCapHeight();
    ManualHyphenationBookkeeping();
    LineCounters();
    if (FCaret != nullptr)
        CaretPositions();
    if (FTS.DropCap.y() < 1)
        FTS.DropCap.setX(0);
}

// Set-up -------------------------------------------------------------------

void TShapedLine::SetUp()
{
    // Bit 0 tells that the line ended hyphenated. It is cleared here and set again by ReadSteps,
    // BreakLine or UpdateStatus.
    FTS.Flags &= uint16_t(~1u);
    FTS.Kapitel1 = FTS.Kapitel2;
    FTS.MaxUmbruch = 0;
    FStartPos = FTS.ActPos;
    LS.Abs = LS.DefAbsatz;
    const int32_t tag = FFile.Pos2PosAbsatzFormat(FTS.ActPos);
    if (tag >= 0)
        FFile.GetAbsatz(tag, LS.Abs);
    LS.AbsTl = &LS.Abs.A[0];
    // A paragraph that opens with its own drop capital ends one still running beside the text; -1
    // keeps ColumnEdges from narrowing this line for the old one.
    if (FTS.DropCap.y() > 0 && FTS.Absatz && SetOr0(LS.AbsTl->DropCap.Lines) > 0)
        FTS.DropCap.setY(-1);
    FDropCapYIn = FTS.DropCap.y();
    LS.DC = &FDC;
    LS.Flags = FFlags;
    LS.AnsichtModus = uint8_t(FModus);
    LS.Format = &FFormat;
    LS.TextEnde = FFile.PosLast() - 5;
    LS.NeedCaretPos = true;
    LS.HeaderRefs = &FHeaderRefs;
    LS.IMrgPos = LS.OMrgPos = -1;
    FReader = std::make_unique<TDCFileX>(LS, FFile);
    FReader->SetAP(FTS.ActPos);
    LS.F = FReader.get();
    FManual = (FFlags & PrintFlags::ReportHyphenation) != 0 && LS.AbsTl->ManualHyphenation();
    FResult = TLineResult();
    if (FCaret != nullptr)
        StartCaretLine();
    // This must come before the first run is read, because it moves LS.TextEnde, where ReadSteps
    // stops.
    if (FModus == Ansicht::MadeUp && (FFlags & PrintFlags::ShowControls) != 0)
        MeasureInPrintMode();
    LS.AbsatzVorher = FTS.Absatz;
    NewRun();
    SpaceBefore();
    ColumnEdges();
}

void TShapedLine::StartCaretLine()
{
    TCaretZeile& cz = *FCaret;
    cz = TCaretZeile();
    cz.RTL = ParaRTL();
    // Entry 0 lies one position before the line. In a right-to-left paragraph its x starts as
    // INT_MAX, meaning not known yet; CaretPositions fills it from entry 1.
    TCaretPos first{FTS.ActPos - 1, 0, 0, 0};
    if (cz.RTL) {
        first.Flg = 1;
        first.FX1 = first.FX2 = INT_MAX;
    }
    cz.Pos.assign(1, first);
    cz.N = 0;
}

// The made-up view with marks ends its line where the printed line ends,
// however much wider the marks make it.
void TShapedLine::MeasureInPrintMode()
{
    // The measurement gets a copy of the text status, a Flags word of its own and no caret line,
    // so this line's state stays as it was. Flags of 0 lack ShowControls, so the inner call does
    // not measure again.
    TTextStatus copy = FTS;
    uint32_t flags = 0;
    TLineResult result;
    PrintLineEx(FDC, FFile, FFormat, LS.DefAbsatz, copy, FWidth, Ansicht::Printer, FX, nullptr, flags, FHeaderRefs,
                result);
    // The copy's ActPos is where the next printed line starts, so the position before it is the
    // last one of this line.
    LS.TextEnde = copy.ActPos - 1;
    FPrintFlags = flags;
}

void TShapedLine::SpaceBefore()
{
    const TAbsatzTeil& p = *LS.AbsTl;
    // Device output leaves the space before a paragraph out of the height unless margin columns
    // are being set. The edit view takes only a positive value, so an unset one adds nothing
    // there.
    const bool counted = (FFlags & PrintFlags::MarginColumn) != 0 || !Printing();
    if (!FTS.Absatz || !counted || (FModus == Ansicht::Edit && SetOr0(p.AbstVor) <= 0))
        return;
    FSpaceBefore = DeciPtToFine(DeciPtField(FFile.TrueAbstVor(p.AbstVor, FStartPos)));
    FH += FSpaceBefore;
}

void TShapedLine::ColumnEdges()
{
    const TAbsatzTeil& p = *LS.AbsTl;
    const int32_t einzug = FineOfTmm(p.Einzug);
    if (FModus == Ansicht::Edit) {
        FColLeft = PixelToFineX(FDC.Mapping(), 5) - PixelToFineX(FDC.Mapping(), 0);
        FColRight = FWidth;
        FLineWidth = FWidth - FColLeft;
        FLineStart = FColLeft;
        // A negative Einzug moves the left edge in, and the first line gets the room back below.
        // With the edge at 10000, a width of 990000 and an Einzug of -50000, later lines start at
        // 60000 and are 940000 wide, while the first starts at 10000 and is 990000 wide. From
        // right to left only the width changes.
        if (einzug < 0) {
            FColLeft -= einzug;
            FLineWidth += einzug;
            if (!ParaRTL())
                FLineStart = FColLeft;
        }
    } else {
        const int32_t x = std::abs(std::clamp(FX, -ClassicLineSupport::MaxTmm, ClassicLineSupport::MaxTmm));
        const int32_t vonRand = ClassicLineSupport::TmmField(p.VonRand);
        const int32_t breite = ClassicLineSupport::TmmField(p.Breite);
        // The sign of FX picks the side on which the column lies. With VonRand 200 and Breite
        // 1000, an FX of 1500 gives a column from 1700 to 2700, and one of -5000 gives 3800 to
        // 4800, both before conversion to fine units.
        if (FX >= 0) {
            FColLeft = TmmToFine(x + vonRand);
            FColRight = TmmToFine(x + vonRand + breite);
        } else {
            FColLeft = TmmToFine(x - vonRand - breite);
            FColRight = TmmToFine(x - vonRand);
        }
        FLineStart = FColLeft + FineOfTmm(p.Left);
        FLineWidth = FineOfTmm(p.Right) - FineOfTmm(p.Left);
    }
    FLineLeft = FLineStart;
    if (FTS.Absatz) {
        FLineWidth -= einzug;
        if (!ParaRTL())
            FLineLeft += einzug;
    }
    // Lines beside a drop capital give up the width that DropCapWidth stored on the line holding
    // it. The clamp keeps a damaged value within bounds before it is subtracted.
    if (FTS.DropCap.y() > 0) {
        const int32_t drop = std::clamp(FTS.DropCap.x(), -1000000000, 1000000000);
        FLineWidth -= drop;
        if (!ParaRTL())
            FLineLeft += drop;
    }
}

// The run loop ---------------------------------------------------------------

void TShapedLine::NewRun()
{
    // The first run starts from the state the previous line left in FTS, each later one from the
    // state its predecessor ended with, so formats and positions flow on in logical order.
    TChangingParameters cp;
    if (FRuns.empty()) {
        cp.PosLastSchr = FTS.PosLastSchr;
        cp.PosBerSchr = FTS.PosBerSchr;
        cp.Kapitel2 = FTS.Kapitel2;
        cp.Flg = FTS.Flg;
        cp.nKZeile = FTS.nKZeile;
        cp.Chapter = FTS.Chapter;
        if (FTS.Flg.HasFlag(TTextFlags::KindCommand))
            cp.ShowCommand = FModus == Ansicht::Edit && IsCommandShown(FFile, FTS.ActPos);
    } else {
        cp = FRuns.back()->Mitte().ChangingParameters();
        // Plain pointers to earlier runs stay valid while FRuns grows because the vector holds
        // owning pointers. Breaking drops runs only from the back, so a run that stays does not
        // point at one that went.
        cp.LastRun = FRuns.back().get();
        cp.Absatz = 0;
    }
    auto run = std::make_unique<TRun>(LS, cp);
    run->Previous = FRuns.empty() ? nullptr : FRuns.back().get();
    run->SetFirst(FRuns.empty());
    FRuns.push_back(std::move(run));
}

// In the made-up view with marks (and margin text not in the flow) an
// overflow does not end the line: the printed line's end does.
bool TShapedLine::OverflowStops() const
{
    return !(FModus == Ansicht::MadeUp && (FFlags & PrintFlags::ShowControls) != 0 &&
             (FFlags & PrintFlags::MarginColumn) == 0);
}

// After each step only the rest matters; the full placing the breaking
// needs is made once the reading stops.
void TShapedLine::ReadRuns()
{
    FSimpleChecked = 0;
    FSimplePrefix.assign(1, 0);
    FSimpleLine = SimplePlacing();
    // Placing once before the first step gives FRest a value even when the reading stops at once.
    PlaceWhileReading();
    ReadSteps();
    if (FPlacedSimply)
        LayoutRuns();
}

void TShapedLine::ReadSteps()
{
    // Each step goes on with the open run, or opens a new one when the last is closed. FRest is
    // renewed after every step, so an overflow is seen at the step that caused it.
    for (int32_t step = 0; step < MaxLoopSteps; ++step) {
        if (FReader->AP() > LS.TextEnde && FReader->PushChars().isEmpty()) {
            // The printed line broke inside a word, so this one gets the same hyphen and is placed
            // again to count its width.
            if ((FPrintFlags & HyphenatedBit) != 0) {
                FRuns.back()->RunText().AppendHyphen();
                FTS.Flags |= 1;
                PlaceWhileReading();
            }
            return;
        }
        if (FRuns.back()->Abgeschlossen())
            NewRun();
        TRun& run = *FRuns.back();
        run.Weiterversuchen();
        if (run.Abgeschlossen() && run.IsDropCap() && !run.Drop())
            MakeDropCap(run);
        PlaceWhileReading();
        if (run.Mitte().ChangingParameters().Absatz != 0)
            return;
        if (FRest < 0 && OverflowStops())
            return;
    }
}

void TShapedLine::PlaceWhileReading()
{
    // Once a run is found that is not simple, FSimpleLine stays false and the rest of the line is
    // placed in full.
    FSimpleLine = FSimpleLine && SimpleRunsSoFar();
    FPlacedSimply = FSimpleLine;
    if (FPlacedSimply)
        SimpleRest();
    else
        LayoutRuns();
}

void TShapedLine::MakeDropCap(TRun& run)
{
    // With a spacing of 12 pt and three lines dy is 24 pt. If ascent less internal leading is 9
    // pt, y is 33 pt, and 21 pt remain in FTS.DropCap for DropCapHeight to use up line by line.
    const int32_t zeile = DeciPtToFine(std::abs(Zeile()));
    const int32_t lines = std::clamp(SetOr0(LS.AbsTl->DropCap.Lines), 1, 100);
    const int32_t dy = DeciPtToFine(std::abs(Zeile()) * (lines - 1));
    const int32_t y = dy + run.Ascent() - run.InternalLeading();
    run.MakeDropCap(y, dy);
    FTS.DropCap.setY(y - zeile);
}

// Breaking -------------------------------------------------------------------

void TShapedLine::BreakLine()
{
    // The last run is first asked to go back to its own break. Failing that, the latest earlier
    // run with a good break competes with the hyphenation point. If neither exists the runs stay
    // as they are and ForceFit cuts the line.
    FHyphRun = -2;
    // In manual mode the candidate is wanted even when the last run can break by itself, so it is
    // sought before ReturnToLast may shorten that run.
    if (FManual)
        TryHyphenation();
    if (FRuns.back()->ReturnToLast())
        return;
    const bool automatic = LS.AbsTl->AutoHyphenation();
    if (automatic)
        TryHyphenation();
    int32_t breakRun = -1;
    for (int32_t i = int32_t(FRuns.size()) - 2; i >= 0; --i)
        if (FRuns[size_t(i)]->HasUmbruch() && !IsBadBreak(i)) {
            breakRun = i;
            break;
        }
    const auto* doc = dynamic_cast<const TDateiFormat*>(&FFormat);
    const int32_t zone = doc != nullptr ? TmmToFine(doc->Silbentrennung.Breite) : 0;
    // Hyphenation wins only if its point is not in a run before the break and the word part left
    // on the line is wider than the zone. With a zone of 50000 a part of 30000 moves to the next
    // line whole, while one of 60000 is hyphenated. Without another break the zone does not count.
    if (automatic && FHyphRun >= 0 && FHyphRun >= breakRun &&
        Hyphenation().IsAutoHyphenationPos(FFile, FTS.MaxUmbruch) &&
        (breakRun < 0 || zone < FTS.MaxUmbruchWidth)) {
        FreeRunsAfter(FHyphRun);
        TRun& run = *FRuns.back();
        run.Mitte().CutAtHyphen(FTS.MaxUmbruch);
        // The cut text with its hyphen is the line's end now.
        run.NichtAmEnde();
        // This bit keeps ForceFit from cutting the line again, and tells MeasureInPrintMode's
        // caller side that the printed line ended with a hyphen.
        FFlags |= HyphenatedBit;
        FTS.Flags |= 1;
        return;
    }
    if (breakRun >= 0)
        FreeRunsAfter(breakRun);
    FRuns.back()->ReturnToLast();
}

void TShapedLine::FreeRunsAfter(int32_t i)
{
    FRuns.resize(size_t(i) + 1);
}

// The last hyphenation point that keeps the line within its width; the
// text status takes it with the width of the word part that stays.
void TShapedLine::TryHyphenation()
{
    // BreakLine may call this twice; a value other than -2 means the search was already made.
    if (FHyphRun != -2)
        return;
    FHyphRun = -1;
    int32_t maxAP = 0, zuviel = -FRest;
    for (int32_t i = int32_t(FRuns.size()) - 1; i >= 0; --i) {
        TRun& run = *FRuns[size_t(i)];
        if (!run.Mitte().TrySilbenTrennung(maxAP, zuviel))
            continue;
        FHyphRun = i;
        if (run.LastEnde() != nullptr && run.LastEnde()->Text().Len() > 0)
            zuviel -= run.Machine().TextBreite(run.LastEnde()->Text(), 0);
        // The word may have begun in earlier runs, so their widths count until one with a break is
        // met. For a point in run 4 and a break in run 2, the width of run 3 is added.
        for (int32_t j = i - 1; j >= 0 && !FRuns[size_t(j)]->HasUmbruch(); --j)
            zuviel += FRuns[size_t(j)]->GetBreite(false);
        FTS.MaxUmbruch = maxAP;
        FTS.MaxUmbruchWidth = zuviel;
        return;
    }
}

// A white-space run after a run against the paragraph's direction, in a
// line whose direction changes before it, would tear the embedded text.
bool TShapedLine::IsBadBreak(int32_t i) const
{
    // A run without a successor or without a level counts as a good break. In a left-to-right
    // paragraph with levels 0 and 1 followed by white space, breaking after run 1 is bad; if run 0
    // already has level 1 there is no change before it and the break stands.
    if (size_t(i) + 1 >= FRuns.size() || size_t(i) >= FLevels.size())
        return false;
    return FRuns[size_t(i) + 1]->RunText().IsWhiteSpace() && IsRTLAt(i) != ParaRTL() && HasDirectionChange(i);
}

bool TShapedLine::HasDirectionChange(int32_t last) const
{
    for (int32_t k = 1; k <= last && size_t(k) < FLevels.size(); ++k)
        if (IsRTLAt(k) != IsRTLAt(k - 1))
            return true;
    return false;
}

// A line still too long is cut inside its last run; in manual hyphenation
// mode the hyphenation candidate that would fit is reported, not applied.
void TShapedLine::ForceFit()
{
    if (FRest >= 0 || (FFlags & HyphenatedBit) != 0)
        return;
    FForcedBreak = true;
    if (FManual) {
        int32_t sum = 0;
        for (int32_t i = int32_t(FRuns.size()) - 1; i >= 0 && FTS.MaxUmbruch == 0; --i) {
            TRun& run = *FRuns[size_t(i)];
            // The widths from run i to the end less the overflow are what fits from the start of
            // run i. With last runs of 50000 and 40000 and an overflow of 60000, the last has
            // -20000 left and the one before it 30000. The probe is a copy, so the line's own text
            // is not cut.
            sum += run.GetBreite(true);
            TRunText probe(run.RunText());
            int32_t p = 0;
            if (probe.ForceFitHyphen(sum + FRest, p)) {
                FTS.MaxUmbruch = p;
                break;
            }
        }
    }
    if (FModus == Ansicht::MadeUp && (FFlags & PrintFlags::ShowControls) != 0)
        return;
    TRun& last = *FRuns.back();
    const int32_t lastIndex = int32_t(FRuns.size()) - 1;
    if (!last.RunText().ForceFit(last.GetBreite(true) + FRest) && lastIndex > 0 && HasContentBefore(lastIndex))
        FRuns.pop_back();
    LayoutRuns();
}

// A glyph wider than the line stays on it when nothing came before it: a
// line without it would hold nothing and never move on.
bool TShapedLine::HasContentBefore(int32_t k) const
{
    for (int32_t i = 0; i < k; ++i) {
        const TRun& run = *FRuns[size_t(i)];
        if (run.Typus != TRunTypus::rt_Text || run.RunText().Text().Len() > 0)
            return true;
    }
    return false;
}

// The line end ---------------------------------------------------------------

void TShapedLine::EndLine()
{
    for (int32_t i = 0; i < FLastIndex; ++i)
        FRuns[size_t(i)]->NichtAmEnde();
    const TChangingParameters& cp = FRuns.back()->RunText().ChangingParameters();
    // Until here FTS.Absatz told whether this line opens a paragraph; now it tells the same of the
    // next line. Only the value 10 counts as a paragraph end, although any value but 0 stops the
    // reading.
    FTS.Absatz = cp.Absatz == 10;
    if (FTS.Absatz && !Printing())
        FH += DeciPtToFine(DeciPtField(FFile.TrueAbstNach(LS.AbsTl->AbstNach, FStartPos)));
    const bool breakBefore = (LS.AbsTl->Seitenumbruch & 1) != 0 || (LS.AbsTl->SpaltenUmbruch & 1) != 0;
    if ((cp.Abschnitt || (FTS.Absatz && breakBefore)) && !Printing())
        FH += TmmToFine(30);
}

// Fonts decide the height when they reach a line spacing of 0 or more;
// otherwise the spacing does, with the baseline at 80 % of it.
void TShapedLine::LineHeight()
{
    const int32_t zeile = Zeile();
    // A spacing of 12 pt is about 42333 fine units. Extents of 40000 in all give way to it and put
    // the baseline about 33866 down, while extents of 45000 make the line that high. A spacing of
    // -12 pt keeps 42333 in both cases.
    if (zeile >= 0 && FOben + FUnten >= DeciPtToFine(zeile)) {
        FAscentPart = FOben;
        FDescentPart = FUnten;
    } else {
        const int32_t f = DeciPtToFine(std::abs(zeile));
        FAscentPart = f * 80 / 100;
        FDescentPart = f - FAscentPart;
    }
    FH += FAscentPart + FDescentPart;
    FResult.H = FH;
    FResult.Descent = FDescentPart;
}

void TShapedLine::DropCapWidth()
{
    const int32_t count = int32_t(FVisual.size());
    for (int32_t i = 0; i < count; ++i) {
        TRun& run = At(i);
        if (!run.Drop())
            continue;
        if (ParaRTL()) {
            FTS.DropCap.setX(std::max(FTS.DropCap.x(), FColRight - LuToFine(run.Left)));
            continue;
        }
        // The capital reaches to the left edge of the run shown after it, or to its own end when
        // none follows. The distance is taken from FLineStart because ColumnEdges adds it to that
        // edge on the next lines.
        const int32_t after = i + 1 < count ? LuToFine(At(i + 1).Left)
                                            : LuToFine(run.Left) + run.GetBreite(true) - run.RunText().abcAKorrektur();
        FTS.DropCap.setX(after - FLineStart);
    }
}

void TShapedLine::UpdateStatus()
{
    // The state after the last run kept, not the reader's position, starts the next line, so text
    // read beyond the break is read again there.
    const TChangingParameters& cp = FRuns.back()->RunText().ChangingParameters();
    FTS.ActPos = cp.AP;
    FTS.PosLastSchr = cp.PosLastSchr;
    FTS.PosBerSchr = cp.PosBerSchr;
    FTS.Kapitel2 = cp.Kapitel2;
    FTS.Flg = cp.Flg;
    FTS.nKZeile = cp.nKZeile;
    FTS.Chapter = cp.Chapter;
    FTS.Abschnitt = cp.Abschnitt;
    // A line ending at a soft hyphen is hyphenated as much as one the
    // hyphenation service broke.
    const TRunText& text = FRuns.back()->RunText();
    if (text.IsEnde() && text.EndeAnders())
        FTS.Flags |= 1;
    if (FTS.Kapitel1 < 0)
        FTS.Kapitel1 = FTS.Kapitel2;
}

void TShapedLine::DropCapHeight()
{
    if (FTS.DropCap.y() <= 0)
        return;
    // The line with the capital takes off the space after and its descent, each later line its
    // whole height. From 21 pt, with an exact spacing of 12 pt and no space after, 18.6 pt remain,
    // then 6.6, then -5.4, so two more lines stand beside the capital.
    if (FHasDrop)
        FTS.DropCap.setY(FTS.DropCap.y() - DeciPtToFine(DeciPtField(LS.AbsTl->AbstNach)) - FDescentPart);
    else
        FTS.DropCap.setY(FTS.DropCap.y() - FH);
}

void TShapedLine::ManualHyphenationBookkeeping()
{
    // The candidate turns negative when the line was cut by force at or past it and its last run
    // has no break. A value of 0 stays 0.
    if (FManual && FForcedBreak && FTS.ActPos >= FTS.MaxUmbruch && !FRuns.back()->HasUmbruch())
        FTS.MaxUmbruch = -std::abs(FTS.MaxUmbruch);
}

void TShapedLine::LineCounters()
{
    if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0)
        return;
    UncountLine(LS.Abs, FTS);
    if ((FFlags & PrintFlags::Position) == 0 || (FFlags & PrintFlags::NoMarginTexts) != 0)
        return;
    const TMarginLine margin{FTS.YZeile, FSpaceBefore, DeciPtToFine(std::abs(Zeile()))};
    // HyphenatedBit is a result of this line and not an option, so it is masked out of the flags
    // passed on.
    PrintMarginColumns(FDC, FFile, FFormat, LS.Abs, FTS, FModus, FX, FFlags & ~HyphenatedBit, margin, LS.IMrgPos,
                       LS.OMrgPos);
}

// Caret entries in logical run order, x in fine units; entry 0 stands
// before the line.
void TShapedLine::CaretPositions()
{
    TCaretZeile& cz = *FCaret;
    const int32_t offs = PixelToFineX(FDC.Mapping(), 0);
    cz.OffsX = offs;
    // The scale is measured over 1000 pixels to keep rounding small; a span of 0 gives 1.0 and
    // avoids a division by zero.
    const int32_t span = std::abs(PixelToFineX(FDC.Mapping(), 1000) - offs);
    cz.UHR2Px = span != 0 ? 1000.0 / span : 1.0;
    cz.N = 0;
    cz.FMaxX = -1;
    cz.Pos.resize(2);
    for (size_t i = 0; i < FRuns.size(); ++i) {
        const int32_t nextX = i + 1 < FRuns.size() ? FRuns[i + 1]->Left : 0;
        FRuns[i]->RunText().GetCaretPoss(FDC, cz, i == 0, nextX);
    }
    // The runs enter logical units, converted here once all are gathered; INT_MAX stands for no x
    // and must stay as it is.
    for (TCaretPos& p : cz.Pos) {
        if (p.FX1 != INT_MAX)
            p.FX1 = LuToFine(p.FX1);
        if (p.FX2 != INT_MAX)
            p.FX2 = LuToFine(p.FX2);
    }
    const int32_t partEnd = FFile.PosLast() - 5;
    int32_t n = cz.N - 1;
    while (n >= 0 && n < int32_t(cz.Pos.size()) && cz.Pos[size_t(n)].FA > partEnd)
        --n;
    n = std::max(n, 0);
    // N is now the index of the last entry within the part's text, and one entry after it is kept:
    // with N at 3, Pos holds entries 0 to 4.
    cz.N = n;
    cz.Pos.resize(size_t(n) + 2);
    if (n > 0)
        cz.Pos[0].FX1 = cz.Pos[0].FX2 = cz.Pos[1].FX1;
}

TRun& TShapedLine::At(int32_t place) const
{
    // FVisual is only as fresh as the last full layout, so LayoutRuns must follow any change to
    // FRuns before places are used again.
    return *FRuns[size_t(FVisual[size_t(place)])];
}
