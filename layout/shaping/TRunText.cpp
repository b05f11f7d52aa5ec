// A run's text: its measures, end forms, hyphenation trials and caret
// entries. Reading the markup is TRunTextReading.cpp.
#include "layout/shaping/TRunText.h"

#include "core/markup/TCaretZeile.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/shapingreuse/TRecycledBlocks.h"
#include "layout/shaping/TRun.h"

#include <QChar>
#include <cmath>

namespace {

// Marks a Wide or Lang that is not set. It is -2147483647 as a number, so test for it before
// converting or adding.
constexpr int32_t NotSet = int32_t(0x80000001);

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t Round(double x)
{
    return int32_t(std::nearbyint(x));
}

// Code units of the last character (a surrogate pair is one character).
int32_t LastCharUnits(const QString& s)
{
    // Gives 1 for an empty string too, so callers that cut by it check the length themselves.
    const qsizetype n = s.size();
    return n >= 2 && s[n - 1].isLowSurrogate() && s[n - 2].isHighSurrogate() ? 2 : 1;
}

// Returns 0 for an empty string and an unpaired surrogate as its own value.
char32_t FirstCodePoint(const QString& s)
{
    if (s.isEmpty())
        return 0;
    if (s.size() >= 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
        return QChar::surrogateToUcs4(s[0], s[1]);
    return s[0].unicode();
}

}  // namespace

TRunText::TRunText(TRun& ARun, const TChangingParameters& ACP)
    : Run(ARun), LS(ARun.Settings()), F(*ARun.Settings().F), CP(ACP)
{
    // The text starts where the line's reader stands now, whatever AP the given state carries.
    CP.AP = F.AP();
    FText.SetCurrentFlag(Run.Schrift.OTFlags);
}

void* TRunText::operator new(size_t size)
{
    return size == sizeof(TRunText) ? TRecycledBlocks<sizeof(TRunText)>::Take() : ::operator new(size);
}

void TRunText::operator delete(void* block, size_t size)
{
    if (size == sizeof(TRunText))
        TRecycledBlocks<sizeof(TRunText)>::Give(block);
    else
        ::operator delete(block);
}

void TRunText::SetIsEnde(bool value)
{
    // Both the width and the justification counts depend on FIsEnde, so values cached for the
    // other form must go.
    FIsEnde = value;
    ResetCaches();
}

void TRunText::ReserveForReading()
{
    constexpr int32_t WordUnits = 16;
    FText.Reserve(WordUnits);
    CaretPos.reserve(WordUnits);
}

// -1 means not measured. Needed after each change to FText, to FIsEnde or to the run's font size.
void TRunText::ResetCaches()
{
    FBreite = FnJust = FnArabJust = -1;
}

int32_t TRunText::MeasuredWidth(const TOpenTypeString& s, int32_t flg) const
{
    return s.Len() == 0 ? 0 : Run.Machine().TextBreite(s, flg);
}

int32_t TRunText::Breite()
{
    if (FBreite >= 0)
        return FBreite;
    // Tested before measuring, since a font of size 0 would still yield some width.
    if (Run.Drop() && Run.Schrift.Size == 0)
        return FBreite = 0;
    const bool measured = Run.Typus == TRunTypus::rt_Text ||
                          (Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FFixedWidth < 0);
    if (measured) {
        FBreite = MeasuredWidth(FText, FIsEnde ? 1 : 0);
    } else {
        // Wide is added here by hand, because a fixed width does not pass through the font
        // machine.
        FBreite = Run.FFixedWidth;
        if (Run.Schrift.Wide != NotSet)
            FBreite += DeciPtToFine(Run.Schrift.Wide);
    }
    return FBreite;
}

int32_t TRunText::WeisseBreite()
{
    return Run.Typus == TRunTypus::rt_Text ? MeasuredWidth(FText, 2) : 0;
}

int32_t TRunText::nJust()
{
    if (FnJust >= 0)
        return FnJust;
    switch (Run.Typus) {
    case TRunTypus::rt_Sonderzeichen: {
        const char16_t first = FText.Len() > 0 ? FText.S()[0].unicode() : 0;
        // A space without a fixed width takes justification whatever its code. Code 32 with a
        // fixed width does so only when shown as one of the four characters below, while 8203 and
        // 8288 count however they are shown.
        if (first == u' ' && Run.FFixedWidth < 0)
            FnJust = 1;
        else if (Run.FCode == 32)
            FnJust = first == u' ' || first == u'_' || first == 0xB4 || first == 0xB7 ? 1 : 0;
        else
            FnJust = Run.FCode == 8203 || Run.FCode == 8288 ? 1 : 0;
        break;
    }
    case TRunTypus::rt_Text: FnJust = Run.Machine().GetnJust(GetJustText()); break;
    default: FnJust = 0;
    }
    return FnJust;
}

int32_t TRunText::nArabJust()
{
    if (FnArabJust < 0)
        FnArabJust = Run.Typus == TRunTypus::rt_Text ? Run.Machine().GetnArabJust(GetJustText()) : 0;
    return FnArabJust;
}

int32_t TRunText::nChars()
{
    return Run.Machine().GetnChar(GetJustText());
}

// The end form leaves to JustifiedText which part of the text takes justification; the middle form
// uses it all.
const TOpenTypeString& TRunText::GetJustText() const
{
    return FIsEnde ? FText.JustifiedText() : FText;
}

bool TRunText::IsExtSpace() const
{
    return Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FCode == 14;
}

bool TRunText::IsTab() const
{
    return Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FCode == 9;
}

bool TRunText::IsWhiteSpace() const
{
    switch (Run.Typus) {
    case TRunTypus::rt_Sonderzeichen: {
        const int32_t k = Run.FCode;
        return k == 9 || k == 14 || k == 32 || k == 8203 || k == 8288;
    }
    case TRunTypus::rt_OLE:
    case TRunTypus::rt_Field: return false;
    default: break;
    }
    // Text without characters counts as white space, so TRun::Unten gives 0 for it and the fitting
    // methods leave it alone.
    for (const QChar ch : FText.S())
        if (!ch.isSpace())
            return false;
    return true;
}

// In Greek poetry outside the edit view an opening quotation mark hangs
// whole into the margin, and the breathing of a capital does.
int32_t TRunText::abcAKorrektur()
{
    if (FText.Len() == 0 || Run.Typus != TRunTypus::rt_Text)
        return 0;
    TFontMachine& m = Run.Machine();
    const char32_t first = FirstCodePoint(FText.S());
    if (LS.AbsTl != nullptr && LS.AbsTl->GreekPoetry == 1 && LS.AnsichtModus != Ansicht::Edit) {
        TLongABC abc;
        if (IsHangingQuote(first)) {
            m.GetABC(first, abc);
            // Minus the full advance: with A 20, B 100 and C 10 the run moves by -130.
            return -(abc.abcA + abc.abcB + abc.abcC);
        }
        if (const char32_t plain = PlainGreekCapital(first); plain != 0) {
            TLongABC plainAbc;
            m.GetABC(plain, plainAbc);
            m.GetABC(first, abc);
            // With a plain capital 550 wide in all and B 560, C 30 for the accented one, the
            // result is 550 - 560 - 30 = -40.
            return plainAbc.abcA + plainAbc.abcB + plainAbc.abcC - abc.abcB - abc.abcC;
        }
    }
    // Takes away the first character's left bearing. Wide is counted here for right-to-left runs
    // and in abcCKorrektur for the others, so exactly one of the two includes it.
    int32_t a = -m.ABCA(FText);
    if (Run.RTL() && Run.Schrift.Wide != NotSet)
        a -= DeciPtToFine(Run.Schrift.Wide);
    return a;
}

int32_t TRunText::abcCKorrektur()
{
    if (FText.Len() == 0 || Run.Typus != TRunTypus::rt_Text)
        return 0;
    int32_t c = Run.Machine().ABCC(GetJustText());
    if (!Run.RTL() && Run.Schrift.Wide != NotSet)
        c += DeciPtToFine(Run.Schrift.Wide);
    return c;
}

// Keeps CaretPos in step with FText, one entry for each UTF-16 unit: U+1D11E adds two units and
// pos twice. Cached widths are not reset here; AssignEnde and ApplyHyphenSpelling do that
// afterwards.
void TRunText::AppendCodePoint(char32_t c, int32_t pos)
{
    if (c < 0xD800) {  // one code unit, no string made for it
        FText.Append(QChar(char16_t(c)));
        CaretPos.push_back(pos);
        return;
    }
    const QString s = QString::fromUcs4(&c, 1);
    FText.Append(s);
    for (qsizetype i = 0; i < s.size(); ++i)
        CaretPos.push_back(pos);
}

void TRunText::CutTo(int32_t units)
{
    // Delete counts from 1: keeping 3 of 5 units deletes 2 from the 4th on. CaretPos is shortened
    // alongside, but CP stays, so a caller that wants to read on from the cut must set it.
    if (units < FText.Len())
        FText.Delete(units + 1, FText.Len() - units);
    if (units < int32_t(CaretPos.size()))
        CaretPos.resize(size_t(units));
    ResetCaches();
}

void TRunText::AssignEnde(const TRunText& M)
{
    CP = M.CP;
    FText.Assign(M.FText);
    FText.SetCurrentFlag(M.FText.CurrentFlag());
    CaretPos = M.CaretPos;
    UmbruchChar = M.UmbruchChar;
    if (M.UmbruchChar.Ch != 0) {
        // The spelling looks at the last letter, so it is applied before the break character is
        // appended: "Zuc" with Next "k" first becomes "Zuk", then gets its hyphen.
        ApplyHyphenSpelling(M.UmbruchChar.Next);
        AppendCodePoint(M.UmbruchChar.Ch, M.UmbruchChar.Pos);
    }
    ResetCaches();
}

void TRunText::DontPrintLastCharOnEOL()
{
    // Objects, fields and empty texts have no character to take off and end up empty.
    if (Run.Typus == TRunTypus::rt_OLE || Run.Typus == TRunTypus::rt_Field || FText.Len() == 0)
        CutTo(0);
    else
        CutTo(FText.Len() - LastCharUnits(FText.S()));
}

// German "ck" is hyphenated "k-k"; Catalan "l·l" loses its middle dot.
void TRunText::ApplyHyphenSpelling(char32_t next)
{
    const int32_t lang = Run.Schrift.Lang;
    if (lang == NotSet || lang <= 0 || FText.Len() == 0)
        return;
    const QString& s = FText.S();
    const char16_t last = s.back().unicode();
    // Only the low byte counts, so regional variants share a rule: 0x0407 and 0x0807 both give 7.
    switch (lang & 0xFF) {
    case 3:
        if (last == 0x0140) {
            // Read before CutTo removes the entry; the replacement letter keeps the document
            // position of the one it replaces.
            const int32_t pos = CaretPos.back();
            CutTo(FText.Len() - 1);
            AppendCodePoint(U'l', pos);
        } else if (last == 0x00B7 && s.size() >= 2 && s[s.size() - 2] == u'l') {
            CutTo(FText.Len() - 1);
        }
        break;
    case 7:
        if (last == u'c' && next == U'k') {
            const int32_t pos = CaretPos.back();
            CutTo(FText.Len() - 1);
            AppendCodePoint(U'k', pos);
        }
        break;
    default: break;
    }
    ResetCaches();
}

void TRunText::CutAtHyphen(int32_t A)
{
    int32_t keep = 0;
    // Relies on ascending positions: with 10, 11, 12, 13 and A = 12 two units stay. Units at A and
    // beyond belong to the next line.
    while (keep < int32_t(CaretPos.size()) && CaretPos[size_t(keep)] < A)
        ++keep;
    // Taken before the cut, as the spelling rule needs the letter that follows the break.
    const char32_t next = FirstCodePoint(FText.S().mid(keep));
    CutTo(keep);
    ResetTo(A);
    ApplyHyphenSpelling(next);
    const QString h = Run.GetHyphenString();
    // Appended directly to FText, so each unit of the hyphen needs its own position, here A, and
    // the caches a reset.
    FText.Append(h);
    for (qsizetype i = 0; i < h.size(); ++i)
        CaretPos.push_back(A);
    Run.SetUmbruch(true);
    ResetCaches();
}

void TRunText::AppendHyphen()
{
    // Takes the character from the hyphenation service at this moment, replacing what the run had;
    // the hyphen is placed at the current reading position.
    Run.HyphenationChar = Hyphenation().HyphenationChar();
    const QString h = Run.GetHyphenString();
    FText.Append(h);
    for (qsizetype i = 0; i < h.size(); ++i)
        CaretPos.push_back(CP.AP);
    ResetCaches();
}

// A position found in the text (a hyphenation point) is moved to the
// beginning of its character.
void TRunText::ResetTo(int32_t A)
{
    // Comes first, because it sets CP.AP to A uncorrected.
    ReadOnFrom(A);
    CP.AP = F.File().CorrectCharBegin(A);
}

// Reading goes on where a character was read: a stray continuation byte
// is read as a character of its own, which the beginning of its byte
// sequence would take back to before the line.
void TRunText::ReadOnFrom(int32_t A)
{
    TDCFile& file = F.File();
    CP.AP = A;
    // The formats in force are looked up again for A, and the area flags return to those at the
    // run's start, so reading does not carry over state from the text that was cut off.
    CP.PosLastSchr = file.Pos2LastSchrift(A);
    CP.PosBerSchr = file.Pos2BereichSchrift(A);
    CP.Absatz = 0;
    CP.Abschnitt = false;
    CP.Flg = Run.BerFlg;
}

// The last permitted break whose prefix and hyphen fit into the run's width
// less Zuviel: MaxAP its position, Zuviel the width before it.
bool TRunText::TrySilbenTrennung(int32_t& MaxAP, int32_t& Zuviel)
{
    // Zuviel is the excess on entry. With width 500 and Zuviel 120, a prefix of 340 plus a hyphen
    // of 30 fits into 380, and Zuviel becomes 340, without the hyphen. This early return leaves
    // both parameters alone.
    const int32_t width = Breite();
    if (Run.Typus != TRunTypus::rt_Text || IsWhiteSpace() || width <= Zuviel || CaretPos.empty())
        return false;
    THyphenation& service = Hyphenation();
    TDCFile& file = F.File();
    service.IsHyphenationPos(file, CaretPos.front());
    Run.HyphenationChar = service.HyphenationChar();
    const QString h = Run.GetHyphenString();
    const bool visible = Run.HyphenationChar != 0;
    int32_t prefix = FText.Len();
    while (prefix > 1) {
        // Walks back by whole characters from the end, so the first prefix that fits is the
        // longest. The position tested is that of the first character cut off.
        prefix -= LastCharUnits(FText.S().left(prefix));
        const int32_t c = CaretPos[size_t(prefix)];
        if (!service.IsHyphenationPos(file, c))
            continue;
        TOpenTypeString candidate = FText.Copy(1, prefix);
        // An invisible hyphen takes no room and is left out of the measurement.
        if (visible)
            candidate.Append(h);
        if (MeasuredWidth(candidate, 0) <= width - Zuviel) {
            MaxAP = c;
            Zuviel = MeasuredWidth(FText.Copy(1, prefix), 0);
            return true;
        }
    }
    // No break fits: the excess is lowered by the whole run, 120 - 500 = -380 in the example
    // above.
    Zuviel -= width;
    return false;
}

bool TRunText::ForceFit(int32_t W)
{
    if (Run.Typus != TRunTypus::rt_Text || IsWhiteSpace() || Breite() <= W)
        return false;
    int32_t keep = FText.Len();
    // Stops with one character left even if that is wider than W, so the line always keeps
    // something. A text of a single character is not cut, and the result is false.
    while (keep > LastCharUnits(FText.S().left(keep))) {
        keep -= LastCharUnits(FText.S().left(keep));
        if (MeasuredWidth(FText.Copy(1, keep), 0) <= W)
            break;
    }
    if (keep == FText.Len())
        return false;
    // Read before the cut; reading resumes at the first character removed.
    const int32_t removedAt = CaretPos[size_t(keep)];
    CutTo(keep);
    Run.SetUmbruch(false);
    ReadOnFrom(removedAt);
    return true;
}

bool TRunText::ForceFitHyphen(int32_t W, int32_t& P)
{
    // Unlike ForceFit it gives up when not even one character and the hyphen fit, leaving text and
    // P untouched. It does not move CP either: the caller gets the place in P.
    if (Run.Typus != TRunTypus::rt_Text || IsWhiteSpace() || Breite() <= W)
        return false;
    const QString h = Run.GetHyphenString();
    int32_t keep = FText.Len();
    while (keep > LastCharUnits(FText.S().left(keep))) {
        keep -= LastCharUnits(FText.S().left(keep));
        TOpenTypeString candidate = FText.Copy(1, keep);
        candidate.Append(h);
        if (MeasuredWidth(candidate, 0) > W)
            continue;
        // Handed out negated: a cut before position 1234 gives P = -1234.
        P = -CaretPos[size_t(keep)];
        CutTo(keep);
        FText.Append(h);
        for (qsizetype i = 0; i < h.size(); ++i)
            CaretPos.push_back(-P);
        ResetCaches();
        return true;
    }
    return false;
}

// A caret stop stands after its character, at the character's last byte:
// the characters are kept at their first bytes, which for a letter of
// several bytes would put a stop inside it. A stop whose text goes on at
// the same place (the first half of a surrogate pair, a hyphen added at a
// break) keeps it.
void TRunText::StopsAfterCharacters(TCaretZeile& CZ, int32_t first, int32_t count,
                                    const std::vector<int32_t>& positions)
{
    TDCFile& file = F.File();
    const int32_t n = int32_t(positions.size());
    for (int32_t i = 0; i < count && i < n; ++i) {
        const int32_t start = positions[size_t(i)];
        int32_t next = i + 1;
        while (next < n && positions[size_t(next)] == start)
            ++next;
        // Without a later position there is no bound to check against, and the stop stays as it
        // is.
        if (start <= 0 || next >= n || positions[size_t(next)] <= start)
            continue;
        // A letter in bytes 10 and 11 followed by one at 12 moves its stop from 10 to 11; a
        // one-byte character ends where it starts and needs no change.
        const int32_t last = file.CorrectCharEnd(start);
        if (last > start && last < positions[size_t(next)])
            CZ.Pos[size_t(first + i)].FA = last;
    }
}

void TRunText::GetCaretPoss(TDeviceContext& dc, TCaretZeile& CZ, bool WithFirst, int32_t NextX)
{
    (void)NextX;
    std::vector<int32_t> positions = CaretPos;
    // The reading position closes the list, so the last character has a successor and an empty run
    // still has one position.
    positions.push_back(CP.AP);
    const int32_t first = CZ.N + 1;
    int32_t count = 1;
    if (Run.Typus == TRunTypus::rt_Text && FText.Len() > 0) {
        count = FText.Len();
        // With N = 4 and 3 units, entries 5 to 7 are the characters and 8 is the far edge, hence a
        // size of 9.
        if (CZ.Pos.size() < size_t(CZ.N + count + 2))
            CZ.Pos.resize(size_t(CZ.N + count + 2));
        int32_t x = Run.Left;
        // A right-to-left end form begins further left by the width of its white space.
        if (FIsEnde && Run.RTL())
            x -= FineToLu(WeisseBreite());
        Run.Machine().GetCaretPoss(dc, CZ, x, FText, WithFirst);
    } else {
        int32_t widthLu = 0;
        int32_t left = Run.Left;
        if (Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FCode == 9) {
            // A tab spans its margins, which are logical units already; the widths below are fine
            // units and get converted.
            left = Run.LeftMrg;
            widthLu = Run.RightMrg - Run.LeftMrg;
        } else if (FText.Len() > 0 || Run.Typus != TRunTypus::rt_Text) {
            int32_t w = Breite();
            // A measured special character is widened by its external justification, one with code
            // 32 and a fixed width by SpaceJust alone.
            if (Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FFixedWidth < 0)
                w = FineToLu(w) + Round(Run.ExternalJustification());
            else if (Run.Typus == TRunTypus::rt_Sonderzeichen && Run.FCode == 32)
                w = FineToLu(w) + Round(Run.SpaceJust);
            else
                w = FineToLu(w);
            widthLu = w;
        }
        if (CZ.Pos.size() < size_t(first + 2))
            CZ.Pos.resize(size_t(first + 2));
        TCaretPos& e = CZ.Pos[size_t(first)];
        const bool rtl = Run.Machine().IsRTL();
        e.FX1 = rtl ? left + widthLu : left;
        e.FX2 = rtl ? left : left + widthLu;
        e.Flg = rtl ? 1 : 0;
        // Sets the far edge in the entry after the run's own, which is also where the next run's
        // first entry goes.
        CZ.Pos[size_t(first + 1)].FX1 = CZ.Pos[size_t(first + 1)].FX2 = rtl ? left : left + widthLu;
    }
    for (int32_t i = 0; i < count; ++i)
        CZ.Pos[size_t(first + i)].FA = positions[size_t(std::min<int32_t>(i, int32_t(positions.size()) - 1))];
    // Must follow the loop above, which would overwrite the corrected stops.
    if (Run.Typus == TRunTypus::rt_Text)
        StopsAfterCharacters(CZ, first, count, positions);
    CZ.N += count;
}
