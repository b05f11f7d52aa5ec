/*
 * Reads the fonts, paragraph formats and templates in force at a place or over a range, and passes
 * those at the caret or selection to the format display. A place is resolved in layers, from the
 * part's default format through the paragraph's tag to the character span. A range is walked
 * paragraph by paragraph and reduced to what its paragraphs share. GetCaretFont,
 * GetParagraphFormat and GetFontAt use F unchecked, so they need a part to be present.
 */
#include "editor/window/TDChild.h"

#include "core/GeneralProcs.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/markup/TTextFlags.h"
#include "document/text/part/TDCFile.h"
#include "editor/toolwindows/TWindowHost.h"

#include <cstdlib>

namespace {

// Longer ranges are not searched for a common format: it counts as undefined.
constexpr int32_t CommonFormatLimit = 100000;
// Ranges above this show the busy cursor while their paragraphs are read.
constexpr int32_t BusyCursorLimit = 1000;
constexpr int32_t TemplateNameMax = 32;

}  // namespace

void TDChild::UpdateAbsatz()
{
    if (F == nullptr)
        return;
    // Has to be read before FAbsatzChanged is cleared at the end of this method.
    LastAbsatzChanged = PosMark >= 0 && FAbsatzChanged;
    TSchrift schrift;
    TFontVorl fontVorl;
    GetCaretFont(schrift, fontVorl);
    CaretSchrift = schrift;
    TAbsatz absatz;
    TParaVorl paraVorl;
    // Reading the whole selection is done only while the format tool is open; otherwise the format
    // at the caret is enough.
    if (PosMark >= 0 && FHost.FormatToolOpen()) {
        int32_t n = 0, m = 0;
        CaretMarkToNM(n, m);
        TSchrift common;
        F->GetCommonSchrift(n, m, common, false);
        GetAbsatz(n, m, absatz, &paraVorl);
        UpdateFormatDisplay(paraVorl.Name, fontVorl.Name, &absatz, &common);
    } else {
        GetParagraphFormat(PosCaret, uint8_t(F->Pos2BerFlag(PosCaret)), absatz, paraVorl);
        UpdateFormatDisplay(paraVorl.Name, fontVorl.Name, &absatz, &CaretSchrift);
    }
    const QString fontName = CaretSchrift.SchriftFontName();
    if (fontName != FLastFontName)
        FLastFontName = fontName;  // the keyboards that follow the font are not on this platform
    FAbsatzChanged = false;
}

void TDChild::GetCaretFont(TSchrift& Schrift, TFontVorl& FontVorl)
{
    int32_t place = PosCaret;
    if (PosMark >= 1) {
        // The first character inside the selection: its format is the one
        // in force before the place after it.
        TTextFlags flags = CaretFlg;
        place = F->Right(std::min(PosCaret, PosMark), &flags);
    }
    const int32_t kind = F->Pos2BerFlag(place);
    TAbsatz absatz;
    TParaVorl paraVorl;
    GetParagraphFormat(place, uint8_t(kind), absatz, paraVorl);
    // Schrift is filled in layers, and the order matters: the margin font first, then the span's
    // format if one is found, and the pending typing format last. A typing template of 0 leaves
    // the span's template id.
    F->GetMarginSchrift(place, kind, &absatz, Schrift);
    const int32_t span = kind != TTextFlags::KindText ? F->Pos2BereichSchrift(place) : F->Pos2LastSchrift(place);
    FontVorl = TFontVorl{};
    if (span >= 0)
        F->GetSchrift(span, Schrift, &FontVorl);
    Schrift.Modify(TypingSchrift());
    if (TypingFontVorlage() != 0)
        FontVorl.ID = TypingFontVorlage();
}

// Starts from the part's default, which stays in force when no paragraph tag is found. For a
// margin its entry is copied over A[0], so callers read A[0] whatever the kind of place.
void TDChild::GetParagraphFormat(int32_t A, uint8_t Kind, TAbsatz& Result, TParaVorl& ParaVorl)
{
    Result = F->Ab;
    ParaVorl = TParaVorl{};
    const int32_t tag = F->Pos2PosAbsatzFormat(A);
    if (tag >= 0)
        F->GetAbsatz(tag, Result, &ParaVorl);
    if (Kind == TTextFlags::KindInnerMargin)
        Result.A[0] = Result.A[1];
    else if (Kind == TTextFlags::KindOuterMargin)
        Result.A[0] = Result.A[2];
}

// With B above 0 the font is read just inside the range at the end A; otherwise at A itself.
void TDChild::GetFontAt(int32_t A, int32_t B, TAbsatz& Result, TParaVorl& ParaVorl)
{
    int32_t place = A;
    if (B > 0) {
        if (A < B) {
            place = F->Right(A);
        } else {
            place = F->Left(A);
            // Stepping left must not reach B: with A 21 and B 20, if Left gives 20, the place
            // becomes Right(20) instead.
            if (B >= place)
                place = F->Right(B);
        }
    }
    const int32_t kind = F->Pos2BerFlag(place);
    GetParagraphFormat(place, uint8_t(kind), Result, ParaVorl);
    const int32_t span = kind != TTextFlags::KindText ? F->Pos2BereichSchrift(place) : F->Pos2LastSchrift(place);
    if (span >= 0)
        F->GetSchrift(span, Result.A[0].Schrift);
}

void TDChild::GetAbsatz(int32_t N, int32_t M, TAbsatz& Result, TParaVorl* FV)
{
    Result.Undefine();
    if (F == nullptr)
        return;
    if (M < 0) {
        F->Pos2AbsatzFormat(N, Result, FV);
        return;
    }
    // Result is still undefined from the start of the method, so a distance of 100000 returns it
    // that way, while 99999 is still read.
    if (std::abs(M - N) >= CommonFormatLimit) {
        if (FV != nullptr) {
            FV->ID = -1;
            FV->Name.clear();
        }
        return;
    }
    TBusyGuard busy(std::abs(M - N) > BusyCursorLimit);
    const int32_t from = std::min(N, M);
    const int32_t to = std::max(N, M);
    bool first = true;
    for (int32_t p = from; p <= to;) {
        TAbsatz one;
        TParaVorl vorl;
        F->Pos2AbsatzFormat(p, one, &vorl);
        if (first) {
            Result = one;
            if (FV != nullptr)
                *FV = vorl;
        } else {
            Result.Schnitt(one);
            // Once templates differ, ID -1 and an empty name stay for the rest of the walk, since
            // only the first paragraph copies a template in.
            if (FV != nullptr && FV->ID != vorl.ID) {
                FV->ID = -1;
                FV->Name.clear();
            }
        }
        first = false;
        const int32_t next = F->ThisAbsatz(p) + 2;
        // A step that does not move forward ends the walk; without this the same paragraph would
        // be read forever.
        if (next <= p)
            break;
        p = next;
    }
}

QString TDChild::GetTemplate(int32_t N, int32_t M)
{
    if (F == nullptr)
        return QString();
    TAbsatz absatz;
    TParaVorl vorl;
    if (M < 0) {
        F->Pos2AllAbsatzFormat(N, absatz, &vorl);
        return vorl.Name.left(TemplateNameMax);
    }
    if (std::abs(M - N) >= CommonFormatLimit)
        return QString();
    TBusyGuard busy(true);
    QString name;
    bool first = true;
    for (int32_t p = std::min(N, M); p <= std::max(N, M);) {
        F->Pos2AllAbsatzFormat(p, absatz, &vorl);
        // Full names are compared and cut to 32 characters only on return, so two long names with
        // the same beginning still count as different and give an empty result.
        if (!first && vorl.Name != name)
            return QString();
        name = vorl.Name;
        first = false;
        const int32_t next = F->ThisAbsatz(p) + 2;
        if (next <= p)
            break;
        p = next;
    }
    return name.left(TemplateNameMax);
}
