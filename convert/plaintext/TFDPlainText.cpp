/*
 * Receives characters, commands and paragraph ends from the dispatcher and writes the text among
 * them, noting whether the current line has any.
 */
#include "convert/plaintext/TFDPlainText.h"

#include "core/text/TTextFile.h"

namespace {

constexpr char32_t PlainTextWordSeparator = 29;
constexpr char32_t PlainTextZeroWidthNonJoiner = 0x200C;

}  // namespace

TFDPlainText::TFDPlainText(TDCFile& AF, TTextFile& Out, bool AWriteHidden)
    : TDCFileDispatcher(AF), FOut(Out), FWriteHidden(AWriteHidden)
{
    SetTrackFont(!AWriteHidden);
}

void TFDPlainText::DoChar(char32_t C, int32_t, int32_t)
{
    // A skipped character leaves FAtLineStart alone, so a line of hidden text only still counts as
    // empty.
    if (!FWriteHidden && InHiddenText())
        return;
    FOut.WriteChar(C == PlainTextWordSeparator ? PlainTextZeroWidthNonJoiner : C);
    FAtLineStart = false;
}

bool TFDPlainText::DoCommand(char C, int32_t, int32_t)
{
    return C != 'Q';
}

void TFDPlainText::DoParagraph(int32_t, int32_t)
{
    FOut.WriteAStr("\r\n");
    FAtLineStart = true;
}
