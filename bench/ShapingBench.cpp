// Nanoseconds per character of the OpenType font machine per script:
// TextBreite on a fresh machine (cold) and again on the same string (warm),
// Print on the recording device, and beside them a bare hb_shape of the same
// string on the same font and size. Last, the hit rates and evictions of the
// script and feature caches over about 1 MB of mixed text in many formats.
#include "HarfBuzzFloor.h"
#include "core/format/TFontList.h"
#include "core/numbers/Units.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shaping/TOpenTypeFeaturesCache.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/TShapeFace.h"

#include <benchmark/benchmark.h>

#include <hb.h>

#include <memory>
#include <random>

namespace {

// Times measuring, printing and bare shaping of five short strings, then reads cache statistics
// after a run of mixed formats. The benchmark argument picks a row of the fixture table, and
// FormatOf turns that row into the format each variant works with, so the figures can be set side
// by side. What stands before a timing loop is untimed preparation. The context outlives the
// single benchmark, while a font machine lives for one benchmark or one iteration.
struct TFixture {
    const char* family;
    const char16_t* text;
    bool rtl;
};

// The row number is the "script" argument, so the ranges registered at the end must match the
// valid indices 0 to 4. The mixed-text benchmark takes its bound from the array itself. The first
// two rows share font and direction and differ only in text.
const TFixture Fixtures[] = {
    {"Noto Serif", u"The first office of the affluent fisher is to find the flow of fine words.", false},
    {"Noto Serif", u"\u1F00\u03BD\u03B4\u03C1\u03B1 \u03BC\u03BF\u03B9 \u1F10\u03BD\u03BD\u03B5\u03C0\u03B5, \u03BC\u03BF\u1FE6\u03C3\u03B1, \u03C0\u03BF\u03BB\u03CD\u03C4\u03C1\u03BF\u03C0\u03BF\u03BD", false},
    {"Ezra SIL", u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA \u05D1\u05B8\u05BC\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD \u05D0\u05B5\u05EA \u05D4\u05B7\u05E9\u05B8\u05BC\u05C1\u05DE\u05B7\u05D9\u05B4\u05DD", true},
    {"Noto Sans Arabic", u"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062D\u0645\u0646 \u0627\u0644\u0631\u062D\u064A\u0645 \u0627\u0644\u062D\u0645\u062F \u0644\u0644\u0647 \u0631\u0628 \u0627\u0644\u0639\u0627\u0644\u0645\u064A\u0646", true},
    {"Noto Sans Devanagari", u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0939\u093F\u0928\u094D\u0926\u0940 \u0938\u0902\u0938\u094D\u0915\u0943\u0924 \u092D\u093E\u0937\u093E", false},
};

// Built on the first call and kept until the program ends. Each benchmark calls it before
// FormatOf, so the context exists by the time the font list is asked.
TAppContext& Context()
{
    static TAppContext context;
    return context;
}

TSchrift FormatOf(const TFixture& f, int32_t size = 120)
{
    TSchrift s = DefaultSchrift;
    s.NID = int16_t(FontList().GetID(f.family));
    s.Size = size;
    if (f.rtl)
        s.SetFontStyle(TSchrift::fsRTL, true);
    return s;
}

TOpenTypeString TextOf(const TFixture& f)
{
    TOpenTypeString s;
    s.Append(QString::fromUtf16(f.text));
    return s;
}

// Time per character: the iteration's time divided by the string's length.
benchmark::Counter TimePerChar(int64_t chars)
{
    // The library multiplies the count by the iterations, divides by the elapsed time and inverts
    // the result. With 50 characters and 1000 iterations in 5 ms that is 50,000 / 0.005 s = 10
    // million per second, inverted 100 ns per character.
    return benchmark::Counter(double(chars), benchmark::Counter::kIsIterationInvariantRate
                                                 | benchmark::Counter::kInvert);
}

void BM_TextBreiteCold(benchmark::State& state)
{
    Context();
    const TFixture& f = Fixtures[state.range(0)];
    TSchrift format = FormatOf(f);
    const TOpenTypeString text = TextOf(f);
    for (auto _ : state) {
        // Built inside the loop, so construction and SetSchrift belong to the cold time. Only the
        // machine is new: the shared script and feature caches are not reset between iterations.
        TFMUsp10OT m;
        // The direction goes in twice, as a style flag in the format and as this argument. Both
        // come from f.rtl and must agree.
        m.SetSchrift(format, f.rtl, 0, true);
        benchmark::DoNotOptimize(m.TextBreite(text, 0));
    }
    state.counters["time/char"] = TimePerChar(text.Len());
}

void BM_TextBreiteWarm(benchmark::State& state)
{
    Context();
    const TFixture& f = Fixtures[state.range(0)];
    TSchrift format = FormatOf(f);
    const TOpenTypeString text = TextOf(f);
    TFMUsp10OT m;
    m.SetSchrift(format, f.rtl, 0, true);
    // An untimed first call, so that even the first timed one meets a string this machine has
    // already measured.
    m.TextBreite(text, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.TextBreite(text, 0));
    state.counters["time/char"] = TimePerChar(text.Len());
}

void BM_PrintRecording(benchmark::State& state)
{
    Context();
    const TFixture& f = Fixtures[state.range(0)];
    TSchrift format = FormatOf(f);
    const TOpenTypeString text = TextOf(f);
    TRecordingTarget target;
    TDeviceContext dc(target, Context().Global<TFontStore>());
    TFMUsp10OT m;
    m.SetSchrift(format, f.rtl, 0, true);
    m.SetJust(500, 0, 0);
    for (auto _ : state) {
        m.Print(dc, QPoint(0, 1000), nullptr, text);
        // Empties the recording so that it does not grow with the iteration count. The clearing is
        // inside the loop and counts towards the time.
        target.Clear();
    }
    state.counters["time/char"] = TimePerChar(text.Len());
}

void BM_BareHbShape(benchmark::State& state)
{
    Context();
    const TFixture& f = Fixtures[state.range(0)];
    TSchrift format = FormatOf(f);
    // The font comes from the script cache under the same format the machines are given, which
    // keeps face and size equal on both sides.
    const TShapeFont& font = *ScriptCaches().Font(ScriptCaches().Get(format));
    const QString text = QString::fromUtf16(f.text);
    // One buffer serves all iterations, so creating and destroying it stays out of the time.
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        ShapeOnce(buffer, font.Font(), text);
    }
    hb_buffer_destroy(buffer);
    state.counters["time/char"] = TimePerChar(text.size());
}

// About 1 MB of runs of the fixtures in 12 sizes and 8 feature settings,
// each measured by its own machine as the line engine does.
void BM_CacheRatesOverMixedText(benchmark::State& state)
{
    Context();
    for (auto _ : state) {
        // The fixed seed gives the same sequence of fixtures, sizes and flags in each run, so the
        // rates can be compared between runs.
        std::mt19937 rng(7);
        int64_t bytes = 0;
        while (bytes < (1 << 20)) {
            const TFixture& f = Fixtures[rng() % std::size(Fixtures)];
            // Sizes run from 80 to 190 in steps of 10. With 8 flags and 4 different pairs of font
            // and direction, at most 4 * 12 * 8 = 384 distinct formats occur.
            TSchrift format = FormatOf(f, 80 + 10 * int32_t(rng() % 12));
            format.OTFlags.SetOTFlag(int32_t(rng() % 8), 1);
            TFMUsp10OT m;
            m.SetSchrift(format, f.rtl, 0, true);
            const TOpenTypeString text = TextOf(f);
            benchmark::DoNotOptimize(m.TextBreite(text, 0));
            bytes += text.Len() * 2;
        }
    }
    // The lower bound of 1 avoids dividing by zero when a cache was never asked: 0 of 0 gives 0,
    // while 3 hits and 1 miss give 0.75.
    const auto rate = [](int64_t hits, int64_t misses) { return double(hits) / double(std::max<int64_t>(1, hits + misses)); };
    const TScriptCaches::TStatistics& sc = ScriptCaches().Statistics();
    const TOpenTypeFeaturesCache::TStatistics& fc = OpenTypeFeaturesCache().Statistics();
    state.counters["script hit rate"] = rate(sc.Hits, sc.Misses);
    state.counters["script evictions"] = double(sc.Evictions);
    state.counters["feature hit rate"] = rate(fc.Hits, fc.Misses);
    state.counters["feature evictions"] = double(fc.Evictions);
}

}  // namespace

BENCHMARK(BM_TextBreiteCold)->DenseRange(0, 4)->ArgName("script");
BENCHMARK(BM_TextBreiteWarm)->DenseRange(0, 4)->ArgName("script");
BENCHMARK(BM_PrintRecording)->DenseRange(0, 4)->ArgName("script");
BENCHMARK(BM_BareHbShape)->DenseRange(0, 4)->ArgName("script");
// One iteration already covers the whole megabyte. A second pass would start on caches filled by
// the first and change the rates.
BENCHMARK(BM_CacheRatesOverMixedText)->Iterations(1)->Unit(benchmark::kMillisecond);
