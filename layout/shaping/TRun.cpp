/*
 * Sets up one run of a shaped line: it resolves the character format, takes a font machine for it,
 * derives the vertical metrics and holds the run's texts. RTMitte grows through Weiterversuchen,
 * while RTEnde is a separate copy in line-end form, so dropping the last character at a line end
 * leaves the middle text whole. RunText prefers RTEnde, and justification, direction and descent
 * are computed from what it returns. A change to Schrift needs UpdateMetrics and then a reset of
 * the texts' cached widths, as MakeDropCap does.
 */
#include "layout/shaping/TRun.h"

#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shaping/TFMUsp10a.h"
#include "layout/TLayoutPreferences.h"
#include "layout/shapingreuse/TRecycledBlocks.h"
#include "layout/shaping/TRunText.h"
#include "platform/TAppContext.h"

#include <cmath>
#include <cstdlib>

namespace {

bool Defined(int32_t v)
{
    return v != FormatAlgebra::NotSetInt;
}

int32_t SetOr0(int32_t v)
{
    return Defined(v) ? v : 0;
}

// Without OpenType features the machine shapes with the scripts' own
// features only; this build always has the full shaping level. Every run
// of a line has the same kind: the line asks once.
TFontMachinePool::TMachine MakeMachine(TCommonLineSettings& LS, const TSchrift& format)
{
    // Below 0 means not asked yet. Only a TDateiFormat with LocalRendering() under 2 gives 0; a
    // format of another class fails the cast and gives 1.
    if (LS.OpenTypeMachines < 0) {
        const auto* doc = dynamic_cast<const TDateiFormat*>(LS.Format);
        LS.OpenTypeMachines = doc != nullptr && doc->LocalRendering() < 2 ? 0 : 1;
    }
    return FontMachinePool().Take(LS.OpenTypeMachines == 1, format);
}

TSchrift RunFormat(TCommonLineSettings& LS, const TChangingParameters& CP)
{
    const int32_t span = CP.Flg.IsBereichText() ? CP.PosBerSchr : CP.PosLastSchr;
    return TRun::FormatAt(LS, CP.Flg.Bereich(), LS.F->AP(), span);
}

}  // namespace

// Gaps are filled in layers: the default completes the paragraph's format, that completes the
// margin's, and the span goes on top. LS.Abs is handed to GetMarginSchrift, so A[0] is read only
// after that call.
TSchrift TRun::FormatAt(TCommonLineSettings& LS, uint8_t area, int32_t basePos, int32_t span)
{
    TSchrift s;
    LS.F->File().GetMarginSchrift(basePos, area, &LS.Abs, s);
    TSchrift para = LS.Abs.A[0].Schrift;
    para.NoUndefined(DefaultSchrift);
    s.NoUndefined(para);
    if (span >= 0)
        LS.F->GetSchrift(span, s);
    // The span may leave attributes undefined again, hence the second fill.
    s.NoUndefined(para);
    return s;
}

// Members are initialised in the order of their declaration, so Schrift is complete when
// MakeMachine reads it.
TRun::TRun(TCommonLineSettings& ALS, const TChangingParameters& ACP)
    : Schrift(RunFormat(ALS, ACP)), BerFlg(ACP.Flg), LS(ALS), FontMachine(MakeMachine(ALS, Schrift))
{
    UpdateMetrics();
    RTMitte = std::make_unique<TRunText>(*this, ACP);
    RTMitte->ReserveForReading();
}

// Defined here, where TRunText is a complete type, as unique_ptr needs. The machine is given back
// before Schrift, which it points at, is destroyed.
TRun::~TRun() = default;

void* TRun::operator new(size_t size)
{
    return size == sizeof(TRun) ? TRecycledBlocks<sizeof(TRun)>::Take() : ::operator new(size);
}

// Must mirror operator new: a block of another size, as of a derived class, never enters the
// recycled ones.
void TRun::operator delete(void* block, size_t size)
{
    if (size == sizeof(TRun))
        TRecycledBlocks<sizeof(TRun)>::Give(block);
    else
        ::operator delete(block);
}

TRunText& TRun::RunText() const
{
    return RTEnde ? *RTEnde : *RTMitte;
}

bool TRun::AreaRTL() const
{
    const uint8_t area = BerFlg.Bereich();
    const int k = area == TTextFlags::KindInnerMargin ? 1 : area == TTextFlags::KindOuterMargin ? 2 : 0;
    return LS.Abs.A[k].IsRTL();
}

void TRun::UpdateMetrics()
{
    // Flags is put back after SetSchrift, so nothing the call does to it stays in the run's
    // format.
    const uint32_t flags = Schrift.Flags;
    FontMachine->SetSchrift(Schrift, AreaRTL(), int32_t(LS.Flags), true);
    Schrift.Flags = flags;
    TFontMachine& m = *FontMachine;
    // A positive Pos lowers the text: with c = 20 an ascent of 100 becomes 80 and a descent of 30
    // becomes 50.
    const int32_t c = DeciPtToFine(SetOr0(Schrift.Pos));
    const int32_t size = std::abs(SetOr0(Schrift.Size));
    FOben = m.GetAscent() - m.GetInternalLeading() - c;
    FAscent = m.GetAscent() - c;
    if (Schrift.GetFontStyle(TSchrift::fsSuperscript) == 1)
        FAscent += DeciPtToFine(size * m.GetSuperPos() / 100);
    FInternalLeading = m.GetInternalLeading();
    FUnten = m.GetDescent() + m.GetExternalLeading() + c;
    FDescent = m.GetDescent() + c;
    if (Schrift.GetFontStyle(TSchrift::fsSubscript) == 1)
        FDescent += DeciPtToFine(size * m.GetSubPos() / 100);
}

int32_t TRun::GetBreite(bool AmEnde) const
{
    return AmEnde && RTEnde ? RTEnde->Breite() : RTMitte->Breite();
}

double TRun::ExternalJustification() const
{
    if (Typus == TRunTypus::rt_Sonderzeichen && FCode == 14)
        return SpaceExtSpaces;
    if (SpaceJust > 0)
        return RunText().nJust() * SpaceJust;
    return 0;
}

double TRun::InternalJustification() const
{
    double j = 0;
    if (SpaceArabJust > 0)
        j += RunText().nArabJust() * SpaceArabJust;
    const int32_t n = RunText().nChars();
    // Spacing goes between characters: 5 characters with SpaceChars 2 add 8, not 10.
    if (SpaceChars > 0 && n > 0)
        j += (n - 1) * SpaceChars;
    return j;
}

std::unique_ptr<TRunText> TRun::NewEndForm() const
{
    auto ende = std::make_unique<TRunText>(const_cast<TRun&>(*this), RTMitte->ChangingParameters());
    ende->AssignEnde(*RTMitte);
    ende->SetIsEnde(true);
    return ende;
}

void TRun::Weiterversuchen()
{
    // The old end form is kept for ReturnToLast. Without FUmbruch no new one is made, and RunText
    // falls back to RTMitte.
    RTLastEnde = std::move(RTEnde);
    RTMitte->Weiterversuchen();
    if (FUmbruch)
        RTEnde = NewEndForm();
}

// Restores the end form only; RTMitte keeps its extension. The form is moved, so a second call
// returns false until Weiterversuchen has stored another.
bool TRun::ReturnToLast()
{
    if (!RTLastEnde)
        return false;
    RTEnde = std::move(RTLastEnde);
    return true;
}

void TRun::NichtAmEnde()
{
    RTEnde.reset();
    RTLastEnde.reset();
}

void TRun::DontPrintLastCharOnEOL()
{
    if (!RTEnde)
        RTEnde = NewEndForm();
    RTEnde->DontPrintLastCharOnEOL();
}

// A tab follows its paragraph; a direction mark, then the format's own
// attribute decide; otherwise the shaping does.
bool TRun::RTL() const
{
    if (Typus == TRunTypus::rt_Sonderzeichen && FCode == 9)
        return AreaRTL();
    const uint8_t mark = RunText().ChangingParameters().RTLMark;
    if (mark != 0)
        return mark == 2;
    if (Schrift.SchriftIsRTL())
        return true;
    // In a right-to-left area a run without the attribute counts as left to right; the text itself
    // is examined only in left-to-right areas.
    if (AreaRTL())
        return false;
    return FontMachine->TextIsRTL(RunText().Text());
}

int32_t TRun::Unten() const
{
    if (Typus == TRunTypus::rt_OLE || Typus == TRunTypus::rt_Field)
        return FUnten;
    if (RunText().IsWhiteSpace())
        return 0;
    if (!FDrop)
        return FUnten;
    int32_t y = 0, descent = 0;
    FontMachine->GetBlackBox(RunText().Text(), y, descent);
    return DeciPtToFine(SetOr0(Schrift.Pos)) + descent;
}

bool TRun::HasUmbruch() const
{
    if (FUmbruch || RTLastEnde)
        return true;
    // An end form holding nothing but a NUL character does not count as a break.
    return RTEnde && !(RTEnde->Text().Len() == 1 && RTEnde->Text().S()[0] == QChar(0));
}

bool TRun::IsHiddenCommand() const
{
    return Typus == TRunTypus::rt_Sonderzeichen && Schrift.GetFontStyle(TSchrift::fsHidden) == 1;
}

bool TRun::IsCapital() const
{
    if (Schrift.GetFontStyle(TSchrift::fsCaps) != 1)
        return false;
    return !(LS.AnsichtModus == Ansicht::Edit && TAppContext::Current().Global<TLayoutPreferences>().UnderlineCapitals);
}

bool TRun::IsDropCap() const
{
    return FIsFirst && LS.AnsichtModus != Ansicht::Edit && LS.AbsatzVorher && LS.AbsTl != nullptr &&
           SetOr0(LS.AbsTl->DropCap.Lines) > 0;
}

QString TRun::GetHyphenString() const
{
    // Code 0 gives a zero-width non-joiner, so the string is never empty and callers can append it
    // without a test.
    const char32_t ch = HyphenationChar == 0 ? U'\u200C' : char32_t(HyphenationChar);
    return QString::fromUcs4(&ch, 1);
}

// The drop capital's format over the run's, scaled so that its ink fills
// the height Y; a single space takes no room.
void TRun::MakeDropCap(int32_t Y, int32_t DY)
{
    Schrift.SetFontStyle(TSchrift::fsSuperscript, false);
    Schrift.SetFontStyle(TSchrift::fsSubscript, false);
    Schrift.Pos = 0;
    if (LS.AbsTl != nullptr)
        Schrift.Modify(LS.AbsTl->DropCap.ToSchrift());
    UpdateMetrics();
    int32_t h = 0, d = 0;
    FontMachine->GetBlackBox(RunText().Text(), h, d);
    const QString& text = RunText().Text().S();
    const int32_t size = SetOr0(Schrift.Size);
    // With size 240, ink height 300 and Y 900 the factor is min(1600 / 240, 3) = 3, giving size
    // 720. The first term keeps the size from passing 1600; text without ink keeps factor 1.
    double factor = 1;
    if (text == QStringLiteral(" "))
        factor = 0;
    else if (h != 0 && size != 0)
        factor = std::min(1600.0 / size, double(Y) / h);
    Schrift.Size = int32_t(std::nearbyint(size * factor));
    Schrift.Pos = int32_t(std::nearbyint(FineToDeciPt(int32_t(std::nearbyint(DY - std::nearbyint(d * factor))))));
    // Size and Pos have changed, so the metrics are computed anew; the zeros below must follow, or
    // this call would overwrite them.
    UpdateMetrics();
    FAscent = 0;
    FDescent = 0;
    FDrop = true;
    // A font of size 0 would be measured at some size of its own: a space
    // as drop capital takes no room at all.
    if (factor == 0)
        FOben = FUnten = 0;
    // Widths cached at the former size are void now.
    RTMitte->ResetCaches();
    if (RTEnde)
        RTEnde->ResetCaches();
}
