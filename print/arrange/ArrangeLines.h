#pragma once

#include <cstdint>

class TSpBlockInfo;

// Line-level helpers of the page arrangement. Lines are 1-based.

// The lines of Block that take a page line number.
int32_t CountNumberedLines(const TSpBlockInfo& Block);

// Whether a block of n lines may be split after line k (0 and n always).
bool LineMayEndPage(const TSpBlockInfo& Block, int32_t n, int32_t k);

// Hands Extra (fine units) to lines From..To in proportion to their maxAdd;
// every line's top moves down by what the lines up to it received. With
// Proportional the last line's share stays out, with Cap no more than the
// lines may take is handed out.
void DistributeSpace(TSpBlockInfo& Block, int32_t From, int32_t To, int32_t Extra, bool Cap, bool Proportional);

// A block's height reaches its lowest baseline; on the page it needs the
// room of its last line's descent too.
int32_t HeightOnPage(const TSpBlockInfo& Block);
