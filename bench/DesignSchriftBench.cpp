// Design-size metrics: TDesignSchrift.Get on a cache hit and a miss, and
// GetABC and GetKernAmount per character of a Latin, a Greek and a Hebrew
// text, beside QRawFont::advancesForGlyphIndexes for the same characters of
// the same font file at the same time. Fonts from fonts-liberation and
// fonts-dejavu-core.
#include "core/format/TFontList.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/fonts/TFontCache.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRawFont>
#include <vector>

namespace {

// The first benchmark argument is an index into this array, the second one into Texts. The
// argument lists at the registrations have to stay within both.
const char* const Families[] = {"Liberation Serif", "DejaVu Sans"};
const char16_t* const Texts[] = {
    u"Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae",
    u"\u039C\u1FC6\u03BD\u03B9\u03BD \u1F04\u03B5\u03B9\u03B4\u03B5 \u03B8\u03B5\u1F70 \u03A0\u03B7\u03BB\u03B7\u03CA\u03AC\u03B4\u03B5\u03C9",
    u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0 \u05D0\u05DC\u05D4\u05D9\u05DD \u05D0\u05EA \u05D4\u05E9\u05DE\u05D9\u05DD",
};

TAppContext& Context()
{
    static TAppContext context;
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this
    // function. The application itself is never deleted.
    static QGuiApplication* app = [] {
        static int argc = 1;
        static char name[] = "DesignSchriftBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    return context;
}

TSchrift Format(int family)
{
    // Called for its effect alone: context and application exist before the font list is asked for
    // an ID.
    Context();
    TSchrift s = DefaultSchrift;
    s.NID = int16_t(FontList().GetID(QString::fromUtf8(Families[family])));
    s.Size = 120;
    s.Charset = 1;
    return s;
}

std::vector<char32_t> Characters(int text)
{
    // Code points, not UTF-16 units, since the metrics are asked for by char32_t. Spaces and
    // punctuation stay in.
    std::vector<char32_t> out;
    for (const uint c : QString::fromUtf16(Texts[text]).toUcs4())
        out.push_back(c);
    return out;
}

void GetHit(benchmark::State& state)
{
    TDesignSchrift f(Context().Global<TFontStore>());
    const TSchrift s = Format(int(state.range(0)));
    // This first call, outside the timing, puts the font into the cache, so that the loop meets it
    // there from its first iteration.
    f.Get(s, false);
    for (auto _ : state)
        f.Get(s, false);
    state.SetLabel(Families[state.range(0)]);
}
BENCHMARK(GetHit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void GetMiss(benchmark::State& state)
{
    TDesignSchrift f(Context().Global<TFontStore>());
    const TSchrift s = Format(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The cache is reached through a function and not through f, so it is emptied here by
        // overwriting the entries in place, which needs the reference. The clock stands still
        // meanwhile, and only the Get that follows is timed.
        for (TFontCache& entry : FontCache()) {
            entry = TFontCache{};
            entry.Data.S.NID = -1;
        }
        state.ResumeTiming();
        f.Get(s, false);
    }
    state.SetLabel(Families[state.range(0)]);
}
BENCHMARK(GetMiss)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void GetABC(benchmark::State& state)
{
    // The font is chosen once, in the constructor, so the loop holds nothing but the calls per
    // character.
    TDesignSchrift f(Context().Global<TFontStore>(), Format(int(state.range(0))));
    const std::vector<char32_t> chars = Characters(int(state.range(1)));
    for (auto _ : state)
        for (const char32_t c : chars)
            benchmark::DoNotOptimize(f.GetABC(c));
    // One iteration runs through the whole text, so the time shown is per text. The item count
    // gives the rate per character.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(chars.size()));
}
BENCHMARK(GetABC)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kNanosecond);

void GetKernAmount(benchmark::State& state)
{
    TDesignSchrift f(Context().Global<TFontStore>(), Format(int(state.range(0))));
    const std::vector<char32_t> chars = Characters(int(state.range(1)));
    for (auto _ : state)
        for (size_t i = 1; i < chars.size(); ++i)
            benchmark::DoNotOptimize(f.GetKernAmount(chars[i - 1], chars[i]));
    // The loop pairs each character with the one before it: the Latin text has 67 characters and
    // so 66 pairs.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(chars.size() - 1));
}
BENCHMARK(GetKernAmount)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kNanosecond);

// Qt's advances of the same glyphs from the same file, for comparison.
void RawFontAdvances(benchmark::State& state)
{
    TFontKey key;
    key.FaceName = QString::fromUtf8(Families[state.range(0)]);
    // Context() also creates the application, which has to exist before a QRawFont is used.
    const TFontFace& face = Context().Global<TFontStore>().Face(key);
    const QRawFont raw(face.File(), 42.333);
    // The glyph indexes are looked up before the loop, so only the advances are timed. Qt gets all
    // glyphs in one call, while GetABC is called for one character at a time.
    QList<quint32> glyphs;
    for (const char32_t c : Characters(int(state.range(1))))
        glyphs << face.GlyphIndex(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.advancesForGlyphIndexes(glyphs));
    state.SetItemsProcessed(int64_t(state.iterations()) * glyphs.size());
}
BENCHMARK(RawFontAdvances)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kNanosecond);

}  // namespace
