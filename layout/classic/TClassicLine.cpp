// The run over the part and the line record: reading byte by byte, setting
// the elements, ending the line. The other concepts of the engine live in
// TClassicLine*.cpp beside this file, one concept each.
#include "layout/classic/TClassicLine.h"

#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextStatus.h"
#include "core/text/UnicodeText.h"
#include "core/numbers/Units.h"
#include "core/text/Utf8.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"
#include "layout/CharacterFormat.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/TLayoutPreferences.h"
#include "layout/TLinePositions.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>
#include <unicode/uchar.h>

using namespace ClassicLineSupport;

namespace {

bool ClassicLineIsNonSpacingMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// The longest UTF-8 form a lead byte can announce (the 5- and 6-byte forms
// are collected too, so that they are rejected whole).
constexpr int32_t MaxSequence = 6;

bool IsDiacritic(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_DIACRITIC);
}

}  // namespace

TClassicLine::TClassicLine(TDeviceContext& dc, TDCFile& f, TDateiFormatBasic& format,
                           const TAbsatz& defAbsatz, TTextStatus& ts, int32_t width, int32_t modus,
                           int32_t xOffset, uint32_t flags, THeaderRefs& headerRefs)
    : FDC(dc), FFile(f), FFormat(format), FTS(ts),
      FFonts(TAppContext::Current().Global<TFontStore>()),
      FPrefs(TAppContext::Current().Global<TLayoutPreferences>()), FDefAbsatz(defAbsatz), FHeaderRefs(headerRefs),
      FAbsatz(defAbsatz),
      FPara(FAbsatz.A[0]), FWidth(width), FModus(modus), FXOffset(xOffset), FFlags(flags),
      FPosLast(f.PosLast()), FR(std::make_unique<TLocalStatus>()),
      FSaved(std::make_unique<TLocalStatus>())
{
}

TClassicLine::~TClassicLine() = default;

void TClassicLine::Run(TCaretZeile* caret, TLineResult& result, TLaidOutLine* laid)
{
    FCaretWanted = caret != nullptr;
    FStartPos = FTS.ActPos;
    FStartsParagraph = FTS.Absatz;
    ReadParagraphFormat(FTS.ActPos);
    const bool ownDropCap = SetOr0(FPara.DropCap.Lines) > 0;
    if (FTS.DropCap.y() > 0 && FStartsParagraph && ownDropCap)
        FTS.DropCap.setY(-1);
    FDropCapYIn = FTS.DropCap.y();
    FR->Pos = FTS.ActPos;
    FR->Flg = FTS.Flg;
    FR->Kapitel2 = FTS.Kapitel2;
    FR->nKZeile = FTS.nKZeile;
    FR->Chapter = FTS.Chapter;
    FR->PosLastSchr = FTS.PosLastSchr;
    FR->PosBerSchr = FTS.PosBerSchr;
    if (FR->Flg.HasFlag(TTextFlags::KindCommand))
        FR->CommandHidden = FModus != Ansicht::Edit || !IsCommandShown(FFile, FStartPos);
    SkipMarginAtStart();
    StartLine();
    while (FR->Pos <= PartEnd() || !FR->Pending.isEmpty()) {
        ProcessByte();
        if (FR->nTxt >= FullAt)
            FR->UBreite = -1;
        if (FR->UBreite < 0 && !(Byte(FR->Pos) == '^' && Byte(FR->Pos + 1) == '#'))
            break;
        if ((FFlags & PrintFlags::ReportHyphenation) != 0 && FPara.ManualHyphenation())
            ReportHyphenationCandidate();
    }
    EndLine(caret, result, laid);
}

void TClassicLine::StartLine()
{
    const TLocalFields keep = *FR;
    static_cast<TLocalFields&>(*FR) = TLocalFields();  // no elements: those in the buffer are not read
    FR->Pos = keep.Pos;
    FR->Pending = keep.Pending;
    FR->Flg = keep.Flg;
    FR->Kapitel2 = keep.Kapitel2;
    FR->nKZeile = keep.nKZeile;
    FR->Chapter = keep.Chapter;
    FR->PosLastSchr = keep.PosLastSchr;
    FR->PosBerSchr = keep.PosBerSchr;
    FR->CommandHidden = keep.CommandHidden;
    FR->Replaced = keep.Replaced;
    const int32_t einzug = FineOfTmm(FPara.Einzug);
    if (FModus == Ansicht::Edit) {
        const int32_t hang = einzug < 0 ? -einzug : 0;
        const int32_t px5 = PixelToFineX(FDC.Mapping(), 5) - PixelToFineX(FDC.Mapping(), 0);
        FR->UBreite = FWidth - hang;
        FR->EffLinks = hang;
        FR->EffRechts = FWidth - px5;
    } else {
        FR->EffLinks = FineOfTmm(FPara.Left);
        FR->EffRechts = FineOfTmm(FPara.Right);
        FR->UBreite = FR->EffRechts - FR->EffLinks;
    }
    if (FStartsParagraph) {
        FR->EffLinks += einzug;
        FR->UBreite -= einzug;
    }
    if (FTS.DropCap.y() > 0) {
        const int32_t drop = std::clamp(FTS.DropCap.x(), -1000000000, 1000000000);
        FR->PBreite += drop;
        FR->UBreite -= drop;
    }
    AddElement(ElementCode::Areas, int32_t(FR->Flg.FF), 0);
    SelectFont(FR->Flg.IsBereichText() ? FR->PosBerSchr : FR->PosLastSchr);
    FR->RunAtLineStart = FR->nRTL >= 0;
    FR->lBreakUBreiteNonHyph = FR->UBreite;
    *FSaved = *FR;
}

// posSchr is the position of the letter of a "{F" tag, or -1 (any value
// below 1) for the paragraph's (or margin's) font.
void TClassicLine::SelectFont(int32_t posSchr)
{
    if (posSchr < 1)
        posSchr = -1;
    if (FR->Flg.IsBereichText())
        FR->PosBerSchr = posSchr;
    else
        FR->PosLastSchr = posSchr;
    FR->FontProz = 100;
    LoadFont();
    if (FR->nTxt > 0 && FR->Txt[size_t(FR->nTxt)].Ch == ElementCode::FontChange)
        FR->Txt[size_t(FR->nTxt)].F = posSchr;  // consecutive changes share one element
    else
        AddElement(ElementCode::FontChange, posSchr, 0);
    FR->NeueSchriftHoehe = true;
    FollowRightToLeft();
}

// Reads the format at the current font position and size percentage:
// margin or paragraph format, then the "{F" tag over it.
void TClassicLine::LoadFont()
{
    const uint8_t margin = FR->Flg.IsBereichText() ? FR->Flg.Bereich() : 0;
    const int32_t posSchr = margin != 0 ? FR->PosBerSchr : FR->PosLastSchr;
    FSchrift = CharacterFormatAt(FFile, FFormat, FAbsatz, FParaSchrift, margin, posSchr);
    // The program's metrics cache makes a reload cheap: no cache of our own.
    if (!FFont)
        FFont = std::make_unique<TDesignSchrift>(FFonts);
    FFont->Get(FSchrift, FR->FontProz != 100);
}

uint8_t TClassicLine::Byte(int32_t p)
{
    return p >= 0 && p < FPosLast ? FFile.GetChar(p) : 0;
}

// Reading ----------------------------------------------------------------------

void TClassicLine::ProcessByte()
{
    if (!FR->Pending.isEmpty()) {
        ProcessPending();
        return;
    }
    const int32_t p = FR->Pos;
    const uint8_t b = Byte(p);
    if (b == '{') {
        ProcessAreaOpening(Byte(p + 1));
        return;
    }
    if (b == '\\') {
        if (Byte(p + 2) == '}')
            ProcessAreaClosing(Byte(p + 1));
        else
            FR->Pos = p + 1;
        return;
    }
    if (SkipsHidden()) {
        FR->Pos = p + (b == '^' ? 2 : 1);
        // A hidden paragraph end joins the next paragraph to this line in
        // that paragraph's format.
        if (b == '\r' && !FR->CommandHidden && FR->Flg.IsNormalText()) {
            ReadParagraphFormat(FR->Pos);
            SelectFont(FR->PosLastSchr);
        }
        return;
    }
    switch (b) {
    case '^':
        ProcessEscape();
        break;
    case ' ':
        ProcessSpace();
        break;
    case 29:
        AddControl(ElementCode::Nothing, u':', p);
        FR->Pos = p + 1;
        break;
    case '\t':
        ProcessTab();
        break;
    case '\n':
        FR->Pos = p + 1;
        break;
    case '\r':
        if (Byte(p + 1) == '\n')
            ProcessParagraphEnd(2, true);
        else
            ProcessParagraphEnd(1, false);
        break;
    default:
        ProcessCharacter();
    }
}

// Inserted text (a shown command's bracket, the rest of a case mapping) is
// plain characters; they belong to the text byte before the position.
void TClassicLine::ProcessPending()
{
    if (ProcessPendingMarkup())
        return;
    const QByteArray& text = FR->Pending;
    const TUtf8Char d = DecodeUtf8Char(text.constData(), text.constData() + text.size());
    const int32_t length = std::clamp<int32_t>(d.Length, 1, int32_t(text.size()));
    FR->Pending = text.mid(length);
    ProcessVisible(d.Cp, FR->Pos - 1);
}

bool TClassicLine::SkipsHidden()
{
    return FR->CommandHidden ||
           (FModus != Ansicht::Edit && FSchrift.GetFontStyle(TSchrift::fsHidden) == 1);
}

void TClassicLine::ProcessSpace()
{
    const int32_t p = FR->Pos;
    const bool first = FR->FirstChar;
    FR->HasUmbruchChar = false;
    PutChar(' ', p);
    FR->Pos = p + 1;
    if (!first) {
        ++FR->nSpaces;
        if (FR->UBreite < 0)
            FR->UBreite = 1;
        SetBreak(FR->Pos, 1);
    } else if (FR->UBreite < 0) {
        FR->UBreite = 1;
    }
}

// A paragraph end or a line break inside the paragraph ends the line; inside
// a margin or command area of the edit view its mark is laid out inline.
void TClassicLine::ProcessParagraphEnd(int32_t length, bool paragraph)
{
    const int32_t p = FR->Pos;
    const int32_t last = p + length - 1;
    const bool inline_ = FModus == Ansicht::Edit &&
                         FR->Flg.HasFlag(TTextFlags::KindSet(TTextFlags::KindInnerMargin,
                                                             TTextFlags::KindOuterMargin,
                                                             TTextFlags::KindCommand));
    if (inline_) {
        FR->Pos = p + length;
        PutChar(paragraph ? U'\u00B6' : (length == 1 ? U'~' : U'\u00A6'), last);
        return;
    }
    FR->NextAbsatz = paragraph;
    FinishTab();
    // An empty line still has the height of its font.
    if (FR->NeueSchriftHoehe && FR->MaxOben + FR->MaxUnten == 0)
        UpdateLineMetrics(false);
    if (FModus == Ansicht::HyphPreview || (FFlags & PrintFlags::ShowControls) != 0) {
        // The mark takes no room from the line; shown, it stands at its width.
        int32_t w = 0;
        if ((FFlags & PrintFlags::ShowControls) != 0 && (FFlags & PrintFlags::Position) != 0) {
            const char32_t mark = (FFlags & PrintFlags::NoMarginTexts) != 0 ? U' '
                                  : paragraph                               ? U'\u00B6'
                                  : length == 1                             ? U'~'
                                                                            : U'\u00A6';
            w = Font().Advance(mark);
        }
        AddElement(ElementCode::LineEnd, last, w);
        FR->PBreite += w;
    } else {
        PutChar(' ', last);
        ++FR->nSpaces;
    }
    FR->HasUmbruchChar = false;
    FR->NoUmbruch = false;
    FR->Pos = p + length;
    FR->UBreite = -1;
    SetBreak(FR->Pos, 1);
}

void TClassicLine::ProcessCharacter()
{
    const int32_t p = FR->Pos;
    const uint8_t lead = Byte(p);
    if (lead < 0x80) {
        FR->Pos = p + 1;
        ProcessSpecial(lead, p);
        return;
    }
    const TUtf8Char d = DecodeAt(p);
    FR->Pos = p + d.Length;
    ProcessSpecial(d.Cp, p + d.Length - 1);
}

// The character whose lead byte is at p, with the continuation bytes that
// follow it, never beyond the part's text; the decoder sees no more than
// these. Length is at least 1.
TUtf8Char TClassicLine::DecodeAt(int32_t p)
{
    char bytes[MaxSequence];
    int32_t n = 0;
    bytes[n++] = char(Byte(p));
    while (n < MaxSequence && p + n < FPosLast && (Byte(p + n) & 0xC0) == 0x80)
        bytes[n] = char(Byte(p + n)), ++n;
    TUtf8Char d = DecodeUtf8Char(bytes, bytes + n);
    d.Length = std::max<int32_t>(d.Length, 1);
    return d;
}

// A character of the text (not of an escape or of inserted text): the
// hyphenation try before it, and in a right-to-left font its mirror.
void TClassicLine::ProcessDecoded(char32_t c, int32_t last)
{
    if (FR->Replaced.Pos == last && FR->Replaced.Pos >= 0) {
        c = FR->Replaced.Ch;
        FR->Replaced = TReplacement();
    }
    if (FR->Pending.isEmpty())
        TryAutoHyphenation(last);
    c = ChooseRightToLeftGlyph(c, last);
    ProcessVisible(c, last);
}

void TClassicLine::ProcessVisible(char32_t c, int32_t last)
{
    if (MakeDropCapital(c, last))
        return;
    if (FSchrift.GetFontStyle(TSchrift::fsNoDiacritics) == 1 && c > ' ')
        c = ClassicLineIsNonSpacingMark(c) || IsDiacritic(c) ? U'\u200D' : char32_t(BaseChar(c));
    c = ApplyCapitals(c);
    if (FR->NeueSchriftHoehe && c != ' ')
        UpdateLineMetrics();
    PutChar(c, last);
    // Without a real break opportunity the line may still break after any
    // character that fits; a later real opportunity replaces this one.
    if (FR->NoUmbruch && FR->UBreite >= 0 && FR->Pending.isEmpty())
        SetBreak(FR->Pos, 0);
}

// Elements ---------------------------------------------------------------------

TPrintChar& TClassicLine::AddElement(uint16_t ch, int32_t f, int32_t w)
{
    if (FR->nTxt < BufferSize)
        ++FR->nTxt;
    TPrintChar& e = FR->Txt[size_t(FR->nTxt)];
    e = TPrintChar{FR->PBreite, f, ch, w};
    if (ch < 32)
        FR->KernPrev = 0;
    return e;
}

void TClassicLine::PutChar(char32_t c, int32_t f, int32_t fixedWidth)
{
    const bool shown = FModus == Ansicht::Edit || FR->Flg.IsNormalText() ||
                       (FFlags & PrintFlags::MarginColumn) != 0;
    const int32_t pos = shown ? f : 0;
    const bool position = (FFlags & PrintFlags::Position) != 0;
    const bool inRun = FR->nRTL >= 0;
    if (ClassicLineIsNonSpacingMark(c) && fixedWidth < 0) {
        PutCombining(c, pos);
        return;
    }
    const TAbcWidths abc = fixedWidth >= 0 ? TAbcWidths{0, fixedWidth, 0} : Font().GetABC(c);
    const int32_t wide = c > 31 ? Font().Wide : 0;
    if (c > ' ')
        ++FR->nChars;
    if (FR->FirstChar || (inRun && FR->ErstesRTL == 1))
        FR->abcA = std::max(abc.A, 0);
    if (FR->FirstChar) {
        if (const int32_t hang = HangingWidth(c); hang > 0) {
            FR->PBreite -= hang;
            FR->UBreite += hang;
        }
    }
    if (!inRun && c > ' ' && FR->RunAtLineStart)
        FR->LTRBeginn = true;
    if (position && c > ' ' && FR->KernPrev != 0)
        FR->PBreite += inRun ? Font().GetKernAmount(c, FR->KernPrev) : Font().GetKernAmount(FR->KernPrev, c);
    if (position && abc.B < -abc.A)
        AddElement(ElementCode::CombiningMarker, 0, 0);
    const int32_t advance = abc.Advance() + wide;
    int32_t elements = 1;
    if (c > 0xFFFF) {
        char16_t hi, lo;
        Ucs4ToSurrogates(uint32_t(c), hi, lo);
        AddElement(hi, pos, advance);
        AddElement(lo, pos, 0);
        elements = 2;
    } else {
        AddElement(uint16_t(c), pos, advance);
    }
    FR->UBreite -= advance;
    FR->PBreite += advance;
    if (position && inRun && FR->ErstesRTL == 1)
        PullBackRunStart(abc, elements);
    if (position && abc.A < 0)
        FR->HasDiacritics = true;
    FR->LastA = abc.A, FR->LastB = abc.B, FR->LastC = abc.C;
    if (c > ' ') {
        FR->LastABCC = FR->PBreite;
        FR->LastABCC1 = FR->nTxt;
        if (!inRun)
            FR->abcC = std::max(abc.C, 0) + wide;
    }
    FR->KernPrev = c > ' ' ? c : 0;
    FR->FirstChar = false;
}

// An item that is invisible but for flag 1 in the edit view, where its
// control glyph takes its room in the control-glyph colour.
void TClassicLine::AddControl(uint16_t code, char16_t glyph, int32_t f)
{
    if (!ShowsControls()) {
        AddElement(code, f, 0);
        return;
    }
    AddElement(ElementCode::ControlColour, 1, 0);
    const int32_t w = Font().Advance(glyph);
    AddElement(glyph, f, w);
    FR->UBreite -= w;
    FR->PBreite += w;
    AddElement(ElementCode::ControlColour, 0, 0);
}

void TClassicLine::UpdateLineMetrics(bool byCharacter)
{
    const TDesignSchrift& font = Font();
    const int32_t ascent = font.D.Ascent - font.Shift;
    FR->MaxOben = std::max(FR->MaxOben, ascent - font.D.IntLeading);
    FR->MaxUnten = std::max(FR->MaxUnten, font.D.Descent + font.D.ExtLeading + font.Shift);
    if (byCharacter) {
        FR->minAscentPlusLeading = std::min(FR->minAscentPlusLeading, ascent);
        FR->minAscent = std::min(FR->minAscent, ascent - font.D.IntLeading);
        FR->minDescent = std::min(FR->minDescent, font.D.Descent + font.Shift);
        FR->MaxAscentPlusLeading = std::max(FR->MaxAscentPlusLeading, ascent);
    }
    FR->NeueSchriftHoehe = false;
}

// breakFlags: 1 a real opportunity (not the emergency break after a
// character), 2 a hyphenation break.
void TClassicLine::SetBreak(int32_t after, uint32_t breakFlags)
{
    if ((breakFlags & 1) != 0)
        FR->NoUmbruch = false;
    if ((breakFlags & 2) == 0)
        FR->lBreakUBreiteNonHyph = FR->UBreite;
    *FSaved = *FR;
    FSaved->Pos = after;
}

void TClassicLine::ReportHyphenationCandidate()
{
    if (FR->UBreite < 0 || Font().Advance('-') > FR->UBreite)
        return;
    FMaxUmbruch = FR->Pos;
    FMaxUmbruchWidth = FSaved->UBreite - FR->UBreite;
}

// Line end ---------------------------------------------------------------------

void TClassicLine::EndLine(TCaretZeile* caret, TLineResult& result, TLaidOutLine* laid)
{
    CutAtBreak();
    int32_t height = 0, descent = 0;
    LineHeight(height, descent);
    result.H = SpaceBefore() + height + SpaceAfter();
    const bool breakMark = FR->NextAbsatz && (FPara.Seitenumbruch == 1 || FPara.SpaltenUmbruch == 1);
    if (!Ansicht::IsDeviceOutput(FModus) && (FR->Abschnitt || breakMark))
        result.H += 30000;
    result.Descent = descent;

    int32_t room = 0;
    const int32_t xMargin = StartX(room);
    int32_t x0 = xMargin;
    if (FParaSchrift.SchriftIsRTL() && FDropCapYIn > 0)
        x0 -= FTS.DropCap.x();
    const TJustification j = Align(x0, room);
    if ((FFlags & PrintFlags::Position) != 0)
        KeepOverhangs(x0);
    const TLinePositions placed = TLinePositions::Place(&FR->Txt[1], FR->nTxt, x0, j);
    if (FR->DropCommand)
        PlaceDropCommand(placed, xMargin);
    TLaidOutLine line;
    line.Elements = placed.Elements;
    line.Tabs = FR->Tabs;
    line.X0 = x0;
    line.FirstInnerMargin = FR->FirstInner;
    line.FirstOuterMargin = FR->FirstOuter;
    line.DropCap = FR->DropCapGlyph;
    line.Reach = TLineReach{FR->minAscent, FR->minAscentPlusLeading, FR->minDescent, FR->MaxAscentPlusLeading};
    line.LTRBeginn = FR->LTRBeginn;
    line.HasDiacritics = FR->HasDiacritics;
    // Without positions nothing drawn would mean anything.
    if ((FFlags & PrintFlags::Position) != 0)
        DrawLine(placed, line, xMargin, height, descent);
    WriteBack(height, descent);
    if (caret != nullptr)
        FillCaret(placed, *caret);
    if (laid != nullptr)
        *laid = std::move(line);
}

// The line breaks at its last opportunity; with positions, trailing items
// and the outer overhangs leave the width it is aligned by.
void TClassicLine::CutAtBreak()
{
    const bool restore = (FR->nChars > 1 && FSaved->nChars > 0) || FR->nTabs > 0;
    if (FR->UBreite < 0 && restore && FSaved->Pos > FStartPos)
        RestoreBreak();
    FinishTab();
    FTS.MaxUmbruch = FMaxUmbruch;
    FTS.MaxUmbruchWidth = FMaxUmbruchWidth;
    if (FR->NoUmbruch && !FR->NextAbsatz)
        FTS.MaxUmbruch = -FTS.MaxUmbruch;
    const bool position = (FFlags & PrintFlags::Position) != 0;
    if (position)
        TrimTrailing();
    if (FR->nRTL >= 0)
        CloseRightToLeft();
    if (position)
        FR->PBreite -= FR->abcA + FR->abcC;
}

// Fonts decide the height when they reach a line spacing of 0 or more;
// otherwise the spacing does, with the baseline at 80 % of it.
void TClassicLine::LineHeight(int32_t& height, int32_t& descent) const
{
    const int32_t zeile = DeciPtField(FPara.Zeile);
    const int32_t fixed = DeciPtToFine(std::abs(zeile));
    if (zeile >= 0 && FR->MaxOben + FR->MaxUnten >= fixed) {
        height = FR->MaxOben + FR->MaxUnten;
        descent = FR->MaxUnten;
    } else {
        height = fixed;
        descent = height - height * 80 / 100;
    }
}

void TClassicLine::FillCaret(const TLinePositions& placed, TCaretZeile& caret) const
{
    placed.FillCaret(caret, FStartPos);
    caret.FMaxX = -1;
    caret.OffsX = 0;
    const int32_t fine1000 = PixelToFineX(FDC.Mapping(), 1000) - PixelToFineX(FDC.Mapping(), 0);
    caret.UHR2Px = fine1000 != 0 ? 1000.0 / fine1000 : 1.0;
    caret.RTL = FParaSchrift.SchriftIsRTL();
}

// The line breaks at its last opportunity; a soft hyphen recorded there is
// drawn at its end.
void TClassicLine::RestoreBreak()
{
    *FR = *FSaved;
    if (FR->HasUmbruchChar) {
        FR->UmbruchChar.X = FR->PBreite;
        AddElement(FR->UmbruchChar.Ch, FR->UmbruchChar.F, FR->UmbruchChar.W);
        FR->PBreite += FR->UmbruchChar.W;
        FR->LastABCC = FR->PBreite;
        FR->LastABCC1 = FR->nTxt;
        FR->NoUmbruch = false;
        FTS.Flags |= 1;
    }
}

// Items after the last non-space character neither count nor take room.
void TClassicLine::TrimTrailing()
{
    for (int32_t i = FR->LastABCC1 + 1; i <= FR->nTxt; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        switch (e.Ch) {
        case ElementCode::Tab: FR->nTabs = std::max(0, FR->nTabs - 1); break;
        case ElementCode::ExpandingSpace: FR->nExtSpaces = std::max(0, FR->nExtSpaces - 1); break;
        case ' ': FR->nSpaces = std::max(0, FR->nSpaces - 1); break;
        default:
            if (e.Ch > ' ')
                FR->nChars = std::max(0, FR->nChars - 1);
        }
        if (e.Ch >= 32) {
            e.Ch = ElementCode::Hidden;
            e.W = 0;
        }
    }
    if (FR->LastABCC1 > 0)
        FR->PBreite = FR->LastABCC;
}

int32_t TClassicLine::SpaceBefore() const
{
    if (!FStartsParagraph || Ansicht::IsDeviceOutput(FModus))
        return 0;
    const int32_t space = DeciPtToFine(DeciPtField(FFile.TrueAbstVor(FPara.AbstVor, FParagraphPos)));
    return FModus == Ansicht::Edit && space < 0 ? 0 : space;
}

int32_t TClassicLine::SpaceAfter() const
{
    if (!FR->NextAbsatz || Ansicht::IsDeviceOutput(FModus))
        return 0;
    return DeciPtToFine(DeciPtField(FFile.TrueAbstNach(FPara.AbstNach, FParagraphPos)));
}

void TClassicLine::WriteBack(int32_t height, int32_t descent)
{
    // The drop capital's depth below this line's baseline is still to be
    // covered by the following lines.
    if (FR->DropCommand)
        FTS.DropCap = QPoint(FR->DropCapX, std::max(FTS.DropCap.y(), FR->DropCommandY));
    else if (FR->HasDrop)
        FTS.DropCap = QPoint(FR->DropCapX, FR->DropCapY - descent);
    else if (FTS.DropCap.y() > 0)
        FTS.DropCap.setY(FTS.DropCap.y() - height);
    const int32_t kapitelIn = FTS.Kapitel2;
    FTS.ActPos = FR->Pos;
    FTS.Flg = FR->Flg;
    FTS.PosLastSchr = FR->PosLastSchr;
    FTS.PosBerSchr = FR->PosBerSchr;
    FTS.Kapitel2 = FR->Kapitel2;
    FTS.Kapitel1 = kapitelIn < 0 ? FR->Kapitel2 : kapitelIn;
    FTS.nKZeile = FR->nKZeile;
    if (FR->ChapterRead)
        FTS.Chapter = FR->Chapter;
    FTS.Absatz = FR->NextAbsatz;
    FTS.Abschnitt = FR->Abschnitt;
}
