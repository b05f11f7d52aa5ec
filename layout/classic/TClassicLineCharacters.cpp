// How characters are set beyond their width: right-to-left runs, capitals
// and small capitals, combining marks, and what hangs into the margin of a
// Greek-poetry line.
#include "layout/classic/TClassicLine.h"

#include "core/text/CaseMapping.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/TLayoutPreferences.h"

#include <QChar>
#include <QList>
#include <algorithm>

using namespace ClassicLineSupport;

// Right-to-left runs follow the font: a right-to-left font opens a run (or
// reopens the one just closed when no character came between), any other
// font closes the open one.
void TClassicLine::FollowRightToLeft()
{
    const bool rtl = FSchrift.SchriftIsRTL();
    if (rtl && FR->nRTL < 0) {
        for (int32_t i = FR->nTxt; i >= 1; --i) {
            TPrintChar& e = FR->Txt[size_t(i)];
            if (e.Ch >= 32)
                break;
            if (e.Ch == ElementCode::RightToLeft && e.P == -2) {
                e.Ch = ElementCode::Nothing;
                for (int32_t k = i - 1; k >= 1; --k) {
                    TPrintChar& s = FR->Txt[size_t(k)];
                    if (s.Ch == ElementCode::RightToLeft && s.P != -2) {
                        s.P = -1;
                        FR->nRTL = k;
                        return;
                    }
                }
                break;
            }
        }
        AddElement(ElementCode::RightToLeft, 0, 0).P = -1;
        FR->nRTL = FR->nTxt;
        FR->ErstesRTL = 1;
    } else if (!rtl && FR->nRTL >= 0) {
        CloseRightToLeft();
    }
}

// A run is set from its right end: its first character's right side
// bearing, and the reach of a glyph that ends left of its origin, would
// leave a gap there, so the character takes that much less room: the run
// closes that much earlier and its ink ends at the run's end. Its box (the
// caret's, the run's background) ends there too, so that it does not
// overlap what follows the run.
void TClassicLine::PullBackRunStart(const TAbcWidths& abc, int32_t elements)
{
    int32_t back = abc.C;
    if (abc.A + abc.B < 0)
        back += abc.A + abc.B;
    FR->PBreite -= back;
    FR->Txt[size_t(FR->nTxt - elements + 1)].W -= back;
    FR->ErstesRTL = 2;
}

void TClassicLine::CloseRightToLeft()
{
    FR->Txt[size_t(FR->nRTL)].P = FR->PBreite;
    FR->nRTL = -1;
    AddElement(ElementCode::RightToLeft, 0, 0).P = -2;
}

// Capitals and small capitals by the format's language; further
// characters of a mapping come back as pending text.
char32_t TClassicLine::ApplyCapitals(char32_t c)
{
    const bool caps = FSchrift.GetFontStyle(TSchrift::fsCaps) == 1 &&
                      !(FModus == Ansicht::Edit && FPrefs.UnderlineCapitals);
    const bool small = FSchrift.GetFontStyle(TSchrift::fsSmallCaps) == 1;
    if (!caps && !small)
        return c;
    const QString mapped = UpperCharLang(uint32_t(c), SetOr0(FSchrift.Lang));
    char32_t upper = c;
    if (mapped.isEmpty()) {
        if (c < 0x100 && c >= 'a' && c <= 'z')
            upper = c - 'a' + 'A';
    } else {
        const QList<uint> codes = mapped.toUcs4();
        upper = codes.isEmpty() ? c : char32_t(codes.front());
        QString rest = mapped.mid(QChar::requiresSurrogates(upper) ? 2 : 1);
        if (!rest.isEmpty())
            FR->Pending.prepend((caps ? rest : rest.toLower()).toUtf8());
    }
    if (small && !caps && c != ' ') {
        const int32_t proz = upper != c ? Font().D.CapsProz : 100;
        if (proz != FR->FontProz) {
            AddElement(ElementCode::FontChange, -2, 0).P = proz;
            FR->FontProz = proz;
            LoadFont();
            FR->NeueSchriftHoehe = true;
        }
    }
    return upper;
}

// A non-spacing mark takes no room: it sits centred over the black box of
// the character before it (mirrored inside a right-to-left run).
void TClassicLine::PutCombining(char32_t c, int32_t pos)
{
    const TAbcWidths abc = Font().GetABC(c);
    const int32_t w = abc.Advance();
    const bool rtl = FSchrift.SchriftIsRTL();
    int32_t x;
    if (w <= 0)
        x = rtl ? FR->PBreite + abc.A - FR->LastA - (FR->LastB - abc.B) / 2
                : FR->PBreite - FR->LastC - (abc.B + FR->LastB) / 2 - abc.A;
    else
        x = rtl ? FR->PBreite - FR->LastA - (FR->LastB - w) / 2
                : FR->PBreite - FR->LastC - (FR->LastB + w) / 2;
    if ((FFlags & PrintFlags::Position) != 0)
        AddElement(ElementCode::CombiningMarker, 0, 0);
    const char32_t stored = c > 0xFFFF ? U'\uFFFD' : c;
    AddElement(uint16_t(stored), pos, 0).X = x;
    // A mark belongs to its character: trimming the line's end must not
    // take it away from the last one.
    if (FR->LastABCC1 == FR->nTxt - 1 - ((FFlags & PrintFlags::Position) != 0 ? 1 : 0))
        FR->LastABCC1 = FR->nTxt;
    FR->KernPrev = 0;
}

// In a Greek-poetry paragraph outside the edit view a line's opening
// quotation mark hangs into the margin by its width, a capital with
// breathing or accent by the width its mark adds.
int32_t TClassicLine::HangingWidth(char32_t c) const
{
    if (FPara.GreekPoetry != 1 || FModus == Ansicht::Edit || FR->nRTL >= 0)
        return 0;
    if (IsHangingQuote(c))
        return Font().Advance(c);
    if (const char32_t plain = PlainGreekCapital(c); plain != 0) {
        const TAbcWidths abc = Font().GetABC(c);
        return std::max(0, abc.B + abc.C - Font().Advance(plain));
    }
    return 0;
}
