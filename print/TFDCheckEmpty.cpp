/*
 * Walks the range through the dispatcher with the result preset to true; the first printing
 * character met outside a command turns it false and stops the walk.
 */
#include "print/TFDCheckEmpty.h"

#include <unicode/uchar.h>

namespace {

// Space separators, segment separators and the white-space bidi class.
bool IsUnicodeWhiteSpace(char32_t C)
{
    const auto c = UChar32(C);
    if (u_charType(c) == U_SPACE_SEPARATOR)
        return true;
    const UCharDirection direction = u_charDirection(c);
    return direction == U_SEGMENT_SEPARATOR || direction == U_WHITE_SPACE_NEUTRAL;
}

bool IsPrintingEscape(char32_t C)
{
    return C == '"' || C == '/' || C == '[' || C == ']';
}

}  // namespace

bool TFDCheckEmpty::IsEmpty(int32_t AA, int32_t AB)
{
    // Res refers to the caller's variable, so a false left by an earlier range would otherwise
    // survive into this one.
    Res = true;
    SetA(AA);
    RunUntil(AB);
    return Res;
}

void TFDCheckEmpty::DoChar(char32_t C, int32_t A, int32_t B)
{
    TDCFileDispatcher::DoChar(C, A, B);
    if (C > 32 && !IsUnicodeWhiteSpace(C))
        MarkContent();
}

void TFDCheckEmpty::DoExtChar(char32_t C, int32_t A, int32_t B)
{
    TDCFileDispatcher::DoExtChar(C, A, B);
    if (IsPrintingEscape(C))
        MarkContent();
}

void TFDCheckEmpty::MarkContent()
{
    // Characters inside a command do not print, so the result stays and the walk goes on.
    if (Command())
        return;
    Res = false;
    Stop();
}
