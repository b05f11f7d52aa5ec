#include "layout/TClassicLine.h"

#include "core/Cp1252Text.h"
#include "core/TCaretZeile.h"
#include "core/TTextStatus.h"
#include "core/Units.h"
#include "core/Utf8.h"
#include "document/text/PartMarkup.h"
#include "document/text/TDCFile.h"
#include "document/text/TMarkupWalker.h"
#include "layout/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>

namespace {

using FormatAlgebra::NotSetInt;

int32_t SetOr0(int32_t v)
{
    return v == NotSetInt ? 0 : v;
}

bool IsNonSpacingMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// The longest UTF-8 form a lead byte can announce (the 5- and 6-byte forms
// are collected too, so that they are rejected whole).
constexpr int32_t MaxSequence = 6;

}  // namespace

TClassicLine::TClassicLine(TDeviceContext& dc, TDCFile& f, TDateiFormatBasic& format,
                           const TAbsatz& defAbsatz, TTextStatus& ts, int32_t width, int32_t modus,
                           uint32_t flags)
    : FDC(dc), FFile(f), FFormat(format), FTS(ts),
      FFonts(TAppContext::Current().Global<TFontStore>()), FAbsatz(defAbsatz), FPara(FAbsatz.A[0]),
      FWidth(width), FModus(modus), FFlags(flags), FPosLast(f.PosLast()),
      FR(std::make_unique<TLocalStatus>()), FSaved(std::make_unique<TLocalStatus>())
{
}

TClassicLine::~TClassicLine() = default;

void TClassicLine::Run(TCaretZeile* caret, TLineResult& result)
{
    FStartPos = FTS.ActPos;
    FStartsParagraph = FTS.Absatz;
    ReadParagraphFormat();
    FR->Pos = FTS.ActPos;
    FR->Flg = FTS.Flg;
    FR->Kapitel2 = FTS.Kapitel2;
    FR->nKZeile = FTS.nKZeile;
    StartLine();
    while (FR->Pos <= PartEnd()) {
        ProcessByte();
        if (FR->nTxt >= FullAt)
            FR->UBreite = -1;
        if (FR->UBreite < 0 && !(Byte(FR->Pos) == '^' && Byte(FR->Pos + 1) == '#'))
            break;
        if ((FFlags & PrintFlags::ReportHyphenation) != 0 && FPara.ManualHyphenation())
            ReportHyphenationCandidate();
    }
    EndLine(caret, result);
}

// The paragraph's own tag stands right before the CR LF that ends it.
void TClassicLine::ReadParagraphFormat()
{
    const int32_t end = FFile.Search(FTS.ActPos, "\r\n");
    if (end >= 3 && FFile.GetAnsiString(end - 3, end - 1) == "\\P}") {
        const int32_t tag = FFile.SearchBack(end - 3, "{P");
        if (tag > FFile.SearchBack(FTS.ActPos - 1, "\r\n"))
            FAbsatz.FromString(GetParams(FFile, tag + 1), false, &FFormat, nullptr);
    }
    FParaSchrift = FPara.Schrift;
    FParaSchrift.NoUndefined(DefaultSchrift);
}

void TClassicLine::StartLine()
{
    const int32_t pos = FR->Pos;
    const TTextFlags flg = FR->Flg;
    const int32_t kapitel2 = FR->Kapitel2, nKZeile = FR->nKZeile;
    *FR = TLocalStatus();
    FR->Pos = pos;
    FR->Flg = flg;
    FR->Kapitel2 = kapitel2;
    FR->nKZeile = nKZeile;
    const int32_t einzug = TmmToFine(SetOr0(FPara.Einzug));
    if (FModus == Ansicht::Edit)
        FR->UBreite = FWidth - (einzug < 0 ? -einzug : 0);
    else
        FR->UBreite = TmmToFine(SetOr0(FPara.Right) - SetOr0(FPara.Left));
    if (FStartsParagraph)
        FR->UBreite -= einzug;
    if (FTS.DropCap.y() > 0) {
        FR->PBreite += FTS.DropCap.x();
        FR->UBreite -= FTS.DropCap.x();
    }
    AddElement(ElementCode::Areas, int32_t(flg.FF), 0);
    SelectFont(FTS.PosLastSchr);
    FR->lBreakUBreiteNonHyph = FR->UBreite;
    *FSaved = *FR;
}

// posSchr is the position of the letter of a "{F" tag, or -1 (any value
// below 1) for the paragraph's font.
void TClassicLine::SelectFont(int32_t posSchr)
{
    if (posSchr < 1)
        posSchr = -1;
    FSchrift = FParaSchrift;
    QByteArray params;
    if (posSchr > 0 && GetParams(FFile, posSchr, 'F', params)) {
        FSchrift.FromString(params, &FFormat, nullptr, false);
        FSchrift.NoUndefined(FParaSchrift);
    }
    auto& slot = FFontCache[posSchr];
    if (!slot)
        slot = std::make_unique<TDesignSchrift>(FFonts, FSchrift);
    FFont = slot.get();
    if (FR->nTxt > 0 && FR->Txt[size_t(FR->nTxt)].Ch == ElementCode::FontChange)
        FR->Txt[size_t(FR->nTxt)].F = posSchr;  // consecutive changes share one element
    else
        AddElement(ElementCode::FontChange, posSchr, 0);
    FR->PosLastSchr = posSchr;
    FR->NeueSchriftHoehe = true;
}

uint8_t TClassicLine::Byte(int32_t p)
{
    return p >= 0 && p < FPosLast ? FFile.GetChar(p) : 0;
}

// Reading ----------------------------------------------------------------------

void TClassicLine::ProcessByte()
{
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
        AddElement(ElementCode::Nothing, p, 0);
        FR->Pos = p + 1;
        break;
    case '\t':
        // Tab stops are not laid out yet: a TAB is a break opportunity.
        AddElement(ElementCode::Hidden, p, 0);
        FR->Pos = p + 1;
        SetBreak(FR->Pos, 1);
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
        ProcessVisible(c, p + 1);
        FR->Pos = after;
    };
    switch (x) {
    case '/': character('\\'); return;
    case '"': character('^'); return;
    case '[': character(FSchrift.SchriftIsRTL() ? '}' : '{'); return;
    case ']': character(FSchrift.SchriftIsRTL() ? '{' : '}'); return;
    case '.': {
        PutChar(' ', p + 1);
        FR->Txt[size_t(FR->nTxt)].Ch = ElementCode::FixedSpace;
        ++FR->nChars;
        FR->Pos = after;
        return;
    }
    case '_': {
        const bool first = FR->FirstChar;
        PutChar(' ', p + 1);
        if (!first)
            ++FR->nSpaces;
        FR->Pos = after;
        return;
    }
    case '@':
        if (FR->FirstChar) {
            AddElement(ElementCode::Nothing, p + 1, 0);
        } else {
            AddElement(ElementCode::ExpandingSpace, p + 1, 0);
            ++FR->nExtSpaces;
        }
        FR->Pos = after;
        return;
    case '!':
        AddElement(ElementCode::Hidden, p + 1, 0);
        FR->HasUmbruchChar = false;
        FR->Pos = after;
        SetBreak(after, 1);
        return;
    case '+':
        character('-');
        SetBreak(after, 1);
        return;
    case '-': {
        const int32_t w = Font().Advance('-') + Font().Wide;
        if (FR->UBreite - w >= 1) {
            FR->UmbruchChar = TPrintChar{FR->PBreite, p + 1, u'-', w};
            FR->HasUmbruchChar = true;
            SetBreak(after, 1);
            FR->HasUmbruchChar = false;
        }
        AddElement(ElementCode::Hidden, p + 1, 0);
        FR->Pos = after;
        return;
    }
    case '#':
        AddElement(ElementCode::Mark, p + 1, 0);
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
        PutChar(paragraph ? U'\u00B6' : (length == 1 ? U'~' : U'\u00A6'), last);
        FR->Pos = p + length;
        return;
    }
    FR->NextAbsatz = paragraph;
    // An empty line still has the height of its font.
    if (FR->NeueSchriftHoehe && FR->MaxOben + FR->MaxUnten == 0)
        UpdateLineMetrics();
    if (FModus == Ansicht::HyphPreview || (FFlags & PrintFlags::ShowControls) != 0) {
        AddElement(ElementCode::LineEnd, last, 0);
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
        ProcessVisible(Cp1252ToUnicode(char16_t(c)), last);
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
        ProcessVisible(c, last);
    }
}

void TClassicLine::ProcessVisible(char32_t c, int32_t last)
{
    if (FR->NeueSchriftHoehe && c != ' ')
        UpdateLineMetrics();
    TryAutoHyphenation(last);
    PutChar(c, last);
    // Without a real break opportunity the line may still break after any
    // character that fits; a later real opportunity replaces this one.
    if (FR->NoUmbruch && FR->UBreite >= 0)
        SetBreak(FR->Pos, 0);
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
        FR->Kapitel2 = p;
        SkipToParamsEnd();
        PushArea(TTextFlags::KindChapter);
        return;
    case 'I':
    case 'O': {
        const uint8_t kind = letter == 'I' ? TTextFlags::KindInnerMargin : TTextFlags::KindOuterMargin;
        if (FModus == Ansicht::Edit || (FFlags & PrintFlags::MarginColumn) != 0) {
            SkipToParamsEnd();
            PushArea(kind);
            return;
        }
        if ((FFlags & PrintFlags::Position) != 0)
            RecordMarginArea(p);
        SkipPast(letter == 'I' ? "\\I}" : "\\O}", true);
        return;
    }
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
    case 'T':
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
        // Embedded objects are not laid out yet: the area stands as one
        // hidden item.
        AddElement(ElementCode::Hidden, p, 0);
        SkipPast("\\L}", false);
        return;
    default:
        FR->Pos = p + (Byte(p + 2) == '\\' ? 2 : 3);
    }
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
    case 'I': PopArea(TTextFlags::KindInnerMargin); return;
    case 'O': PopArea(TTextFlags::KindOuterMargin); return;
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

// Commands are hidden outside the edit view; "cl" commands set the chapter
// line counter. In the edit view a command stands as one invisible item.
void TClassicLine::ProcessCommand()
{
    const int32_t p = FR->Pos;
    TMarkupWalker walker(FFile);
    TCommandStr command;
    const bool read = walker.GetCommand(p, command);
    SkipToParamsEnd();
    PushArea(TTextFlags::KindCommand);
    if (FModus == Ansicht::Edit) {
        AddElement(ElementCode::Hidden, p, 0);
        FR->CommandHidden = true;
        return;
    }
    FR->CommandHidden = true;
    if (!read || !command.Command.startsWith("cl") || FR->nKZeile < 0)
        return;
    const QByteArray arg = command.Command.mid(2);
    bool ok = false;
    const int32_t n = (arg.startsWith('+') || arg.startsWith('-') ? arg.mid(1) : arg).toInt(&ok);
    if (!ok || arg.isEmpty() || !std::isdigit(uchar(arg.back())))
        return;
    if (arg.startsWith('+'))
        FR->nKZeile += n;
    else if (arg.startsWith('-'))
        FR->nKZeile -= n;
    else
        FR->nKZeile = n;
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
    return e;
}

void TClassicLine::PutChar(char32_t c, int32_t f, int32_t fixedWidth)
{
    const bool shown = FModus == Ansicht::Edit || FR->Flg.IsNormalText() ||
                       (FFlags & PrintFlags::MarginColumn) != 0;
    const int32_t pos = shown ? f : 0;
    if (IsNonSpacingMark(c)) {
        AddElement(uint16_t(c > 0xFFFF ? 0xFFFD : c), pos, 0);
        return;
    }
    const TAbcWidths abc = fixedWidth >= 0 ? TAbcWidths{0, fixedWidth, 0} : Font().GetABC(c);
    const int32_t wide = c > 31 ? Font().Wide : 0;
    const int32_t advance = abc.Advance() + wide;
    if (c > ' ')
        ++FR->nChars;
    if (FR->FirstChar)
        FR->abcA = std::max(abc.A, 0);
    if (c > 0xFFFF) {
        char16_t hi, lo;
        Ucs4ToSurrogates(uint32_t(c), hi, lo);
        PutUnit(hi, pos, advance, advance);
        PutUnit(lo, pos, 0, 0);
    } else {
        PutUnit(char16_t(c), pos, advance, advance);
    }
    FR->abcC = std::max(abc.C, 0) + wide;
    FR->FirstChar = false;
}

void TClassicLine::PutUnit(char16_t unit, int32_t f, int32_t roomWidth, int32_t advance)
{
    AddElement(unit, f, advance);
    FR->UBreite -= roomWidth;
    FR->PBreite += advance;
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

// Line end ---------------------------------------------------------------------

void TClassicLine::EndLine(TCaretZeile* caret, TLineResult& result)
{
    if (FR->UBreite < 0 && FR->nChars > 1 && FSaved->nChars > 0 && FSaved->Pos > FStartPos)
        RestoreBreak();
    FTS.MaxUmbruch = FMaxUmbruch;
    FTS.MaxUmbruchWidth = FMaxUmbruchWidth;
    if (FR->NoUmbruch && !FR->NextAbsatz)
        FTS.MaxUmbruch = -FTS.MaxUmbruch;

    const int32_t zeile = SetOr0(FPara.Zeile);
    const int32_t fixed = DeciPtToFine(std::abs(zeile));
    int32_t height, descent;
    if (zeile >= 0 && FR->MaxOben + FR->MaxUnten >= fixed) {
        height = FR->MaxOben + FR->MaxUnten;
        descent = FR->MaxUnten;
    } else {
        height = fixed;
        descent = height - height * 80 / 100;
    }
    result.H = SpaceBefore() + height + SpaceAfter();
    const bool breakMark = FR->NextAbsatz && (FPara.Seitenumbruch == 1 || FPara.SpaltenUmbruch == 1);
    if (!Ansicht::IsDeviceOutput(FModus) && (FR->Abschnitt || breakMark))
        result.H += 30000;
    result.Descent = descent;

    if (FTS.DropCap.y() > 0)
        FTS.DropCap.setY(FTS.DropCap.y() - height);
    const int32_t kapitelIn = FTS.Kapitel2;
    FTS.ActPos = FR->Pos;
    FTS.Flg = FR->Flg;
    FTS.PosLastSchr = FR->PosLastSchr;
    FTS.Kapitel2 = FR->Kapitel2;
    FTS.Kapitel1 = kapitelIn < 0 ? FR->Kapitel2 : kapitelIn;
    FTS.nKZeile = FR->nKZeile;
    FTS.Absatz = FR->NextAbsatz;
    FTS.Abschnitt = FR->Abschnitt;
    if (caret != nullptr)
        FillCaret(*caret);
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
        FR->NoUmbruch = false;
        FTS.Flags |= 1;
    }
}

int32_t TClassicLine::SpaceBefore() const
{
    if (!FStartsParagraph || Ansicht::IsDeviceOutput(FModus))
        return 0;
    const int32_t space = DeciPtToFine(SetOr0(FPara.AbstVor));
    return FModus == Ansicht::Edit && space < 0 ? 0 : space;
}

int32_t TClassicLine::SpaceAfter() const
{
    if (!FR->NextAbsatz || Ansicht::IsDeviceOutput(FModus))
        return 0;
    return DeciPtToFine(SetOr0(FPara.AbstNach));
}

// One entry per character, object, field, hidden item and line end; a run
// of combining marks shares the box of the character it sits on.
void TClassicLine::FillCaret(TCaretZeile& caret) const
{
    caret.Pos.assign(1, TCaretPos{FStartPos - 1, 0, 0, 0});
    std::vector<bool> combining(1, false);
    for (int32_t i = 1; i <= FR->nTxt; ++i) {
        const TPrintChar& e = FR->Txt[size_t(i)];
        const bool item = e.Ch >= 32 || e.Ch == ElementCode::Object || e.Ch == ElementCode::Field ||
                          e.Ch == ElementCode::Hidden || e.Ch == ElementCode::LineEnd;
        if (!item || e.F == 0 || (e.Ch >= 0xDC00 && e.Ch <= 0xDFFF))
            continue;
        caret.Pos.push_back(TCaretPos{e.F, e.X, e.X + e.W, 0});
        combining.push_back(e.Ch >= 32 && e.W == 0 && IsNonSpacingMark(e.Ch));
    }
    for (size_t i = 1; i < caret.Pos.size();) {
        size_t j = i;
        while (j + 1 < caret.Pos.size() && combining[j + 1])
            ++j;
        const int32_t k = int32_t(j - i) + 1;
        const int32_t x1 = caret.Pos[i].FX1, x2 = caret.Pos[i].FX2;
        for (int32_t m = 0; m < k && k > 1; ++m) {
            caret.Pos[i + size_t(m)].FX1 = x1 + (x2 - x1) * m / k;
            caret.Pos[i + size_t(m)].FX2 = x1 + (x2 - x1) * (m + 1) / k;
        }
        i = j + 1;
    }
    caret.N = int32_t(caret.Pos.size()) - 1;
    const int32_t lastX = caret.N > 0 ? caret.Pos.back().FX2 : 0;
    caret.Pos.push_back(TCaretPos{0, lastX, lastX, 0});
    caret.Pos[0].FX1 = caret.Pos[0].FX2 = caret.N > 0 ? caret.Pos[1].FX1 : 0;
    caret.FMaxX = -1;
    caret.OffsX = 0;
    const int32_t fine1000 = PixelToFineX(FDC.Mapping(), 1000) - PixelToFineX(FDC.Mapping(), 0);
    caret.UHR2Px = fine1000 != 0 ? 1000.0 / fine1000 : 1.0;
    caret.RTL = FParaSchrift.SchriftIsRTL();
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

// Margin texts are printed beside the line by the margin printer, which is
// not built: the first one's position is only noted.
void TClassicLine::RecordMarginArea(int32_t pos)
{
    if (FFirstMargin < 0)
        FFirstMargin = pos;
}
