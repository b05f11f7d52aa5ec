#include "layout/TClassicLine.h"

#include "core/CaseMapping.h"
#include "core/Cp1252Text.h"
#include "core/TCaretZeile.h"
#include "core/TTextStatus.h"
#include "core/UnicodeText.h"
#include "core/Units.h"
#include "core/Utf8.h"
#include "document/text/PartMarkup.h"
#include "document/text/TDCFile.h"
#include "document/text/TMarkupWalker.h"
#include "layout/TDesignSchrift.h"
#include "layout/TLayoutPreferences.h"
#include "layout/TLinePositions.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unicode/uchar.h>

namespace {

using FormatAlgebra::NotSetInt;

int32_t SetOr0(int32_t v)
{
    return v == NotSetInt ? 0 : v;
}

// Geometry of a damaged format is held within ten metres (in tenths of a
// millimetre), so that sums of a few values stay inside 32 bits in fine units.
constexpr int32_t MaxTmm = 100000;

int32_t TmmField(int32_t v)
{
    return std::clamp(SetOr0(v), -MaxTmm, MaxTmm);
}

int32_t FineOfTmm(int32_t v)
{
    return TmmToFine(TmmField(v));
}

// Line spacing and paragraph spacing likewise, within 800 points (the
// conversion to fine units keeps 32 bits up to about 845 points).
int32_t DeciPtField(int32_t v)
{
    return std::clamp(SetOr0(v), -8000, 8000);
}

int32_t ClampToInt(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, -1000000000, 1000000000));
}

int32_t RoundHalfEven(double v)
{
    return ClampToInt(int64_t(std::nearbyint(std::clamp(v, -2e9, 2e9))));
}

bool IsNonSpacingMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// A paragraph format is read from at most this many bytes of its tag.
constexpr int32_t MaxParagraphFormat = 1021;

// The longest UTF-8 form a lead byte can announce (the 5- and 6-byte forms
// are collected too, so that they are rejected whole).
constexpr int32_t MaxSequence = 6;

// The plain capital of a Greek capital with breathing or accent.
char32_t PlainGreekCapital(char32_t c)
{
    struct { char32_t First; char32_t Plain; } const ranges[] = {
        {0x1F08, 0x391}, {0x1F18, 0x395}, {0x1F28, 0x397}, {0x1F38, 0x399},
        {0x1F48, 0x39F}, {0x1F58, 0x3A5}, {0x1F68, 0x3A9},
    };
    for (const auto& r : ranges)
        if (c >= r.First && c <= r.First + 7)
            return r.Plain;
    return c == 0x1FEC ? 0x3A1 : 0;
}

bool IsDiacritic(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_DIACRITIC);
}

}  // namespace

TClassicLine::TClassicLine(TDeviceContext& dc, TDCFile& f, TDateiFormatBasic& format,
                           const TAbsatz& defAbsatz, TTextStatus& ts, int32_t width, int32_t modus,
                           int32_t xOffset, uint32_t flags)
    : FDC(dc), FFile(f), FFormat(format), FTS(ts),
      FFonts(TAppContext::Current().Global<TFontStore>()),
      FPrefs(TAppContext::Current().Global<TLayoutPreferences>()), FDefAbsatz(defAbsatz), FAbsatz(defAbsatz),
      FPara(FAbsatz.A[0]), FWidth(width), FModus(modus), FXOffset(xOffset), FFlags(flags),
      FPosLast(f.PosLast()), FR(std::make_unique<TLocalStatus>()),
      FSaved(std::make_unique<TLocalStatus>())
{
}

TClassicLine::~TClassicLine() = default;

void TClassicLine::Run(TCaretZeile* caret, TLineResult& result, TLaidOutLine* laid)
{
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

// The paragraph's own tag "{P\" + format + "\P}" stands right before the
// CR LF that ends it (before a section tag when there is one); its format
// is the content, not the parameters.
void TClassicLine::ReadParagraphFormat(int32_t pos)
{
    FAbsatz = FDefAbsatz;
    const int32_t tag = ParagraphTag(pos);
    if (tag >= 0) {
        const int32_t end = ParamsEnd(FFile, tag + 3);
        if (end > tag + 3)
            FAbsatz.FromString(FFile.GetAnsiString(tag + 3, std::min(end, tag + 3 + MaxParagraphFormat) - 1), true,
                               &FFormat, nullptr);
    }
    FParaSchrift = FPara.Schrift;
    FParaSchrift.NoUndefined(DefaultSchrift);
}

// The "{" of the paragraph tag of the paragraph holding pos; -1 when none.
int32_t TClassicLine::ParagraphTag(int32_t pos)
{
    int32_t tail = FFile.Search(std::max(pos, 0), "\r\n");
    if (tail < 3)
        return -1;
    if (FFile.GetAnsiString(tail - 3, tail - 1) == "\\S}") {
        tail = FFile.SearchBack(tail - 3, "{S");
        if (tail < 3)
            return -1;
    }
    if (FFile.GetAnsiString(tail - 3, tail - 1) != "\\P}")
        return -1;
    const int32_t tag = FFile.SearchBack(tail - 3, "{P\\");
    return tag > FFile.SearchBack(pos - 1, "\r\n") ? tag : -1;
}

// A line that starts inside margin text outside the edit view goes on
// after that text: the margin printer sets it in its own column.
void TClassicLine::SkipMarginAtStart()
{
    if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0)
        return;
    while (FR->Flg.IsBereichText()) {
        const uint8_t kind = FR->Flg.Bereich();
        const int32_t end = FFile.Search(FR->Pos, kind == TTextFlags::KindInnerMargin ? "\\I}" : "\\O}");
        FR->Pos = end >= 0 ? end + 3 : PartEnd() + 1;
        FR->Flg.SubtractEnd(kind);
    }
}

void TClassicLine::StartLine()
{
    TLocalStatus keep = std::move(*FR);
    *FR = TLocalStatus();
    FR->Pos = keep.Pos;
    FR->Pending = keep.Pending;
    FR->Flg = keep.Flg;
    FR->Kapitel2 = keep.Kapitel2;
    FR->nKZeile = keep.nKZeile;
    FR->Chapter = keep.Chapter;
    FR->PosLastSchr = keep.PosLastSchr;
    FR->PosBerSchr = keep.PosBerSchr;
    FR->CommandHidden = keep.CommandHidden;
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
    TSchrift base = FParaSchrift;
    if (margin != 0) {
        base = FAbsatz.A[margin == TTextFlags::KindInnerMargin ? 1 : 2].Schrift;
        base.NoUndefined(FParaSchrift);
    }
    FSchrift = base;
    QByteArray params;
    if (posSchr > 0 && GetParams(FFile, posSchr, 'F', params)) {
        FSchrift.FromString(params, &FFormat, nullptr, false);
        FSchrift.NoUndefined(base);
    }
    auto& slot = FFontCache[{posSchr, FR->FontProz, margin}];
    if (!slot) {
        TSchrift sized = FSchrift;
        if (FR->FontProz != 100)
            sized.Size = int32_t(int64_t(std::clamp(sized.Size, 1, 100000)) * FR->FontProz / 100);
        slot = std::make_unique<TDesignSchrift>(FFonts, sized);
    }
    FFont = slot.get();
}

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
    } else if (!rtl && FR->nRTL >= 0) {
        CloseRightToLeft();
    }
}

void TClassicLine::CloseRightToLeft()
{
    FR->Txt[size_t(FR->nRTL)].P = FR->PBreite;
    FR->nRTL = -1;
    AddElement(ElementCode::RightToLeft, 0, 0).P = -2;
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

void TClassicLine::ProcessEscape()
{
    const int32_t p = FR->Pos;
    const uint8_t x = Byte(p + 1);
    const int32_t after = p + 2;
    auto character = [&](char32_t c) {
        FR->Pos = after;
        ProcessVisible(c, p + 1);
    };
    switch (x) {
    case '/': character('\\'); return;
    case '"': character('^'); return;
    case '[': character(FSchrift.SchriftIsRTL() ? '}' : '{'); return;
    case ']': character(FSchrift.SchriftIsRTL() ? '{' : '}'); return;
    case '.': {
        if (ShowsControls()) {
            AddControl(ElementCode::FixedSpace, u'.', p + 1);
        } else {
            PutChar(' ', p + 1);
            FR->Txt[size_t(FR->nTxt)].Ch = ElementCode::FixedSpace;
        }
        ++FR->nChars;
        FR->FirstChar = false;
        FR->Pos = after;
        return;
    }
    case '_': {
        const bool first = FR->FirstChar;
        if (ShowsControls())
            AddControl(' ', u'_', p + 1);
        else
            PutChar(' ', p + 1);
        if (!first)
            ++FR->nSpaces;
        FR->FirstChar = false;
        FR->Pos = after;
        return;
    }
    case '@':
        if (FR->FirstChar) {
            AddElement(ElementCode::Nothing, p + 1, 0);
        } else {
            AddElement(ElementCode::ExpandingSpace, p + 1, 0);
            ++FR->nExtSpaces;
            if ((FFlags & PrintFlags::ShowControls) != 0)
                AddElement(ElementCode::ExpandingSpace, p + 1, 0);
        }
        FR->Pos = after;
        return;
    case '!':
        AddControl(ElementCode::Hidden, u'|', p + 1);
        FR->HasUmbruchChar = false;
        FR->Pos = after;
        SetBreak(after, 1);
        return;
    case '+':
        character('-');
        SetBreak(after, 1);
        return;
    case '-': {
        if (Byte(after) == 0xC2 && Byte(after + 1) == 0x85) {
            character('-');  // before a line break the hyphen is always shown
            return;
        }
        const int32_t w = Font().Advance('-') + Font().Wide;
        if (FR->UBreite - w >= 1) {
            FR->UmbruchChar = TPrintChar{FR->PBreite, p + 1, u'-', w};
            FR->HasUmbruchChar = true;
            SetBreak(after, 1);
            FR->HasUmbruchChar = false;
        }
        AddControl(ElementCode::Hidden, u'\u00AC', p + 1);
        FR->Pos = after;
        return;
    }
    case '#':
        AddControl(ElementCode::Mark, u'#', p + 1);
        FR->Pos = after;
        return;
    case '*':
        if (Byte(after) == '.') {
            AddElement(ElementCode::Nothing, p + 1, 0);
            FR->Pos = after;
        } else {
            character('.');
        }
        return;
    default:
        character('?');
    }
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
        UpdateLineMetrics();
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
    // Collect the lead byte with the continuation bytes that follow it,
    // never beyond the part's text; the decoder sees no more than these.
    char bytes[MaxSequence];
    int32_t n = 0;
    bytes[n++] = char(lead);
    while (n < MaxSequence && p + n < FPosLast && (Byte(p + n) & 0xC0) == 0x80)
        bytes[n] = char(Byte(p + n)), ++n;
    const TUtf8Char d = DecodeUtf8Char(bytes, bytes + n);
    const int32_t length = std::max<int32_t>(d.Length, 1);
    FR->Pos = p + length;
    ProcessSpecial(d.Cp, p + length - 1);
}

void TClassicLine::ProcessSpecial(char32_t c, int32_t last)
{
    const bool first = FR->FirstChar;
    const auto em = [&] { return Font().GetEMWidth(); };
    const auto fixed = [&](int32_t w) {
        PutChar(c, last, w);
        FR->Txt[size_t(FR->nTxt)].Ch = ElementCode::FixedSpace;
    };
    if (c == 0x85) {
        FR->Pos = last - 1;  // back to the character's first byte
        ProcessParagraphEnd(2, false);
        return;
    }
    if (c >= 0x82 && c <= 0x9F) {
        ProcessDecoded(Cp1252ToUnicode(char16_t(c)), last);
        return;
    }
    switch (c) {
    case 0x2002: fixed(Font().GetABC(0x2013).B); return;
    case 0x2003: fixed(em()); return;
    case 0x2004: fixed(em() / 3); return;
    case 0x2005: fixed(em() / 4); return;
    case 0x2006: fixed(em() / 6); return;
    case 0x2007: fixed(Font().Advance('2')); return;
    case 0x2008: fixed(Font().Advance('.')); return;
    case 0x2009: fixed(em() / 5); return;
    case 0x200A: fixed(em() / 12); return;
    case 0x200B:
    case 0x2060:
        PutChar(c, last, 0);
        if (!first)
            ++FR->nSpaces;
        if (c == 0x200B)
            SetBreak(last + 1, 1);
        return;
    case 0x2010:
        ProcessVisible('-', last);
        SetBreak(last + 1, 1);
        return;
    case 0x2011:
        ProcessVisible('-', last);
        return;
    case 0x3000:
        PutChar(c, last);
        if (!first)
            ++FR->nSpaces;
        SetBreak(last + 1, 1);
        return;
    default:
        ProcessDecoded(c, last);
    }
}

// A character of the text (not of an escape or of inserted text): the
// hyphenation try before it, and in a right-to-left font its mirror.
void TClassicLine::ProcessDecoded(char32_t c, int32_t last)
{
    if (FR->Pending.isEmpty())
        TryAutoHyphenation(last);
    if (FSchrift.SchriftIsRTL())
        c = QChar::mirroredChar(c);
    ProcessVisible(c, last);
}

void TClassicLine::ProcessVisible(char32_t c, int32_t last)
{
    if (MakeDropCapital(c, last))
        return;
    if (FSchrift.GetFontStyle(TSchrift::fsNoDiacritics) == 1 && c > ' ')
        c = IsNonSpacingMark(c) || IsDiacritic(c) ? U'\u200D' : char32_t(BaseChar(c));
    c = ApplyCapitals(c);
    if (FR->NeueSchriftHoehe && c != ' ')
        UpdateLineMetrics();
    PutChar(c, last);
    // Without a real break opportunity the line may still break after any
    // character that fits; a later real opportunity replaces this one.
    if (FR->NoUmbruch && FR->UBreite >= 0 && FR->Pending.isEmpty())
        SetBreak(FR->Pos, 0);
}

// The paragraph's first character outside the edit view becomes its drop
// capital, scaled so that it reaches from the first line's ascent down to
// the baseline of its last line.
bool TClassicLine::MakeDropCapital(char32_t c, int32_t last)
{
    const int32_t lines = std::clamp(SetOr0(FPara.DropCap.Lines), 0, 100);
    if (lines <= 0 || FModus == Ansicht::Edit || !FStartsParagraph || !FR->FirstChar || FR->HasDrop ||
        FR->Flg.IsBereichText() || c <= ' ' || (FFlags & PrintFlags::MarginColumn) != 0)
        return false;
    TSchrift s = FPara.DropCap.ToSchrift();
    s.NoUndefined(FSchrift);
    if (FPara.DropCap.Wide == NotSetInt)
        s.Wide = FSchrift.Wide;
    if (s.GetFontStyle(TSchrift::fsNoDiacritics) == 1)
        c = BaseChar(c);
    const TDesignSchrift drop(FFonts, s);
    const TGlyphBox box = drop.GetGlyphMetrics(c);
    const int64_t h = int64_t(box.YMax) - box.YMin;
    if (h <= 0)
        return false;  // nothing to scale: the character stays in the line
    const int64_t zeile = DeciPtToFine(std::abs(DeciPtField(FPara.Zeile)));
    const int32_t dropH = ClampToInt(zeile * (lines - 1) + drop.Ascent - drop.IntLeading);
    const double scale = double(dropH) / double(h);
    AddElement(ElementCode::DropCapital, last, 0).P = 0;
    const int32_t x = RoundHalfEven((double(box.Advance) - box.XMin) * scale) + drop.Wide;
    FR->Txt[size_t(FR->nTxt)].W = x;
    FR->DropCapX = x;
    FR->DropCapY = ClampToInt(int64_t(dropH) - zeile);
    TDropCapGlyph& glyph = FR->DropCapGlyph;
    glyph.C = c;
    glyph.Proz = RoundHalfEven(100 * scale);
    glyph.OffsY = ClampToInt(int64_t(dropH) + drop.IntLeading - drop.Ascent -
                             RoundHalfEven((double(h) - box.YMax) * scale));
    glyph.OffsX = -RoundHalfEven(box.XMin * scale);
    if (FParaSchrift.SchriftIsRTL())
        glyph.OffsX -= RoundHalfEven((double(box.XMax) - box.XMin) * scale);
    FR->PBreite += x;
    FR->UBreite -= x;
    FR->DropCapX += FineOfTmm(FPara.Einzug);
    FR->HasDrop = true;
    FR->FirstChar = false;
    FR->KernPrev = 0;
    SelectFont(FR->PosLastSchr);
    return true;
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
        const int32_t proz = upper != c ? Font().CapsProz : 100;
        if (proz != FR->FontProz) {
            AddElement(ElementCode::FontChange, -2, 0).P = proz;
            FR->FontProz = proz;
            LoadFont();
            FR->NeueSchriftHoehe = true;
        }
    }
    return upper;
}

void TClassicLine::ProcessAreaOpening(uint8_t letter)
{
    const int32_t p = FR->Pos;
    switch (letter) {
    case 'F':
        SkipToParamsEnd();
        SelectFont(p + 1);
        return;
    case 'P':
        SkipPast("\\P}", false);
        return;
    case 'S':
        FR->Abschnitt = true;
        SkipPast("\\S}", false);
        return;
    case 'C':
        ProcessChapter();
        return;
    case 'I':
    case 'O':
        ProcessMarginOpening(letter);
        return;
    case 'Q':
        ProcessCommand();
        return;
    case ' ':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindFootnote);
        return;
    case 'V':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindSiglum);
        return;
    case 'W':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindEntry);
        return;
    case 'R':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindReference);
        return;
    case 'T':
        if (IsGraphicField(p)) {
            ProcessObject(letter);
            return;
        }
        SkipToParamsEnd();
        PushArea(TTextFlags::KindReference);
        return;
    case 'E':
        SkipToParamsEnd();
        PushArea(TTextFlags::KindField);
        return;
    case 'N':
        InsertHeaderReference(p);
        return;
    case 'L':
        ProcessObject(letter);
        return;
    default:
        FR->Pos = p + (Byte(p + 2) == '\\' ? 2 : 3);
    }
}

void TClassicLine::ProcessChapter()
{
    const int32_t p = FR->Pos;
    FR->Kapitel2 = p;
    QByteArray params;
    if (GetParams(FFile, p + 1, 'C', params)) {
        FR->Chapter = TChapter();
        FR->Chapter.FromString(params);
        FR->ChapterRead = true;
        if (FR->nKZeile >= 0)
            FR->nKZeile = FR->Chapter.LineNumber == NotSetInt ? 1 : FR->Chapter.LineNumber;
    }
    SkipToParamsEnd();
    PushArea(TTextFlags::KindChapter);
}

// Margin text: its own column with flag 8, inline in the edit view, and in
// the other views taken out of the line (its first place noted for the
// margin printer).
void TClassicLine::ProcessMarginOpening(uint8_t letter)
{
    const int32_t p = FR->Pos;
    const uint8_t kind = letter == 'I' ? TTextFlags::KindInnerMargin : TTextFlags::KindOuterMargin;
    if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0) {
        SkipToParamsEnd();
        PushArea(kind);
        SelectFont(-1);
        return;
    }
    if ((FFlags & PrintFlags::Position) != 0) {
        int32_t& first = letter == 'I' ? FR->FirstInner : FR->FirstOuter;
        if (first < 0)
            first = p;
    }
    SkipPast(letter == 'I' ? "\\I}" : "\\O}", true);
}

void TClassicLine::ProcessMarginClosing(uint8_t kind)
{
    if ((FFlags & PrintFlags::MarginColumn) != 0) {
        PopArea(kind);
        SelectFont(FR->Flg.IsBereichText() ? FR->PosBerSchr : FR->PosLastSchr);
        return;
    }
    SetBreak(FR->Pos, 1);
    PopArea(kind);
    SelectFont(FR->Flg.IsBereichText() ? FR->PosBerSchr : FR->PosLastSchr);
    SetBreak(FR->Pos, 1);
}

// Embedded objects and graphic fields stand as one item of their own width.
void TClassicLine::ProcessObject(uint8_t letter)
{
    const int32_t p = FR->Pos;
    const char* closing = letter == 'L' ? "\\L}" : "\\T}";
    if (FModus != Ansicht::Edit && SkipsHidden()) {
        SkipPast(closing, false);
        return;
    }
    const int32_t paramsEnd = ParamsEnd(FFile, p + 2);
    const int32_t inside = paramsEnd >= 0 ? paramsEnd + 1 : p + 1;
    AddElement(ElementCode::Hidden, p, 0);
    const bool shown = FModus == Ansicht::Edit || FR->Flg.IsNormalText();
    const int32_t w = ObjectWidth(p);
    AddElement(letter == 'L' ? ElementCode::Object : ElementCode::Field, shown ? inside : 0, w);
    SkipPast(closing, false);
    FR->PBreite += w;
    FR->UBreite -= w;
    FR->FirstChar = false;
    FR->KernPrev = 0;
    if (FR->NoUmbruch && FR->UBreite >= 0)
        SetBreak(FR->Pos, 0);
}

void TClassicLine::ProcessAreaClosing(uint8_t letter)
{
    const int32_t after = FR->Pos + 3;
    FR->Pos = after;
    switch (letter) {
    case 'F':
        SelectFont(-1);
        return;
    case 'C': PopArea(TTextFlags::KindChapter); return;
    case 'E': PopArea(TTextFlags::KindField); return;
    case ' ': PopArea(TTextFlags::KindFootnote); return;
    case 'R':
    case 'T': PopArea(TTextFlags::KindReference); return;
    case 'V': PopArea(TTextFlags::KindSiglum); return;
    case 'W': PopArea(TTextFlags::KindEntry); return;
    case 'I': ProcessMarginClosing(TTextFlags::KindInnerMargin); return;
    case 'O': ProcessMarginClosing(TTextFlags::KindOuterMargin); return;
    case 'Q':
        FR->CommandHidden = false;
        PopArea(TTextFlags::KindCommand);
        return;
    case 'N':
        if (!Ansicht::IsDeviceOutput(FModus))
            PopArea(TTextFlags::KindReference);
        return;
    default:
        return;
    }
}

// Outside the edit view a command's text is hidden and "cl" and "drop"
// commands take effect; in the edit view it is shown in brackets when its
// class is switched on, else one invisible item stands for it.
void TClassicLine::ProcessCommand()
{
    const int32_t p = FR->Pos;
    TMarkupWalker walker(FFile);
    TCommandStr command;
    const bool read = walker.GetCommand(p + 1, command);
    SkipToParamsEnd();
    PushArea(TTextFlags::KindCommand);
    if (FModus == Ansicht::Edit) {
        if (IsCommandShown(FFile, p + 1)) {
            FR->Pending.prepend('[');
            return;
        }
        const char16_t letter = read ? char16_t(uchar(command.Command.front())) : u'?';
        AddControl(ElementCode::Hidden, letter, p);
        FR->CommandHidden = true;
        return;
    }
    FR->CommandHidden = true;
    if (!read)
        return;
    if (command.Command == "drop") {
        FR->DropCommand = true;
        FR->DropCommandY = std::max(FR->DropCommandY, FR->MaxUnten);
        FR->MaxUnten = 0;
        AddElement(ElementCode::DropCapital, p, 0).P = 1;
        FR->HasDrop = true;
        return;
    }
    if (command.Command.startsWith("cl"))
        ApplyChapterLineCommand(command.Command.mid(2));
}

// "+n" adds, "-n" subtracts, "n" sets; anything else is ignored. The
// counter wraps as a 32-bit value.
void TClassicLine::ApplyChapterLineCommand(const QByteArray& arg)
{
    const char sign = arg.startsWith('+') || arg.startsWith('-') ? arg.front() : 0;
    const QByteArray digits = sign != 0 ? arg.mid(1) : arg;
    if (digits.isEmpty())
        return;
    uint32_t n = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9')
            return;
        n = n * 10u + uint32_t(d - '0');
    }
    const uint32_t counter = uint32_t(FR->nKZeile);
    FR->nKZeile = int32_t(sign == '+' ? counter + n : sign == '-' ? counter - n : n);
}

// Skips the parameters of the area opening at the current position; a
// missing separator leaves the position one byte on.
void TClassicLine::SkipToParamsEnd()
{
    const int32_t end = ParamsEnd(FFile, FR->Pos + 2);
    FR->Pos = end >= 0 ? end + 1 : FR->Pos + 1;
}

void TClassicLine::SkipPast(const char* closing, bool toPartEndWhenMissing)
{
    const int32_t end = FFile.Search(FR->Pos, closing);
    if (end >= 0)
        FR->Pos = end + 3;
    else
        FR->Pos = toPartEndWhenMissing ? PartEnd() + 1 : FR->Pos + 1;
}

void TClassicLine::PushArea(uint8_t kind)
{
    FR->Flg.AddEnd(kind);
    AddElement(ElementCode::Areas, int32_t(FR->Flg.FF), 0);
}

void TClassicLine::PopArea(uint8_t kind)
{
    FR->Flg.SubtractEnd(kind);
    AddElement(ElementCode::Areas, int32_t(FR->Flg.FF), 0);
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
    if (IsNonSpacingMark(c) && fixedWidth < 0) {
        PutCombining(c, pos);
        return;
    }
    const TAbcWidths abc = fixedWidth >= 0 ? TAbcWidths{0, fixedWidth, 0} : Font().GetABC(c);
    const int32_t wide = c > 31 ? Font().Wide : 0;
    if (c > ' ')
        ++FR->nChars;
    if (FR->FirstChar) {
        FR->abcA = std::max(abc.A, 0);
        if (const int32_t hang = HangingWidth(c); hang > 0) {
            FR->PBreite -= hang;
            FR->UBreite += hang;
        }
    }
    if (position && c > ' ' && FR->KernPrev != 0)
        FR->PBreite += inRun ? Font().GetKernAmount(c, FR->KernPrev) : Font().GetKernAmount(FR->KernPrev, c);
    if (position && abc.B < -abc.A)
        AddElement(ElementCode::CombiningMarker, 0, 0);
    const int32_t advance = abc.Advance() + wide;
    if (c > 0xFFFF) {
        char16_t hi, lo;
        Ucs4ToSurrogates(uint32_t(c), hi, lo);
        AddElement(hi, pos, advance);
        AddElement(lo, pos, 0);
    } else {
        AddElement(uint16_t(c), pos, advance);
    }
    FR->UBreite -= advance;
    FR->PBreite += advance;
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

void TClassicLine::UpdateLineMetrics()
{
    const TDesignSchrift& font = Font();
    const int32_t ascent = font.Ascent - font.Shift;
    FR->MaxOben = std::max(FR->MaxOben, ascent - font.IntLeading);
    FR->MaxUnten = std::max(FR->MaxUnten, font.Descent + font.ExtLeading + font.Shift);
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

// Tabs ---------------------------------------------------------------------------

void TClassicLine::ProcessTab()
{
    const int32_t p = FR->Pos;
    FR->Pos = p + 1;
    if (FSchrift.SchriftIsRTL()) {
        SetBreak(FR->Pos, 1);
        return;
    }
    const bool glyph = FModus == Ansicht::Edit && (FFlags & PrintFlags::ShowControls) != 0;
    if (glyph)
        AddElement(ElementCode::ControlColour, 1, 0);
    AddElement(FModus != Ansicht::Edit ? ElementCode::Hidden : glyph ? u'\u203A' : u' ', p, 0);
    const int32_t glyphIndex = FR->nTxt;
    if (glyph)
        AddElement(ElementCode::ControlColour, 0, 0);
    FinishTab();
    FR->HasUmbruchChar = false;
    FR->nSpaces = FR->nChars = FR->nExtSpaces = 0;
    const int32_t x = FR->EffLinks + FR->PBreite;  // from the area's left edge
    TTabInForce stop = ChooseTabStop(x);
    stop.GlyphIndex = glyphIndex;
    if (FModus != Ansicht::Edit)
        FR->Tabs.push_back(TTabEntry{x, x, stop.Fill, stop.T, FR->PosLastSchr});
    if (stop.T == 'R') {
        if (stop.X > FR->EffRechts) {
            FR->EffRechts = stop.X;
            FR->UBreite = stop.X - x;
        }
    } else if (stop.T != 'C') {
        FR->PBreite = stop.X - FR->EffLinks;
        FR->UBreite = LineWidth() - FR->PBreite;
    }
    if (!FR->Tabs.empty() && FModus != Ansicht::Edit)
        FR->Tabs.back().R = stop.X;
    stop.X -= FR->EffLinks;
    FR->Tab = stop;
    AddElement(ElementCode::Tab, p, 0);
    ++FR->nTabs;
    FR->TabUPBreite = FR->PBreite;
    FR->lTabNTxt = FR->TabNTxt;
    FR->TabNTxt = FR->nTxt + 1;
    SetBreak(FR->Pos, 1);
}

// The first usable stop right of x (from the area's left edge); none: a
// left stop at the next multiple of the default distance.
TClassicLine::TTabInForce TClassicLine::ChooseTabStop(int32_t x) const
{
    for (const TTab& tab : FPara.Tabs) {
        if (tab.T == 0 || tab.T == 'V' || tab.T == 'X')
            continue;
        const int32_t stop = FineOfTmm(tab.X);
        if (stop > x && (stop < FR->EffRechts || tab.T == 'R' || tab.Fill == 1))
            return TTabInForce{stop, tab.T, tab.Fill, 0};
    }
    const int64_t d = TmmToFine(FPrefs.EffectiveTabStops());
    const int64_t next = (x >= 0 ? x / d + 1 : -((-int64_t(x)) / d) + 1) * d;
    return TTabInForce{ClampToInt(next), 'L', 0, 0};
}

// Centre and right stops move the text since the tab once it is known; a
// stop with fill 1 closes its gap by widening the text before it.
void TClassicLine::FinishTab()
{
    const TTabInForce tab = FR->Tab;
    if (tab.T == 0)
        return;
    FR->Tab = TTabInForce();
    const int32_t t = FR->TabUPBreite, x = FR->PBreite, w = x - t, s = tab.X;
    const int32_t middle = int32_t((int64_t(t) + x) / 2);
    int32_t shift = 0;
    if (tab.T == 'C' && middle < s) {
        if (int64_t(s) + w / 2 <= LineWidth()) {
            shift = s - middle;
            FR->PBreite = s + w / 2;
            FR->UBreite = LineWidth() - FR->PBreite;
        } else {
            shift = std::max(0, LineWidth() - x);
            FR->PBreite = LineWidth();
            FR->UBreite = 0;
        }
    } else if (tab.T == 'R' && s > x) {
        shift = s + FR->abcC - FR->PBreite;
        FR->PBreite = s;
        FR->UBreite = LineWidth() - s;
    }
    for (int32_t i = FR->TabNTxt; i <= FR->nTxt; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        if (e.Ch != ElementCode::Hidden && e.Ch != ElementCode::FontChange)
            e.X += shift;
    }
    if (FR->LastABCC1 >= FR->TabNTxt)
        FR->LastABCC += shift;
    if (FModus == Ansicht::Edit || FR->Tabs.empty())
        return;
    TTabEntry& entry = FR->Tabs.back();
    if (tab.T == 'C' || tab.T == 'R')
        entry.R = entry.L + shift;
    if (tab.Fill == 1 && (FFlags & PrintFlags::Position) != 0 && entry.R > entry.L)
        CloseTabGap(entry, tab.GlyphIndex);
}

void TClassicLine::CloseTabGap(TTabEntry& entry, int32_t glyphIndex)
{
    const int32_t gap = entry.R - entry.L;
    int32_t nExt = 0, nSp = 0, nCh = 0;
    for (int32_t i = FR->lTabNTxt; i <= glyphIndex; ++i) {
        const uint16_t ch = FR->Txt[size_t(i)].Ch;
        nExt += ch == ElementCode::ExpandingSpace;
        nSp += ch == ' ';
        nCh += ch > ' ' && !(ch >= 0xDC00 && ch <= 0xDFFF);
    }
    TJustification j;
    if (nExt > 0)
        j.PerExtSpace = gap / nExt;
    else if (nSp > 0)
        j.PerSpace = gap / nSp;
    else if (nCh >= 2)
        j.PerChar = gap / (nCh - 1);
    else
        return;
    int32_t off = 0;
    for (int32_t i = FR->lTabNTxt; i <= glyphIndex; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        if (e.Ch != ElementCode::FontChange)
            e.X += off;
        off += e.Ch == ElementCode::ExpandingSpace ? j.PerExtSpace : e.Ch == ' ' ? j.PerSpace
                                                                 : e.Ch > ' ' ? j.PerChar : 0;
    }
    entry.R = entry.L;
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
    WriteBack(height, descent);
    if (caret != nullptr)
        FillCaret(placed, *caret);
    if (laid != nullptr) {
        laid->Elements = placed.Elements;
        laid->Tabs = FR->Tabs;
        laid->X0 = x0;
        laid->FirstInnerMargin = FR->FirstInner;
        laid->FirstOuterMargin = FR->FirstOuter;
        laid->DropCap = FR->DropCapGlyph;
    }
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

// The paragraph's start x on the page (the edit view: 5 pixels and a
// hanging indent in), and the room the line leaves.
int32_t TClassicLine::StartX(int32_t& room) const
{
    if (FModus == Ansicht::Edit) {
        const int32_t px5 = PixelToFineX(FDC.Mapping(), 5) - PixelToFineX(FDC.Mapping(), 0);
        const int32_t einzug = FineOfTmm(FPara.Einzug);
        const int32_t x0 = px5 + (einzug < 0 ? -einzug : 0);
        room = FWidth - px5 - x0 - FR->PBreite;
        return x0;
    }
    room = FineOfTmm(FPara.Right) - FineOfTmm(FPara.Left) - FR->PBreite;
    const int32_t offset = std::abs(std::clamp(FXOffset, -MaxTmm, MaxTmm));
    if (FXOffset < 0)
        return TmmToFine(offset + TmmField(FPara.Left) - TmmField(FPara.VonRand) - TmmField(FPara.Breite));
    return TmmToFine(offset + TmmField(FPara.VonRand) + TmmField(FPara.Left));
}

// Inner and outer alignments follow the page side.
char TClassicLine::EffectiveAlignment() const
{
    const bool mirrored = FXOffset < 0;
    switch (FPara.Align) {
    case 'I': return mirrored ? 'R' : 'L';
    case 'O': return mirrored ? 'L' : 'R';
    case 'J': return mirrored ? 'S' : 'B';
    case 'P': return mirrored ? 'B' : 'S';
    default: return FPara.Align;
    }
}

// Moves x0 for right and centred lines, or spreads the room over the
// expanding spaces, else the spaces, else the character gaps of a justified
// line (not on a paragraph's last line unless "A", never on a tab line; an
// overfull line is not squeezed).
TJustification TClassicLine::Align(int32_t& x0, int32_t room) const
{
    char align = EffectiveAlignment();
    if (FStartsParagraph) {
        const int32_t einzug = FineOfTmm(FPara.Einzug);
        room -= einzug;
        if (align != 'R' && align != 'S')
            x0 += einzug;
    }
    TJustification j;
    const bool justify = align == 'A' || (!FR->NextAbsatz && (align == 'B' || align == 'D' || align == 'S'));
    if (justify) {
        if (FR->nTabs > 0 || room <= 0)
            return j;
        if (FR->nExtSpaces > 0)
            j.PerExtSpace = room / FR->nExtSpaces;
        else if (FR->nSpaces > 0)
            j.PerSpace = room / FR->nSpaces;
        else if (FR->nChars >= 2)
            j.PerChar = room / (FR->nChars - 1);
        return j;
    }
    if (align == 'D')
        align = 'C';
    else if (align == 'S')
        align = 'R';
    if (align == 'R')
        x0 += room;
    else if (align == 'C')
        x0 += room / 2;
    return j;
}

// The first character's overhang reaches into the margin; text after a
// tab keeps its stop.
void TClassicLine::KeepOverhangs(int32_t& x0)
{
    x0 -= FR->abcA;
    bool afterTab = false;
    for (int32_t i = 1; i <= FR->nTxt; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        afterTab = afterTab || e.Ch == ElementCode::Tab;
        if (afterTab)
            e.X += FR->abcA;
    }
}

// After a "drop" command the following lines start where the text after
// the command does, measured from the paragraph's margin.
void TClassicLine::PlaceDropCommand(const TLinePositions& placed, int32_t xMargin)
{
    const std::vector<TPrintChar>& els = placed.Elements;
    for (size_t i = 0; i < els.size(); ++i) {
        if (els[i].Ch != ElementCode::DropCapital || els[i].P != 1)
            continue;
        for (size_t k = i + 1; k < els.size(); ++k)
            if (els[k].Ch > ' ') {
                FR->DropCapX = els[k].X - xMargin;
                break;
            }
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
    const int32_t space = DeciPtToFine(DeciPtField(FPara.AbstVor));
    return FModus == Ansicht::Edit && space < 0 ? 0 : space;
}

int32_t TClassicLine::SpaceAfter() const
{
    if (!FR->NextAbsatz || Ansicht::IsDeviceOutput(FModus))
        return 0;
    return DeciPtToFine(DeciPtField(FPara.AbstNach));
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

// Seams ----------------------------------------------------------------------------

// Automatic hyphenation needs the hyphenation service, which is not built:
// no hyphenation break is offered.
void TClassicLine::TryAutoHyphenation(int32_t) {}

// Header reference values need the running-header state, which is not
// built: the field shows nothing; its area is passed whole.
void TClassicLine::InsertHeaderReference(int32_t)
{
    SkipPast("\\N}", false);
}

// Embedded objects and graphic fields are not built: an object takes no
// width.
int32_t TClassicLine::ObjectWidth(int32_t) const
{
    return 0;
}

// Text fields are not built: no field is graphic, every field is entered.
bool TClassicLine::IsGraphicField(int32_t) const
{
    return false;
}
