/*
 * Collects the character map's blocks into one list and converts between positions in a block and
 * code points. The constructor appends the table's blocks, the scripts and one empty glyph block
 * in that order, noting where each kind starts; the user's blocks can then only go at the end.
 * KindFirst and KindLast turn these starts into index ranges, so an insertion before the end would
 * shift the later kinds. Ranges come in through AddRange, which applies the lower limit.
 */
#include "editor/charmap/TCharmapBlocks.h"

#include "core/numbers/NumberParsing.h"
#include "resources/StringTable.h"
#include "resources/UnicodeBlockTable.h"

#include <QFile>
#include <QTextStream>
#include <QtEndian>

namespace {

constexpr int64_t FirstShown = 0x20;  // control characters have no cell
constexpr int32_t GlyphBlockTextId = 486;

// Cuts spaces, tabs and other characters up to U+0020 from both ends; a no-break space stays.
QString TrimControls(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 0x20)
        ++a;
    while (b > a && s[b - 1].unicode() <= 0x20)
        --b;
    return s.mid(a, b - a);
}

}  // namespace

uint32_t CodePointCount(const TUnicodeRangeArr& ranges)
{
    uint32_t n = 0;
    for (const TUnicodeRange& r : ranges)
        n += r.Count;
    return n;
}

// With ranges of 3 from U+0041 and 2 from U+0061, position 4 passes the first range, leaving 4 - 3
// = 1, and gives U+0062. A position past the end gives 0.
char32_t CodePointAt(const TUnicodeRangeArr& ranges, uint32_t position)
{
    for (const TUnicodeRange& r : ranges) {
        if (position < r.Count)
            return char32_t(r.C1 + position);
        position -= r.Count;
    }
    return 0;
}

int32_t PositionOf(const TUnicodeRangeArr& ranges, char32_t c)
{
    uint32_t before = 0;
    for (const TUnicodeRange& r : ranges) {
        // The first test keeps the unsigned subtraction from wrapping. For U+0062 in the example
        // above the result is 3 + 1 = 4. If ranges overlap, the earliest one that holds c decides.
        if (c >= r.C1 && c - r.C1 < r.Count)
            return int32_t(before + (c - r.C1));
        before += r.Count;
    }
    return -1;
}

TCharmapBlocks::TCharmapBlocks()
{
    for (const TUnicodeBlockRow& row : UnicodeBlockTable())
        AddBlock(row.First, row.Last, QString::fromLatin1(row.Name));
    FScriptBlocksStart = int32_t(FBlocks.size());
    ReadScripts(UnicodeScriptsResource());
    FExistingBlocksStart = int32_t(FBlocks.size());
    // The glyph block exists from the start, though empty, so its index is valid before any font
    // has been read.
    FBlocks.push_back({LoadStr(GlyphBlockTextId), {}});
    FUserBlocksStart = int32_t(FBlocks.size());
}

// A record whose runs are all empty starts no block; its name is spent on
// the first run that does.
void TCharmapBlocks::ReadScripts(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype at = 0;
    auto fits = [&](qsizetype n) { return at + n <= size; };
    while (fits(2)) {
        // A record is a 16-bit name length, the Latin-1 name, a 16-bit run count and the runs,
        // each a 32-bit first code point and a 16-bit count, all little-endian.
        const uint16_t nameLength = qFromLittleEndian<uint16_t>(p + at);
        at += 2;
        // Checks the name and the run count after it in one go. Data cut short ends the reading,
        // and the blocks added so far stay.
        if (!fits(nameLength + 2))
            return;
        QString name = QString::fromLatin1(reinterpret_cast<const char*>(p + at), nameLength);
        at += nameLength;
        const uint16_t runs = qFromLittleEndian<uint16_t>(p + at);
        at += 2;
        // The offset advances in the loop header, so a run skipped by continue is still stepped
        // over.
        for (uint16_t i = 0; i < runs && fits(6); ++i, at += 6) {
            const int32_t first = qFromLittleEndian<int32_t>(p + at);
            const uint16_t count = qFromLittleEndian<uint16_t>(p + at + 4);
            if (count < 1 || first < 0)
                continue;
            if (!name.isEmpty()) {
                // Computed in 64 bits, because first + count - 1 may exceed the 32-bit range.
                AddBlock(first, int64_t(first) + count - 1, name);
                // The empty name sends the record's later runs to the block just added.
                name.clear();
            } else if (!FBlocks.empty()) {
                AddRange(FBlocks.size() - 1, first, int64_t(first) + count - 1);
            }
        }
    }
}

void TCharmapBlocks::AddBlock(int64_t first, int64_t last, const QString& name)
{
    // The block is added even if its range turns out empty once the lower limit is applied.
    FBlocks.push_back({name, {}});
    AddRange(FBlocks.size() - 1, first, last);
}

void TCharmapBlocks::AddRange(size_t block, int64_t first, int64_t last)
{
    // A range from 0 to 7F is stored as first 20 with a count of 60, all hexadecimal.
    first = std::max(first, FirstShown);
    if (last < first)
        return;
    FBlocks[block].Ranges.push_back({uint32_t(first), uint32_t(last - first + 1)});
}

void TCharmapBlocks::LoadUserBlocks(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    // Each call appends, so loading the same file twice lists its blocks twice.
    while (!in.atEnd())
        ReadUserLine(in.readLine());
}

// "Name = 0391..03A9; 03B1": hexadecimal pieces; an invalid start counts
// as U+0020, a piece ending before its start is skipped.
void TCharmapBlocks::ReadUserLine(const QString& rawLine)
{
    const QString line = TrimControls(rawLine);
    if (line.isEmpty() || line.startsWith(u'#'))
        return;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    const QString name = TrimControls(line.left(equals));
    if (name.isEmpty())
        return;
    // "Name = 0391..03A9; 03B1" makes one block with two ranges, 25 code points from U+0391 and 1
    // from U+03B1.
    bool started = false;
    QString rest = TrimControls(line.mid(equals + 1));
    while (!rest.isEmpty()) {
        const qsizetype semi = rest.indexOf(u';');
        const QString piece = semi < 0 ? rest : rest.left(semi);
        rest = semi < 0 ? QString() : TrimControls(rest.mid(semi + 1));
        const qsizetype dots = piece.indexOf(QStringLiteral(".."));
        const int64_t start = std::max<int64_t>(HexToInt(dots < 0 ? piece : piece.left(dots)), FirstShown);
        // The end is not raised like the start: "10..1F" becomes 20 to 1F and is skipped, while a
        // lone "10" takes the raised start and gives U+0020.
        const int64_t end = dots < 0 ? start : HexToInt(piece.mid(dots + 2));
        if (end < start)
            continue;
        if (!started)
            AddBlock(start, end, name);
        else
            AddRange(FBlocks.size() - 1, start, end);
        // Set only after a usable piece, so a line without one adds no block.
        started = true;
    }
}

int32_t TCharmapBlocks::KindFirst(int32_t kind) const
{
    switch (kind) {
    case kScripts: return FScriptBlocksStart;
    case kGlyphs: return FExistingBlocksStart;
    case kUser: return FUserBlocksStart;
    // The plain and the sorted block list cover the same indexes.
    default: return 0;
    }
}

int32_t TCharmapBlocks::KindLast(int32_t kind) const
{
    switch (kind) {
    case kScripts: return FExistingBlocksStart - 1;
    case kGlyphs: return FUserBlocksStart - 1;
    // Without user blocks this is one less than KindFirst, so a loop from first to last runs zero
    // times.
    case kUser: return int32_t(FBlocks.size()) - 1;
    default: return FScriptBlocksStart - 1;
    }
}

void TCharmapBlocks::FillGlyphBlock(const std::vector<TCodeRange>& coverage)
{
    // Adds to what is already there; call ClearGlyphBlock before filling again, or the code points
    // appear twice.
    for (const TCodeRange& r : coverage)
        AddRange(size_t(FExistingBlocksStart), r.First, r.Last);
}

void TCharmapBlocks::ClearGlyphBlock()
{
    // Only the ranges go. The block itself stays, since removing it would shift the user's blocks.
    FBlocks[size_t(FExistingBlocksStart)].Ranges.clear();
}
