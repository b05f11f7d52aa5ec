#pragma once

#include <QString>
#include <cstdint>

// What the main text reads of its document's page-break state: the line
// and page records the page layout stored. Each query answers false when
// the stored data do not cover the position, and the main text then
// computes the answer itself.
class TPageBreakState {
public:
    virtual ~TPageBreakState() = default;

    // The stored line around A: Zl1 its start, Zl2 the next line's start,
    // Zl3 the end of the line after that.
    virtual bool StoredLine(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3) = 0;
    // The chapter line number kept for A's line, and that line's start.
    virtual bool StoredChapterLine(int32_t A, int32_t& nKZ, int32_t& lineStart) = 0;
    // The page holding A: its number, written in the page's style, and the
    // 1-based number of A's line on it (0 before its first line).
    virtual bool StoredPageLine(int32_t A, int32_t& page, QString& pageText, int32_t& lineOnPage) = 0;
};
