#include "document/text/markup/TDCFileDispatcher.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "platform/TEscapeCheck.h"

#include <algorithm>

namespace {

constexpr int32_t MaxUtf8Length = 6;  // the old 5- and 6-byte forms included

// The escapes that stand for white space or for nothing visible.
bool IsBlankEscape(uint8_t letter)
{
    switch (letter) {
    case '!': case '#': case '-': case '.': case '@': case '_':
        return true;
    default:
        return false;
    }
}

// Line and paragraph separators count as white space as well (the
// character database's white-space property).
bool IsBlank(char32_t C)
{
    return C == 10 || C == 11 || C == 12 || C == 13 || C == 0x85 || IsUnicodeWhiteSpace(C);
}

}  // namespace

TDCFileDispatcher::TDCFileDispatcher(TDCFile& AF) : FF(AF)
{
    Schr.Undefine();
}

TDCFileDispatcher::~TDCFileDispatcher() = default;

uint8_t TDCFileDispatcher::At(int32_t p) const
{
    return FF.GetChar(p);
}

void TDCFileDispatcher::SetA(int32_t value)
{
    FA = value;
    const TTextFlags flags = FF.Pos2Flag(value);
    FInnerMrg = flags.HasFlag(TTextFlags::KindInnerMargin);
    FOuterMrg = flags.HasFlag(TTextFlags::KindOuterMargin);
    FCommand = flags.HasFlag(TTextFlags::KindCommand);
    if (FTrackFont)
        FF.Pos2Schrift(value, Schr);
}

void TDCFileDispatcher::SetTrackFont(bool value)
{
    FTrackFont = value;
    if (FTrackFont)
        FF.Pos2Schrift(FA, Schr);
}

void TDCFileDispatcher::SetCanAbort(const void* window)
{
    FCanAbort = window;
    FPoller = window != nullptr ? std::make_unique<TEscapePoller>(1) : nullptr;
}

bool TDCFileDispatcher::InHiddenText() const
{
    return FTrackFont && Schr.GetFontStyle(TSchrift::fsHidden) == 1;
}

// B = 0 counts as "to the end", as every B below 1 does: only a real
// position before A means there is nothing to walk.
void TDCFileDispatcher::RunUntil(int32_t B)
{
    FStop = false;
    FAborted = false;
    if (B >= 1 && B < FA)
        return;
    AUntil = B;
    while (!FStop && !FAborted && FA < FF.PosLast() - 4 && (B < 1 || FA < B)) {
        const int32_t taken = TakePlainRun(FA, B < 1 ? FF.PosLast() - 4 : std::min(B, FF.PosLast() - 4));
        if (taken != FA) {
            FA = taken;
            continue;
        }
        Step();
        if (!FStop && FPoller && FPoller->Pressed())
            FAborted = true;
    }
}

void TDCFileDispatcher::Step()
{
    switch (At(FA)) {
    case '\r': StepParagraphOrBreak(); break;
    case '\\': StepClosing(); break;
    case '^':
        DoExtChar(At(FA + 1), FA, FA + 1);
        FA += 2;
        break;
    case '{': StepOpening(); break;
    default: StepCharacter(); break;
    }
}

void TDCFileDispatcher::StepParagraphOrBreak()
{
    if (At(FA + 1) != '\n') {
        DoChar(13, FA, FA);
        ++FA;
        return;
    }
    DoParagraph(FA, FA + 1);
    FA += 2;
    if (FTrackFont)
        FF.Pos2Schrift(FA, Schr);
}

void TDCFileDispatcher::StepClosing()
{
    const char letter = char(At(FA + 1));
    DoCommandEnd(letter, FA, FA + 2);
    switch (letter) {
    case 'F':
        // Margin text after a span takes the margin's format with its
        // paragraph and tag, not only the part's default: the full query.
        if (FTrackFont)
            FF.Pos2Schrift(FA + 3, Schr);
        break;
    case 'I':
    case 'O':
        FInnerMrg = FOuterMrg = false;
        if (FTrackFont)
            FF.Pos2Schrift(FA + 3, Schr);
        break;
    case 'Q':
        FCommand = false;
        break;
    default:
        break;
    }
    FA += 3;
}

// Entering re-reads the whole state at the content's start, which applies
// a span's parameters and a margin's own format.
void TDCFileDispatcher::StepOpening()
{
    const char letter = char(At(FA + 1));
    const int32_t E = FF.Search(FA + 1, "\\");
    if (E < 0) {
        EndWalk();
        return;
    }
    const bool enter = DoCommand(letter, FA, E) || letter == 'F';
    if (enter && letter != 'P' && letter != 'S') {
        MoveTo(E + 1);
        return;
    }
    const int32_t after = TMarkupWalker(FF, &FF.FlagBuf).AreaEnd(FA);
    if (after < 0) {
        EndWalk();
        return;
    }
    MoveTo(after);
}

void TDCFileDispatcher::MoveTo(int32_t value)
{
    if (FWithoutState)
        FA = value;
    else
        SetA(value);
}

// A character cannot change the areas or the format, so the state stays.
void TDCFileDispatcher::StepCharacter()
{
    const uint8_t b = At(FA);
    if (b < 0xC0) {
        DoChar(b, FA, FA);
        ++FA;
        return;
    }
    const QByteArray bytes = FF.GetAnsiString(FA, std::min(FA + MaxUtf8Length - 1, FF.PosLast() - 1));
    const TUtf8Char c = DecodeUtf8Char(bytes.constData(), bytes.constData() + bytes.size());
    const int32_t length = std::max(c.Length, 1);
    DoChar(c.Cp, FA, FA + length - 1);
    FA += length;
}

void TDCFileDispatcher::EndWalk()
{
    FA = std::max(FA, FF.PosLast() - 4);
}

void TDCFileDispatcher::DoChar(char32_t C, int32_t A, int32_t B)
{
    if (OnChar)
        OnChar(C, A, B);
    if (!FCommand && !InHiddenText() && !IsBlank(C))
        DoNonWhiteSpace(A, B);
}

void TDCFileDispatcher::DoExtChar(char32_t C, int32_t A, int32_t B)
{
    if (OnExtChar) {
        OnExtChar(C, A, B);
        if (!FCommand && !InHiddenText() && !IsBlankEscape(uint8_t(C)))
            DoNonWhiteSpace(A, B);
        return;
    }
    if (C == '*' && At(B + 1) == '.')
        return;  // the full stop follows as a character of its own
    if (const char16_t mapped = CaretCodeChar(uint8_t(C)))
        DoChar(mapped, A, B);
}

bool TDCFileDispatcher::DoCommand(char C, int32_t A, int32_t B)
{
    return OnCommand ? OnCommand(C, A, B) : true;
}

void TDCFileDispatcher::DoCommandEnd(char C, int32_t A, int32_t B)
{
    if (OnCommandEnd)
        OnCommandEnd(C, A, B);
}

void TDCFileDispatcher::DoParagraph(int32_t A, int32_t B)
{
    if (OnParagraph)
        OnParagraph(A, B);
}

void TDCFileDispatcher::DoNonWhiteSpace(int32_t A, int32_t B)
{
    if (OnNonWhiteSpace)
        OnNonWhiteSpace(A, B);
    FWhiteSpace = false;
}
