#pragma once

#include <cstdint>
#include <functional>

class TSpBlockInfo;

// The height (fine units) of the column header in force at text position
// A of the block's text; 0 when there is none.
using TColumnHeaderHeight = std::function<int32_t(int32_t A)>;

// Places the lines of Block in the columns of their sections and gives
// each its top (Y, relative to the block's top), its column (Spalte, from
// 1) and its line number within the column (nSZ). A group of lines with
// one column layout is balanced so that its columns end level; forced
// column breaks, orphan control and keep rules move column ends; lines
// beyond the section's columns (at most 8) go to 0x3FFFFFFF, below any
// page.
//
// With Justify (and no forced break pending) the shorter columns are
// spread to the longest baseline; with Extra > 0 that free space is spread
// over the block too. Added space goes into the gaps between lines in
// proportion to what each line may take (maxAdd), the rounding remainder
// carried from gap to gap, so the added spaces sum exactly. Without either
// no line moves beyond its natural place.
//
// Block.Hoehe becomes the lowest column bottom (baseline plus paragraph
// space); the result is by how much it grew. All values fine units. Lines
// are written only where they change, so that saved blocks keep sharing
// them.
int32_t BalanceBlockColumns(TSpBlockInfo& Block, bool Justify, int32_t Extra,
                            const TColumnHeaderHeight& ColumnHeaderHeight);
