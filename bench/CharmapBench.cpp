// The character map: switching to the largest block and to the glyphs of a
// font, and painting a screenful of cells, beside filling a plain list
// widget with the same characters.
#include "WindowBenchSupport.h"
#include "editor/charmap/TCharGrid.h"
#include "editor/charmap/TCharmapModel.h"
#include "platform/fonts/TFontStore.h"

#include <QImage>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

TSchrift FontNamed(const QString& name)
{
    TSchrift s = DefaultSchrift;
    s.SchriftSetFontName(name);
    return s;
}

// Returns an index into BlockItems, which is what ApplyBlock is given, not the block's Position.
// The first of equally large blocks wins, and an empty list gives 0.
int32_t LargestBlockItem(const TCharmapModel& map)
{
    int32_t best = 0;
    uint32_t bestCount = 0;
    for (size_t i = 0; i < map.BlockItems().size(); ++i) {
        const uint32_t n = CodePointCount(map.Blocks().Block(map.BlockItems()[i].Position).Ranges);
        if (n > bestCount) {
            best = int32_t(i);
            bestCount = n;
        }
    }
    return best;
}

void BM_SwitchToLargestBlock(benchmark::State& state)
{
    BenchApp();
    TCharmapModel map(false, QString());
    map.ApplyKind(TCharmapBlocks::kBlocks);
    TCharGrid grid;
    grid.resize(539, 250);
    const int32_t largest = LargestBlockItem(map);
    for (auto _ : state) {
        // Going to item 0 first makes the next call a real change of block in each round, unless
        // the largest is item 0 itself. The time covers both switches.
        map.ApplyBlock(0);
        map.ApplyBlock(largest);
        grid.SetCount(int32_t(map.CharCount()));
        grid.SetCurrent(map.CharIndex());
    }
    state.counters["cells"] = map.CharCount();
}
BENCHMARK(BM_SwitchToLargestBlock)->Unit(benchmark::kMicrosecond);

// Each switch reads the new font's coverage afresh: Linux Libertine O holds
// about 3,000 glyphs, DejaVu Sans twice as many.
void BM_SwitchToGlyphsOfFont(benchmark::State& state)
{
    BenchApp();
    TCharmapModel map(false, QString());
    map.ApplyKind(TCharmapBlocks::kBlocks);
    TCharGrid grid;
    const TSchrift fonts[] = {FontNamed("Linux Libertine O"), FontNamed("DejaVu Sans")};
    int which = 0;
    for (auto _ : state) {
        // The index flips before use, so the first round takes DejaVu Sans, the second Linux
        // Libertine O, and no round meets the font of the one before.
        map.SetSchrift(fonts[which ^= 1]);
        map.ApplyKind(TCharmapBlocks::kGlyphs);
        grid.SetCount(int32_t(map.CharCount()));
        // Back to blocks, so that the next round switches to glyphs anew; this step is timed as
        // well.
        map.ApplyKind(TCharmapBlocks::kBlocks);
    }
    // The time is a mean over both fonts; their glyph counts, read after the loop, give its scale.
    for (const char* family : {"Linux Libertine O", "DejaVu Sans"}) {
        TFontKey key;
        key.FaceName = family;
        state.counters[family] = TAppContext::Current().Global<TFontStore>().Face(key).GlyphCount();
    }
}
BENCHMARK(BM_SwitchToGlyphsOfFont)->Unit(benchmark::kMicrosecond);

void BM_PaintScreenOfCells(benchmark::State& state)
{
    BenchApp();
    TCharmapModel map(false, QString());
    map.ApplyKind(TCharmapBlocks::kBlocks);
    map.ApplyBlock(0);
    TCharGrid grid;
    // The callbacks hold map by reference, so map is declared before grid and outlives it.
    grid.CharAt = [&map](int32_t i) { return map.CharAt(uint32_t(i)); };
    grid.HasGlyph = [&map](char32_t c) { return map.HasGlyph(c); };
    grid.SetCellFont(map.CellFont());
    grid.resize(539, 250);
    // The grid keeps its 539 by 250 size, so larger cells mean fewer of them to paint.
    grid.SetCellSize(int32_t(state.range(0)), int32_t(state.range(0)));
    grid.SetCount(int32_t(map.CharCount()));
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        grid.render(&image);
    state.counters["columns"] = grid.Columns();
}
BENCHMARK(BM_PaintScreenOfCells)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);

// The plain way for comparison: one list item per character of the largest block.
void BM_FillQListWidgetWithLargestBlock(benchmark::State& state)
{
    BenchApp();
    TCharmapModel map(false, QString());
    map.ApplyKind(TCharmapBlocks::kBlocks);
    map.ApplyBlock(LargestBlockItem(map));
    for (auto _ : state) {
        // The list is made and destroyed within each round, so both count towards the time.
        QListWidget list;
        for (uint32_t i = 0; i < map.CharCount(); ++i) {
            const char32_t c = map.CharAt(i);
            // The length of 1 is needed because c is a single value without a terminator. A
            // character above U+FFFF becomes two UTF-16 units.
            list.addItem(QString::fromUcs4(&c, 1));
        }
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_FillQListWidgetWithLargestBlock)->Unit(benchmark::kMillisecond);

}  // namespace
