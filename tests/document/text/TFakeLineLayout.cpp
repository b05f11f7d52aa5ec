/*
 * Breaks a part's text into lines by counting characters, and builds from those breaks a list of
 * lines that serves as a model for position and number queries. NextLine advances the status it is
 * given from one line start to the next. ModelLines calls it repeatedly through the current
 * layout, so the fake must be installed first.
 */
#include "TFakeLineLayout.h"

#include "core/markup/TTextStatus.h"
#include "core/sections/TChapter.h"
#include "document/text/part/TDCFile.h"

#include <stdexcept>

namespace {

struct TRestart {
    int32_t Pos;
    int32_t Number;
};

}  // namespace

TLineHeight TFakeLineLayout::NextLine(TDCFile& F, TTextStatus& S)
{
    ++FCalls;
    const int32_t last = F.PosLast();
    int32_t p = std::max(S.ActPos, 0);
    int32_t count = 0;
    int32_t spaceEnd = -1;
    int32_t lineEnd = -1;
    bool paragraph = false;
    // Restarts are collected first because the line may still fall back to an earlier space, which
    // leaves later tags to the next line.
    std::vector<TRestart> restarts;
    while (p < last && lineEnd < 0) {
        const uint8_t c = F.GetChar(p);
        if (c == '\r') {
            paragraph = F.GetChar(p + 1) == '\n';
            lineEnd = p + (paragraph ? 2 : 1);
        } else if (c == '{' && F.GetChar(p + 1) == 'C') {
            TChapter ch;
            F.GetChapterData(p + 2, ch);
            if (ch.LineNumber >= 0)
                restarts.push_back({p, ch.LineNumber});
            const int32_t closing = F.Search(p, "\\C}");
            // The whole tag is skipped, content included; without a closing mark the scan moves on
            // by two bytes.
            p = closing < 0 ? p + 2 : closing + 3;
        } else if (c == '{' && F.GetChar(p + 1) == 'Q') {
            const int32_t closing = F.Search(p, "\\Q}");
            p = closing < 0 ? p + 2 : closing + 3;
        } else if (c == '{') {
            const int32_t sep = F.Search(p, "\\");
            // For other areas just the opening up to its backslash is skipped, so their content
            // counts towards the width.
            p = sep < 0 ? p + 2 : sep + 1;
        } else if (c == '\\' && F.GetChar(p + 2) == '}') {
            p += 3;
        } else if ((c & 0xC0) == 0x80) {
            // UTF-8 continuation bytes are passed before the width is tested, so a character
            // counts once and is never split.
            ++p;
        } else if (c == ' ') {
            spaceEnd = ++p;
            if (count >= FWidth)
                lineEnd = p;
        } else if (count >= FWidth) {
            // With width 4, "ab cde" breaks after the space, since "e" would be the fifth
            // character. A word without a space before it is cut at the width.
            lineEnd = spaceEnd >= 0 ? spaceEnd : p;
        } else {
            ++count;
            ++p;
        }
    }
    if (lineEnd < 0)
        lineEnd = last;
    if (lineEnd <= S.ActPos)
        lineEnd = S.ActPos + 1;
    for (const TRestart& r : restarts)
        if (r.Pos < lineEnd)
            S.nKZeile = r.Number;
    S.ActPos = lineEnd;
    S.Absatz = paragraph;
    // The status now holds the number of the line to come, so the finished line's number is one
    // less.
    ++S.nKZeile;
    ++S.nPZeile;
    ++S.nSZeile;
    S.YZeile += 100;
    return {100, 20};
}

TFakeLineLayout& InstallFakeLineLayout(int32_t width)
{
    auto fake = std::make_unique<TFakeLineLayout>(width);
    // The reference is taken before the move, which leaves the pointer empty; it is valid as long
    // as the fake stays installed.
    TFakeLineLayout& result = *fake;
    TLineLayout::Install(std::move(fake));
    return result;
}

std::vector<TModelLine> ModelLines(TDCFile& F)
{
    std::vector<TModelLine> lines;
    TTextStatus s;
    s.ActPos = 1;
    s.Absatz = true;
    s.nKZeile = 1;
    TLineLayout& layout = TLineLayout::Current();
    while (s.ActPos <= F.PosLast() - 5) {
        TModelLine line;
        line.Start = s.ActPos;
        // Read before the call, because a chapter tag in the line can change the count.
        line.Before = s.nKZeile;
        layout.NextLine(F, s);
        line.End = s.ActPos;
        line.Number = s.nKZeile - 1;
        for (int32_t p = line.Start; p + 1 < line.End && line.FirstTag < 0; ++p)
            if (F.GetChar(p) == '{' && F.GetChar(p + 1) == 'C')
                line.FirstTag = p;
        lines.push_back(line);
    }
    return lines;
}

const TModelLine& ModelLineOf(const std::vector<TModelLine>& lines, int32_t A)
{
    for (const TModelLine& line : lines)
        if (line.Start <= A && A < line.End)
            return line;
    if (lines.empty())
        throw std::logic_error("no lines");
    // A position that lies in no line gets the last one.
    return lines.back();
}

// The cache keeps 0 for "no number" and reads it as 1.
int32_t ModelNumber(const TModelLine& line, int32_t A)
{
    // In a line numbered 7 whose tag at 30 restarts at 1, position 29 has number 7 and position 30
    // has number 1. Without a tag, FirstTag is -1 and Number applies.
    const int32_t number = line.FirstTag > A ? line.Before : line.Number;
    return number == 0 ? 1 : number;
}
