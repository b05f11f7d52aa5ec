/*
 * Scans RTF and turns it into the part's marked-up text. Run sets up the levels in Begin, lets
 * ScanAll repeat Step until the input ends or an abort is reported, and closes with Finish. Step
 * passes groups, control words, escapes and plain bytes to their methods, which act on the top
 * level of FStack and hand on to Write or Dispatch. Characters that arrive in pieces wait in
 * FLeadByte, FUtf8Pending and FHighSurrogate, and FSkip counts fallback characters still to drop,
 * so these fields tie successive tokens together.
 */
#include "convert/rtf/TRtfReader.h"

#include "convert/rtf/RtfLimits.h"
#include "convert/rtf/SymbolFontCharacters.h"
#include "core/TPreferences.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/Units.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/Utf8.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <utility>

namespace {

// The reader serves the progress display between steps of this many input
// characters, and moves its gauge every this many input positions.
constexpr int32_t RtfStepCharacters = 10;
constexpr qsizetype RtfGaugeEvery = 500;
// Inputs from this size on show the progress display even when pasted.
constexpr qsizetype RtfProgressFrom = 3000;
// The bytes the scanner treats itself; every other byte is text.
constexpr QByteArrayView RtfSpecialBytes = "\\{}^-";

bool RtfIsPlainByte(uint8_t c)
{
    return c >= 32 && !RtfSpecialBytes.contains(char(c));
}

// The bytes of a Symbol-font run are the font's codes, whatever the code
// page says.
QString SymbolFontText(QByteArrayView bytes)
{
    QString text;
    for (const char b : bytes) {
        const char32_t cp = SymbolFontCharacters::ToUnicode(uint8_t(b));
        text += QString::fromUcs4(&cp, 1);
    }
    return text;
}

bool RtfIsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int32_t RtfHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

TRtfReader::TRtfReader(TDatei& D, TDCFile& F, int32_t Pos, bool wholeDocument)
    : FD(D), FFormat(*D.Format), FF(F), FPos(Pos), FWhole(wholeDocument),
      FIsMainText(&F == D.Format->TxtFile.get()), FColors(Preferences().RTFUseColors)
{
}

TRtfReader::~TRtfReader() = default;

bool TRtfReader::Run(const QByteArray& input)
{
    if (!input.startsWith("{\\rtf"))
        return false;
    FInput = &input;
    // The outermost "{" is passed over here, since Begin creates its level and FOpenGroups already
    // counts it.
    FRead = 1;
    Begin();
    // Whatever ends the scan, the part gets its pending text and the
    // document its window updates back.
    struct TRtfFinishGuard {
        TRtfReader& R;
        bool Done = false;
        ~TRtfFinishGuard()
        {
            // Reached only when the scan threw. A second exception leaving this destructor during
            // unwinding would end the program, so it is swallowed.
            if (!Done) {
                try {
                    R.Finish(false);
                } catch (...) {
                }
            }
        }
    } guard{*this};
    ScanAll();
    // Set before Finish, so that a Finish that throws is not run again by the guard.
    guard.Done = true;
    Finish(!FAborted);
    return !FAborted;
}

void TRtfReader::Begin()
{
    FSection.Undefine();
    FNormal.Undefine();
    FFootnoteBase.Undefine();
    FEndnoteBase.Undefine();
    FPaperW = TmmToTwips(20000);
    FPaperH = TmmToTwips(20000);
    // Level 1 is the outermost group; level 0 is a copy beneath it, so that Parent() has a level
    // to return even there.
    FStack.resize(2);
    ResetLevel1();
    FStack[1].Schrift.Modify(FFormat.TxtFile->Ab.A[0].Schrift);
    FStack[0] = FStack[1];
    if (FIsMainText) {
        BeginNotes();
        FWordStart = FFormat.TxtFile->Pos2Wort(FPos + 1);
        FStartPos = FPos;
        FFormat.TxtFile->SetMonitorWords(false);
    }
    // Finish takes this back, so the two calls must stay paired.
    FD.IncWindowUpdates(1);
    if (FWhole || FInput->size() > RtfProgressFrom)
        FProgress = TAppContext::Current().UI().OpenProgress(LoadStr(606), LoadStr(605), true);
}

// Starts level 1 with undefined formats, except for the layout fields, which come from the part's
// own three paragraph formats.
void TRtfReader::ResetLevel1()
{
    TRtfEbene& L = FStack[1];
    L = TRtfEbene();
    L.Schrift.Undefine();
    L.Absatz.Undefine();
    for (int32_t i = 0; i < 3; ++i) {
        const TAbsatzTeil& from = FF.Ab.A[i];
        TAbsatzTeil& to = L.Absatz.A[i];
        to.VonRand = from.VonRand;
        to.Breite = from.Breite;
        to.Left = from.Left;
        to.Right = from.Right;
        to.DropCap = from.DropCap;
    }
    L.Absatz.A[0].Seitenumbruch = 0;
}

void TRtfReader::ScanAll()
{
    qsizetype lastGauge = 0;
    for (;;) {
        // A short paste has no progress display and so cannot be aborted here.
        if (FProgress) {
            FProgress->Check();
            if (FProgress->Aborted()) {
                FAborted = true;
                return;
            }
        }
        if (!Step())
            return;
        // The gauge moves when FRead enters another block of 500: going from 498 to 503 changes
        // the quotient from 0 to 1.
        if (FProgress && FRead / RtfGaugeEvery != lastGauge) {
            lastGauge = FRead / RtfGaugeEvery;
            FProgress->SetProzent(double(FRead) / double(FInput->size()));
        }
    }
}

// Text after the outermost group's brace is still read at level 1: reading
// ends only with the input.
bool TRtfReader::Step()
{
    const QByteArray& in = *FInput;
    // Each pass takes one token, so a whole control word or a run of text uses up one of the 10
    // passes.
    for (int32_t n = 0; n < RtfStepCharacters; ++n) {
        if (FRead >= in.size())
            return false;
        const uint8_t c = uint8_t(in[FRead]);
        // Line breaks and other control bytes are passed over without counting as fallback
        // characters.
        if (c < 32) {
            ++FRead;
        } else if (c == '-') {
            // Collected names and instructions keep the plain hyphen; in text it is written as
            // markup.
            if (!SkipFallback())
                Write(IsRtfTextDest(Top().Dest) ? "^+" : "-");
            ++FRead;
        } else if (c == '^') {
            if (!SkipFallback())
                Write(QByteArray("^") + EscapedCaretLetter);
            ++FRead;
        } else if (c == '{') {
            OpenGroup();
            ++FRead;
        } else if (c == '}') {
            CloseGroup();
            ++FRead;
        } else if (c == '\\') {
            // A backslash that ends the input starts nothing; it is consumed so that the next pass
            // finds the end.
            if (FRead + 1 >= in.size()) {
                ++FRead;
                continue;
            }
            const char next = in[FRead + 1];
            if (RtfIsLetter(next))
                ControlWord();
            else if (next == '\'')
                HexCharacter();
            else
                ControlSymbol(next);
        } else {
            PlainByte(c);
        }
    }
    return true;
}

void TRtfReader::OpenGroup()
{
    // The check precedes the copy, so input that only opens groups cannot grow the stack without
    // limit.
    if (Depth() >= RtfLimits::MaxGroupDepth)
        throw ERtfDamaged("the groups nest deeper than " + std::to_string(RtfLimits::MaxGroupDepth));
    ++FOpenGroups;
    FStack.push_back(Top());
    // The reference is taken after the push, which may move the levels in memory.
    TRtfEbene& L = Top();
    // The closing markup is owed by the enclosing group; if the copy kept it, it would be written
    // twice.
    L.Close.clear();
    if (L.Dest == rtf_Stylesheet) {
        L.Schrift.Undefine();
        ApplyStyleFont(L.Schrift);
    }
}

void TRtfReader::CloseGroup()
{
    // Surplus closing braces must not take the count below zero, or a later open group would go
    // unnoticed.
    FOpenGroups = std::max(0, FOpenGroups - 1);
    const TDest b = Top().Dest;
    const TDest p = Parent().Dest;
    // Nested groups inherit the destination, so a parent with a different one marks the group that
    // opened it. In a footnote with an italic group inside, the inner brace ends nothing and the
    // outer one ends the note.
    if ((b == rtf_Footnote || b == rtf_Endnote) && p != b)
        EndNoteGroup();
    if (b == rtf_Fonttable && p != b)
        FFonts.Clean();
    if (IsRtfHeaderDest(b) && p != b) {
        EndParagraph();
        if (FHeaderSpanOpen) {
            WriteToDest(b, "\\F}");
            FHeaderSpanOpen = false;
        }
    }
    if (b == rtf_Field && (Depth() < 2 || p != rtf_Field)) {
        EvaluateField();
        FFieldInst.clear();
    }
    // Level 1 is not popped, so surplus braces and text after the outermost group still find a
    // level. What the group opened is closed before the pop, while its own level is on top.
    if (Depth() > 1) {
        const TRtfEbene& L = Top();
        const TRtfEbene& parent = Parent();
        if (!L.Close.isEmpty())
            WriteStructural(L.Close);
        if (L.Index && !parent.Index)
            WriteStructural("\\Q}");
        if (L.Annot != parent.Annot)
            WriteStructural(AreaEnd(L.Annot));
        FStack.pop_back();
    }
    // The parent's character format is in force again, which counts as a change for the text that
    // follows.
    Top().FontChange = true;
    Write(QByteArray());
}

QByteArray TRtfReader::AreaEnd(TAnnot annot)
{
    switch (annot) {
    case TAnnot::an_Chpt:
    case TAnnot::an_Chapter: return QByteArrayLiteral("\\C}");
    case TAnnot::an_IMrg: return QByteArrayLiteral("\\I}");
    case TAnnot::an_OMrg: return QByteArrayLiteral("\\O}");
    case TAnnot::an_Command: return QByteArrayLiteral("\\Q}");
    default: return QByteArray();
    }
}

// A symbol that stands for a character counts as one fallback character
// of a "\\u".
void TRtfReader::ControlSymbol(char c)
{
    // The symbol is consumed first, so a dropped fallback character also moves the position on.
    FRead += 2;
    if (QByteArrayView("-:\\_{}~").contains(c) && SkipFallback())
        return;
    switch (c) {
    // The group's text is dropped unless a later word sets another destination.
    case '*': Top().Dest = rtf_Void; break;
    case '-': Write("^-"); break;
    case ':': Write(":"); break;
    case '\\': Write("^/"); break;
    case '_': Write("-"); break;
    case '{': Write("^["); break;
    case '}': Write("^]"); break;
    case '~': Write("^."); break;
    default: break;
    }
}

// A name of letters, an optional signed number clamped to 32 bits, and one
// space that belongs to the word.
void TRtfReader::ControlWord()
{
    const QByteArray& in = *FInput;
    qsizetype i = FRead + 1;
    const qsizetype nameStart = i;
    while (i < in.size() && RtfIsLetter(in[i]))
        ++i;
    const QByteArrayView name(in.constData() + nameStart, i - nameStart);
    std::optional<int32_t> param;
    // A hyphen is a sign only when a digit follows: "\li-720" has the parameter -720, while in
    // "\b-" the hyphen stays in the input as text.
    const bool negative = i + 1 < in.size() && in[i] == '-' && in[i + 1] >= '0' && in[i + 1] <= '9';
    if (negative)
        ++i;
    if (i < in.size() && in[i] >= '0' && in[i] <= '9') {
        int64_t value = 0;
        int32_t digits = 0;
        while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
            // Twelve digits stay below 10^12 and cannot overflow 64 bits, yet still exceed 32
            // bits, so the clamp takes effect: 99999999999 becomes 2147483647.
            if (digits++ < RtfLimits::MaxParameterDigits)
                value = value * 10 + (in[i] - '0');
            ++i;
        }
        if (negative)
            value = -value;
        param = int32_t(std::clamp(value, RtfLimits::MinParameter, RtfLimits::MaxParameter));
    }
    if (i < in.size() && in[i] == ' ')
        ++i;
    // The position moves on before the dispatch, so a handler finds it just behind the word. An
    // unknown word is skipped together with its parameter.
    FRead = i;
    const TRtfWord word = name.size() <= 62 ? RtfWordIndex(name) : rw_None;
    if (word != rw_None)
        Dispatch(word, param);
}

// The characters after "\\u" that stand for it in older readers are
// counted off one by one, whatever they are.
bool TRtfReader::SkipFallback()
{
    if (FSkip <= 0)
        return false;
    --FSkip;
    return true;
}

void TRtfReader::PlainByte(uint8_t c)
{
    // Fallback is taken byte by byte, before a run is gathered: with FSkip at 1, "?abc" loses the
    // "?" and "abc" is written.
    if (SkipFallback()) {
        ++FRead;
        return;
    }
    // A trail byte written as a plain character joins its held lead byte.
    if (FLeadByte >= 0 && c >= 0x40 && c <= 0x7E) {
        const char pair[2] = {char(FLeadByte), char(c)};
        FLeadByte = -1;
        ++FRead;
        WriteBytes(QByteArrayView(pair, 2));
        return;
    }
    const QByteArray& in = *FInput;
    qsizetype end = FRead;
    while (end < in.size() && RtfIsPlainByte(uint8_t(in[end])))
        ++end;
    if (end == FRead)
        end = FRead + 1;
    const QByteArrayView run(in.constData() + FRead, end - FRead);
    FRead = end;
    const TDest dest = Top().Dest;
    if ((dest == rtf_Footnote || dest == rtf_Endnote) && FNoteKind == 'A') {
        NoteDigits(run);
        return;
    }
    // Bytes from 128 up in the RTF itself are read as Latin-1, or as UTF-8
    // where the document says so; a Symbol-font run holds the font's codes.
    if (Top().SymbolFont)
        Write(EscapeMarkupA(SymbolFontText(run).toUtf8(), false));
    else if (EffectiveCodePage() == RtfCodePages::Utf8CodePage)
        Write(EscapeMarkupA(QString::fromUtf8(run.data(), run.size()).toUtf8(), false));
    else
        Write(QString::fromLatin1(run.data(), run.size()).toUtf8());
}

void TRtfReader::HexCharacter()
{
    const QByteArray& in = *FInput;
    const int32_t hi = FRead + 2 < in.size() ? RtfHexValue(in[FRead + 2]) : -1;
    const int32_t lo = FRead + 3 < in.size() ? RtfHexValue(in[FRead + 3]) : -1;
    // Only the backslash and the quote are passed over; the characters after them are read again
    // as ordinary input.
    if (hi < 0 || lo < 0) {
        FRead += 2;  // no character: the broken escape is skipped
        return;
    }
    FRead += 4;
    // The whole four-byte escape counts as one fallback character.
    if (SkipFallback())
        return;
    // "\'e4" gives 14 * 16 + 4 = 228.
    const uint8_t b = uint8_t(hi * 16 + lo);
    // This comes before the test for a lead byte, because a second byte may itself lie in the lead
    // range and must complete the pair, not open another.
    if (FLeadByte >= 0) {
        const char pair[2] = {char(FLeadByte), char(b)};
        FLeadByte = -1;
        WriteBytes(QByteArrayView(pair, 2));
        return;
    }
    if (EffectiveCodePage() == RtfCodePages::Utf8CodePage) {
        Utf8Byte(b);
        return;
    }
    // Lead bytes pair also outside "\dbch": writers do not always mark
    // double-byte runs, and a lone lead byte is no character anyway.
    if (RtfCodePages::IsLeadByte(EffectiveCodePage(), b)) {
        FLeadByte = b;
        return;
    }
    const char one = char(b);
    WriteBytes(QByteArrayView(&one, 1));
}

// UTF-8 written as "\'hh" escapes comes a byte at a time: the bytes of
// one character are held until it is whole.
void TRtfReader::Utf8Byte(uint8_t b)
{
    // A byte that is no continuation byte cannot belong to the held character, so that one is
    // written unfinished and this byte starts anew.
    if (!FUtf8Pending.isEmpty() && (b & 0xC0) != 0x80)
        FlushUtf8();
    FUtf8Pending += char(b);
    // The first byte tells the length: 0xC3 is held as the first of two, and 0xA4 completes it as
    // U+00E4.
    if (FUtf8Pending.size() >= RtfCodePages::Utf8SequenceLength(uint8_t(FUtf8Pending[0])))
        FlushUtf8();
}

// An unfinished character stands as U+FFFD.
void TRtfReader::FlushUtf8()
{
    // The field is emptied before the write, so the bytes cannot be written twice.
    const QByteArray bytes = std::exchange(FUtf8Pending, QByteArray());
    if (!bytes.isEmpty())
        WriteBytes(bytes);
}

int32_t TRtfReader::EffectiveCodePage() const
{
    const int32_t cp = FStack.back().CodePage;
    return cp > 1 ? cp : FAnsiCodePage;
}

// Characters below U+0020 carry nothing here; the rest is text.
void TRtfReader::WriteBytes(QByteArrayView bytes)
{
    const int32_t cp = EffectiveCodePage();
    QString text;
    bool ok = false;
    if (cp == -2) {
        text = FromLegacyCodePage(bytes.toByteArray());
        ok = !text.isEmpty();
    } else if (cp > 0) {
        ok = FConverter.Decode(cp, bytes, text);
    }
    // Where no decoding succeeds, Latin-1 serves, since it has a character for each byte value and
    // none is lost at this point.
    if (!ok)
        text = QString::fromLatin1(bytes.data(), bytes.size());
    if (Top().SymbolFont)
        text = SymbolFontText(bytes);
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text)
        if (ch.unicode() >= 0x20)
            kept += ch;
    if (!kept.isEmpty())
        Write(EscapeMarkupA(kept.toUtf8(), false));
}

void TRtfReader::UnicodeCharacter(int32_t n)
{
    // RTF parameters are signed, so units above 32767 come as negative numbers: -3913 becomes
    // 0xF0B7.
    const char16_t unit = char16_t(uint32_t(n) & 0xFFFF);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A second high surrogate shows that the held one has no partner; U+FFFD takes its place
        // and the new one is held.
        if (FHighSurrogate >= 0) {
            FHighSurrogate = -1;
            WriteCodePoint(0xFFFD);
        }
        FHighSurrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // With 0xD83D held, 0xDE00 gives U+1F600; a low surrogate with none held gives U+FFFD.
        uint32_t cp = 0xFFFD;
        if (FHighSurrogate < 0 || !SurrogatesToUcs4(char16_t(FHighSurrogate), unit, cp))
            cp = 0xFFFD;
        FHighSurrogate = -1;
        WriteCodePoint(char32_t(cp));
    } else {
        if (FHighSurrogate >= 0) {
            FHighSurrogate = -1;
            WriteCodePoint(0xFFFD);
        }
        // These two are written directly, without the escaping that WriteCodePoint applies.
        if (unit == 0x200B)
            Write(QByteArray(1, GroupSeparator));
        else if (unit == 0x0082)
            Write("^!");
        else
            WriteCodePoint(Top().SymbolFont ? SymbolFontCharacters::ToUnicode(unit) : unit);
    }
    FSkip = std::max(0, Top().Unicode);
}

void TRtfReader::WriteCodePoint(char32_t cp)
{
    // Of the control characters only the tab passes.
    if (cp < 0x20 && cp != '\t')
        return;
    QByteArray bytes;
    AppendUtf8Char(bytes, uint32_t(cp));
    Write(EscapeMarkupA(bytes, false));
}

void TRtfReader::Finish(bool ok)
{
    // Characters still incomplete at the end are written first, while the scan's levels are in
    // place.
    FlushUtf8();
    if (FHighSurrogate >= 0) {
        FHighSurrogate = -1;
        WriteCodePoint(0xFFFD);
    }
    FProgress.reset();
    // The window updates come back whatever the last steps throw.
    struct TRtfUpdatesGuard {
        TDatei& D;
        ~TRtfUpdatesGuard()
        {
            D.IncWindowUpdates(-1);
            D.Update();
        }
    } updates{FD};
    // A note still open is ended before the stack is cut back to the outermost level.
    CloseOpenNote();
    FStack.resize(2);
    // The closing tag must reach the buffer before FlushMain, or the part would receive an
    // unclosed span.
    if (FMainSpanOpen) {
        FMainBuffer += "\\F}";
        FMainSpanOpen = false;
    }
    FlushMain();
    if (FWhole) {
        // A margin of -1 was not named by the input and leaves the document's value alone.
        if (FMargT >= 0)
            FFormat.PageTop = TwipsToTmm(FMargT);
        // The bottom is kept as a distance from the top edge: paper 15840 and margin 1440 twips
        // give 14400. The 64-bit difference cannot overflow, and a margin larger than the paper
        // gives 0.
        if (FMargB >= 0)
            FFormat.PageBottom = TwipsToTmm(int32_t(std::clamp<int64_t>(int64_t(FPaperH) - FMargB, 0, INT32_MAX)));
    }
    LinkTemplates();
    if (FIsMainText)
        FinishNotes(ok);
}
