#pragma once

#include "platform/fonts/TFontFace.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A run of code points of a block.
struct TUnicodeRange {
    uint32_t C1;     // first code point
    uint32_t Count;  // at least 1
};
using TUnicodeRangeArr = std::vector<TUnicodeRange>;

struct TCharmapBlock {
    QString Name;
    TUnicodeRangeArr Ranges;
};

// The code points of a block in range order: position i is the i-th of them.
uint32_t CodePointCount(const TUnicodeRangeArr& ranges);
char32_t CodePointAt(const TUnicodeRangeArr& ranges, uint32_t position);
// The position of c, -1 when the block does not hold it.
int32_t PositionOf(const TUnicodeRangeArr& ranges, char32_t c);

// All blocks the character map offers, of every kind, in one list: the
// Unicode block table, the scripts from ScriptBlocksStart, the one block of
// the font's glyphs at ExistingBlocksStart, and the user's blocks from
// UserBlocksStart to the end. No range starts below U+0020.
class TCharmapBlocks {
public:
    // The kinds of block lists, as the map's kind list offers them.
    enum TKind : int32_t { kBlocks, kBlocksSorted, kScripts, kGlyphs, kUser };

    // The block table and the scripts; no user blocks.
    TCharmapBlocks();

    // Reads the user's block file ("name = piece; piece ...", pieces
    // hexadecimal "start" or "start..end"); a missing or unreadable file
    // adds nothing, bad lines and pieces are skipped.
    void LoadUserBlocks(const QString& path);
    // Reads script data records (the build's resource); one without a name
    // goes on the script before it.
    void ReadScripts(const QByteArray& data);

    void AddBlock(int64_t first, int64_t last, const QString& name);
    // A first below U+0020 is raised to it; an empty range adds nothing.
    void AddRange(size_t block, int64_t first, int64_t last);

    const std::vector<TCharmapBlock>& Blocks() const { return FBlocks; }
    const TCharmapBlock& Block(int32_t index) const { return FBlocks[size_t(index)]; }
    int32_t ScriptBlocksStart() const { return FScriptBlocksStart; }
    int32_t ExistingBlocksStart() const { return FExistingBlocksStart; }
    int32_t UserBlocksStart() const { return FUserBlocksStart; }
    bool HasUserBlocks() const { return int32_t(FBlocks.size()) > FUserBlocksStart; }

    // The first and last block index of a kind.
    int32_t KindFirst(int32_t kind) const;
    int32_t KindLast(int32_t kind) const;

    // The font's glyph block: filled from its coverage, emptied when the
    // font changes.
    void FillGlyphBlock(const std::vector<TCodeRange>& coverage);
    void ClearGlyphBlock();
    bool GlyphBlockFilled() const { return !FBlocks[size_t(FExistingBlocksStart)].Ranges.empty(); }

private:
    void ReadUserLine(const QString& line);

    std::vector<TCharmapBlock> FBlocks;
    int32_t FScriptBlocksStart = 0;
    int32_t FExistingBlocksStart = 0;
    int32_t FUserBlocksStart = 0;
};
