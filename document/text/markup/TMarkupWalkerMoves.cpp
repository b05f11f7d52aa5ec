// The moves of the walker: over visible units, characters and the tags
// between them.
#include "core/markup/MarkupEscapes.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/store/TFile.h"
#include "document/text/markup/TMarkupWalker.h"

#include <algorithm>

namespace {

bool MarkupWalkerMovesIsContinuation(uint8_t b)
{
    // The top two bits decide: 0xA9 gives 0x80 and is a continuation byte, the lead byte 0xC3
    // gives 0xC0 and is not.
    return (b & 0xC0) == 0x80;
}

// Font spans and margins change the character format in force.
bool ChangesFormat(uint8_t letter)
{
    return letter == 'F' || letter == 'I' || letter == 'O';
}

// The areas the caret enters that count as a level of the stack.
uint8_t EnteredKind(uint8_t letter)
{
    // A zero kind tells Right and Left to leave the caller's stack alone, so font spans never add
    // a level.
    return letter == 'F' ? TTextFlags::KindNone : TTextFlags::AlphaToFlag(char(letter));
}

// Objects and header references show as characters; paragraph formats and
// section ends never show and are passed whole.
bool IsShownWhole(uint8_t letter)
{
    return letter == 'L' || letter == 'N';
}

// A command's closing bounds two caret places, inside the command and after
// it (where its bracket shows): a step crosses it as a unit of its own, and
// the place after it is never taken for the one before it.
bool IsCommandClosing(uint8_t letter)
{
    return letter == 'Q';
}

bool IsSkippedWhole(uint8_t letter)
{
    // Right and Pos2RightChar jump from such an opening to the next "}", which is the area's own
    // closing only as long as its content holds no other area.
    return !IsAtomicArea(letter) && !IsTransparentArea(letter);
}

// The areas the character walkers pass whole instead of walking their
// content.
bool IsPassedWhole(uint8_t letter)
{
    return letter == 'L' || letter == 'N' || letter == 'P' || letter == 'Q' || letter == 'S';
}

void SetFlag(bool* flag)
{
    // Flags are only ever raised here, so a caller that reuses one over several moves has to clear
    // it itself.
    if (flag)
        *flag = true;
}

}  // namespace

bool TMarkupWalker::IsCommandClosingBefore(int32_t A) const
{
    // The closing takes the bytes A-3 to A-1; the test for 3 keeps the reads from going below 0.
    return A >= 3 && IsClosingAt(A - 3) && IsCommandClosing(At(A - 2));
}

bool TMarkupWalker::IsCommandTagAt(int32_t p) const
{
    // The closing test also wants a "}" at p + 2, so the "\" that ends parameters before text
    // starting with Q, as in "\Qx", does not count.
    return At(p + 1) == 'Q' && (At(p) == '{' || IsClosingAt(p));
}

int32_t TMarkupWalker::CommandTagIn(int32_t From, int32_t To, bool Last) const
{
    // Only the start of a tag has to lie in the range; its remaining bytes may reach To or beyond.
    From = std::max(From, 0);
    if (Last) {
        for (int32_t p = To - 1; p >= From; --p)
            if (IsCommandTagAt(p))
                return p;
    } else {
        for (int32_t p = From; p < To; ++p)
            if (IsCommandTagAt(p))
                return p;
    }
    return -1;
}

// Tags before the next visible unit are crossed first, then the unit itself, so the result lies
// right behind that unit and before any tags that follow it. CaretFlg is adjusted tag by tag, so
// it must hold the stack at A on entry. At or past PosLast, A comes back unchanged.
int32_t TMarkupWalker::Right(int32_t A, TTextFlags* CaretFlg, bool* AbsatzChanged)
{
    const int32_t last = FText.PosLast();
    if (A >= last)
        return A;
    int32_t p = std::max(A, 0);
    while (p < last) {
        // A start between CR and LF finishes the line break first and still crosses the next unit:
        // with CR at 10, LF at 11 and "a" at 12, Right(11) gives 13.
        if (At(p) == '\n') {
            ++p;
        } else if (IsClosingAt(p)) {
            const uint8_t letter = At(p + 1);
            p += 3;
            if (IsCommandClosing(letter)) {
                if (CaretFlg)
                    CaretFlg->SubtractEnd(EnteredKind(letter));
                return p;
            }
            if (IsAtomicArea(letter) || letter == 'E') {
                // For these closings the stack is read anew from the text instead of being reduced
                // by one level.
                if (CaretFlg)
                    *CaretFlg = Pos2Flag(p);
                if (IsAtomicArea(letter))
                    return p;
            } else if (CaretFlg && EnteredKind(letter)) {
                CaretFlg->SubtractEnd(EnteredKind(letter));
            }
            if (ChangesFormat(letter))
                SetFlag(AbsatzChanged);
        } else if (At(p) == '{') {
            const uint8_t letter = At(p + 1);
            const int32_t separator = ParamsEnd(FText, p + 2);
            if (separator < 0)
                break;  // a brace no reader accepts: a unit of its own
            if (IsAtomicArea(letter)) {
                const int32_t end = AreaEnd(p);
                // Without a matching closing the step ends behind the parameters, so the walk
                // still advances.
                return end >= 0 ? end : separator + 1;
            }
            if (IsTransparentArea(letter)) {
                p = separator + 1;
                if (CaretFlg && EnteredKind(letter))
                    CaretFlg->AddEnd(EnteredKind(letter));
                SetFlag(AbsatzChanged);
            } else {
                const int32_t closing = NextByte(p + 1, '}');
                if (closing < 0)
                    break;
                // The area is passed from "{" to "}" with no change to the stack, as it is closed
                // again when the walk goes on.
                p = closing + 1;
            }
        } else {
            break;
        }
    }
    if (p >= last)
        return last;
    if (At(p) == '\r' && At(p + 1) == '\n') {
        SetFlag(AbsatzChanged);
        return p + 2;
    }
    // UnitLength is at least 1, so a caller looping on Right makes progress until PosLast.
    return p + UnitLength(p);
}

// The mirror of Right: one unit is passed first, then the tags to the left of it. With "b" at 11,
// "{F1\" at 12 to 15 and "c" at 16, Left(17) starts at 16, finds the "\" at 15 and returns 12,
// behind "b". CaretFlg must hold the stack at A on entry; leftwards a closing adds a level and an
// opening removes one.
int32_t TMarkupWalker::Left(int32_t A, TTextFlags* CaretFlg, bool* AbsatzChanged)
{
    if (A <= 1)
        return 0;
    A = std::min(A, FText.PosLast());
    int32_t start;
    const bool afterTransparentClosing = A >= 3 && IsClosingAt(A - 3) && !IsAtomicArea(At(A - 2));
    if (IsCommandClosingBefore(A)) {
        start = A - 3;
        if (CaretFlg)
            CaretFlg->AddEnd(EnteredKind(At(A - 2)));
    } else if (afterTransparentClosing) {
        // No unit is passed in this case: the loop below crosses the closing and its neighbouring
        // tags, and that is the whole step.
        start = A;
    } else {
        const int32_t a = A - 1;
        const uint8_t b = At(a);
        if (At(a - 1) == '^' && IsCaretCodeLetter(b)) {
            // The caret and its letter are one unit; stopping between them would split the escape.
            start = a - 1;
        } else if (b == '\n' && At(a - 1) == '\r') {
            start = a - 1;
            SetFlag(AbsatzChanged);
        } else if (b == '}' && IsClosingAt(a - 2) && IsAtomicArea(At(a - 1))) {
            const int32_t opening = AreaStart(a - 2);
            // An atomic area is one unit, so the step goes to its "{", or to the "\" of the
            // closing when no opening matches.
            start = opening >= 0 ? opening : a - 2;
        } else {
            start = LeadOf(a);
        }
    }
    while (start > 1) {
        if (At(start - 1) == '\\') {
            const int32_t opening = OpeningBefore(start - 1);
            // When start is on the letter of a closing, the "\" before it ends no parameters;
            // OpeningBefore then gives -1 and the loop stops.
            if (opening < 0)
                break;
            const uint8_t letter = At(opening + 1);
            if (CaretFlg) {
                if (IsAtomicArea(letter) || letter == 'E')
                    *CaretFlg = Pos2Flag(opening);
                else if (EnteredKind(letter))
                    CaretFlg->SubtractEnd(EnteredKind(letter));
            }
            if (ChangesFormat(letter))
                SetFlag(AbsatzChanged);
            start = opening;
        } else if (start >= 3 && IsClosingAt(start - 3)) {
            const uint8_t letter = At(start - 2);
            // Both are units of their own and are left for the next call.
            if (IsAtomicArea(letter) || IsCommandClosing(letter))
                break;
            if (IsTransparentArea(letter)) {
                start -= 3;
                if (CaretFlg && EnteredKind(letter))
                    CaretFlg->AddEnd(EnteredKind(letter));
                SetFlag(AbsatzChanged);
            } else {
                const int32_t opening = AreaStart(start - 3);
                if (opening < 0)
                    break;
                start = opening;
            }
        } else {
            break;
        }
    }
    return start;
}

// Moves from a caret place to the byte of the character shown there. Closings are passed, openings
// are entered behind their parameters or skipped whole, and a shown area stops the walk at its
// "{". Each pass raises A, and a tag whose end is not found leaves A on it.
int32_t TMarkupWalker::Pos2RightChar(int32_t A)
{
    for (;;) {
        if (IsClosingAt(A)) {
            A += 3;
            continue;
        }
        if (At(A) != '{')
            return A;
        const uint8_t letter = At(A + 1);
        if (IsShownWhole(letter))
            return A;
        const int32_t end = IsSkippedWhole(letter) ? NextByte(A + 1, '}') : ParamsEnd(FText, A + 2);
        if (end < 0)
            return A;
        A = end + 1;
    }
}

// Goes the other way, to the leftmost place with only tags between it and A; no visible unit is
// crossed. Atomic and command closings stop it because Left counts them as units.
int32_t TMarkupWalker::Pos2LeftPos(int32_t A)
{
    if (A <= 1)
        return A;
    if (At(A) == '\n' && At(A - 1) == '\r')
        --A;
    while (A > 1) {
        if (At(A - 1) == '\\') {
            const int32_t opening = OpeningBefore(A - 1);
            if (opening < 0)
                break;
            A = opening;
        } else if (A >= 3 && IsClosingAt(A - 3)) {
            const uint8_t letter = At(A - 2);
            if (IsAtomicArea(letter) || IsCommandClosing(letter))
                break;
            if (IsSkippedWhole(letter)) {
                const int32_t opening = AreaStart(A - 3);
                if (opening < 0)
                    break;
                A = opening;
            } else {
                A -= 3;
            }
        } else {
            break;
        }
    }
    return A;
}

bool TMarkupWalker::MoveRight(int32_t& A, char32_t& C)
{
    const int32_t next = Right(A);
    // A becomes the caret place, which may lie before tags, while C is read behind them.
    C = FText.GetWideChar(Pos2RightChar(next));
    const bool moved = next != A;
    A = next;
    return moved;
}

char32_t TMarkupWalker::GetNextWideChar(int32_t A)
{
    return FText.GetWideChar(RightChar(A));
}

char32_t TMarkupWalker::GetPreviousWideChar(int32_t A)
{
    // Pos2LeftPos comes first because Left, right behind a transparent closing, would cross
    // nothing but tags. Left may in turn end before tags, so Pos2RightChar finds the character.
    return FText.GetWideChar(Pos2RightChar(Left(Pos2LeftPos(A))));
}

// Character walkers --------------------------------------------------------

void TMarkupWalker::StepOverMarkupRight(int32_t& A, TCrossed& crossed)
{
    const auto note = [&crossed](uint8_t letter) {
        crossed.font |= letter == 'F';
        crossed.margin |= letter == 'I' || letter == 'O';
        crossed.command |= letter == 'Q';
    };
    while (A < FText.PosLast()) {
        if (IsClosingAt(A)) {
            note(At(A + 1));
            A += 3;
        } else if (At(A) == '{') {
            const uint8_t letter = At(A + 1);
            // Both failures end up at or below A: AreaEnd gives -1, and a negative ParamsEnd plus
            // one is at most 0. The test below then stops the walk.
            const int32_t end = IsPassedWhole(letter) ? AreaEnd(A) : ParamsEnd(FText, A + 2) + 1;
            if (end <= A)
                return;
            note(letter);
            A = end;
        } else {
            return;
        }
    }
}

void TMarkupWalker::StepOverMarkupLeft(int32_t& A, TCrossed& crossed)
{
    const auto note = [&crossed](uint8_t letter) {
        crossed.font |= letter == 'F';
        crossed.margin |= letter == 'I' || letter == 'O';
        crossed.command |= letter == 'Q';
    };
    while (A > 1) {
        if (At(A - 1) == '\\') {
            const int32_t opening = OpeningBefore(A - 1);
            if (opening < 0)
                return;
            note(At(opening + 1));
            A = opening;
        } else if (A >= 3 && IsClosingAt(A - 3)) {
            const uint8_t letter = At(A - 2);
            // An area passed whole is left by its opening; for the others only the three bytes of
            // the closing are crossed and the walk goes on inside.
            const int32_t start = IsPassedWhole(letter) ? AreaStart(A - 3) : A - 3;
            if (start < 0)
                return;
            note(letter);
            A = start;
        } else {
            return;
        }
    }
}

// The stack is costly to read, so it is fetched only after a margin or command tag; otherwise
// *PFlag keeps the caller's value.
void TMarkupWalker::ReportCrossed(int32_t A, const TCrossed& crossed, TTextFlags* PFlag, bool* SchriftChanged)
{
    if (crossed.font || crossed.margin || crossed.paragraph)
        SetFlag(SchriftChanged);
    if (PFlag && (crossed.margin || crossed.command))
        *PFlag = Pos2Flag(A);
}

// The character at A is passed first and the tags behind it afterwards, so A ends on the next
// character. A must therefore stand on a character, not on a tag.
bool TMarkupWalker::CharRightP(int32_t& A, TTextFlags* PFlag, bool* SchriftChanged)
{
    if (A >= FText.PosLast() - 6)
        return false;
    TCrossed crossed;
    A = std::max(A, 0);
    if (At(A) == '\r' && At(A + 1) == '\n') {
        A += 2;
        crossed.paragraph = true;
    } else if (At(A) == '^') {
        A += 2;
    } else {
        ++A;
        // For a two-byte character such as C3 A9, the increment passes C3 and this loop passes A9.
        while (MarkupWalkerMovesIsContinuation(At(A)))
            ++A;
    }
    StepOverMarkupRight(A, crossed);
    ReportCrossed(A, crossed, PFlag, SchriftChanged);
    return true;
}

// Here the tags are crossed before the character, so A ends on the character just passed and tags
// to its left stay uncrossed until the next call.
bool TMarkupWalker::CharLeftP(int32_t& A, TTextFlags* PFlag, bool* SchriftChanged)
{
    if (A <= 1)
        return false;
    A = std::min(A, FText.PosLast());
    TCrossed crossed;
    StepOverMarkupLeft(A, crossed);
    if (A >= 2 && At(A - 1) == '\n' && At(A - 2) == '\r') {
        A -= 2;
        crossed.paragraph = true;
    } else if (A >= 1) {
        A = LeadOf(A - 1);
        // LeadOf stopped on the letter of a caret escape, so one more byte takes in the "^".
        if (At(A - 1) == '^')
            --A;
    }
    ReportCrossed(A, crossed, PFlag, SchriftChanged);
    return true;
}
