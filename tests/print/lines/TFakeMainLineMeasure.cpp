/*
 * Measures one line per call: a scan from S.ActPos looks for the line's end, then moves ActPos
 * there, so repeated calls walk through the text. What carries over between lines lives in S,
 * namely the position, the chapter line and the rest of a drop capital. The measure itself just
 * counts its calls.
 */
#include "TFakeMainLineMeasure.h"

#include "core/markup/TTextStatus.h"
#include "core/sections/TChapter.h"
#include "document/text/part/TDCFile.h"

namespace {

constexpr int32_t DropCapLines = 2;

}  // namespace

TLineHeight TFakeMainLineMeasure::Measure(TDCFile& F, TTextStatus& S, const TAbsatz&, THeaderRefs&)
{
    ++Calls;
    const int32_t last = F.PosLast();
    int32_t p = std::max(S.ActPos, 0);
    int32_t count = 0;
    int32_t spaceEnd = -1;
    int32_t lineEnd = -1;
    int32_t tall = 0;
    bool dropCap = false;
    bool paragraph = false;
    while (p < last && lineEnd < 0) {
        const uint8_t c = F.GetChar(p);
        if (c == '\r') {
            paragraph = F.GetChar(p + 1) == '\n';
            lineEnd = p + (paragraph ? 2 : 1);
        } else if (c == '{' && (F.GetChar(p + 1) == 'C' || F.GetChar(p + 1) == 'Q' || F.GetChar(p + 1) == 'S'
                               || F.GetChar(p + 1) == 'P')) {
            if (F.GetChar(p + 1) == 'C') {
                TChapter ch;
                F.GetChapterData(p + 2, ch);
                if (ch.LineNumber >= 0)
                    S.nKZeile = ch.LineNumber;
            }
            // These four kinds are skipped with their content: "{C" runs on to "\C}", three bytes
            // long, hence closing + 3. An unclosed tag loses just its two opening bytes.
            const char closer[4] = {'\\', char(F.GetChar(p + 1)), '}', 0};
            const int32_t closing = F.Search(p, closer);
            p = closing < 0 ? p + 2 : closing + 3;
        } else if (c == '{') {
            // For other tags the scan resumes behind the backslash, so the text they enclose still
            // counts towards the width; their three-byte end is skipped below.
            const int32_t sep = F.Search(p, "\\");
            p = sep < 0 ? p + 2 : sep + 1;
        } else if (c == '\\' && F.GetChar(p + 2) == '}') {
            p += 3;
        } else if ((c & 0xC0) == 0x80) {
            // UTF-8 continuation bytes are not counted, so a two-byte "ä" is one character.
            ++p;
        } else if (c == ' ') {
            // Spaces add nothing to count. At width 5, "abcde fgh" breaks at 6, behind the space
            // that follows the full line.
            spaceEnd = ++p;
            if (count >= FWidth)
                lineEnd = p;
        } else if (count >= FWidth) {
            // At width 5, "abc defg" is full at "f" and goes back to 4, behind the space; a word
            // without a space before it is cut at p.
            lineEnd = spaceEnd >= 0 ? spaceEnd : p;
        } else {
            tall += c == '^' ? 1 : 0;
            dropCap = dropCap || c == '%';
            ++count;
            ++p;
        }
    }
    if (lineEnd < 0)
        lineEnd = last;
    // Each call must advance, even at the end of the text or with a width of 0, or a caller
    // looping over lines would never finish.
    if (lineEnd <= S.ActPos)
        lineEnd = S.ActPos + 1;
    S.ActPos = lineEnd;
    S.Absatz = paragraph;
    // The line with "%" sets 2, and the lines after it count down to 1 and 0.
    if (dropCap)
        S.DropCap.setY(DropCapLines);
    else if (S.DropCap.y() > 0)
        S.DropCap.setY(S.DropCap.y() - 1);
    return {FHeight * (1 + tall), FHeight / 5};
}
