// The line engines side by side: measure-only layout of script fixtures
// with the classic engine and the shaping engine at levels 1 and 2 (lines
// per second, nanoseconds per character, runs per line), a whole 1 MB main
// text with apparatus markup, and the draw time per shaped line (p50, p95)
// on the recording device and on an off-screen image.
#include "core/format/TAbsatz.h"
#include "core/format/TFontList.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "layout/THeaderRefs.h"
#include "layout/shaping/TShapedLine.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Measures how fast lines are laid out and drawn, without a window. A TSetup joins a text in
// memory with a document format and a paragraph format, and PrintLine takes line after line from
// it, with a TTextStatus carrying the position from one line to the next. The format's Rendering
// value chooses the engine, 0 for the classic one and 1 or 2 for shaping, and must be set before
// the layout. Each device context needs its logical units first. The script values travel as
// benchmark arguments and are cast back.
enum TScript { Latin, Greek, Hebrew, Arabic, Ethiopic };

// Creates the application context and the one QGuiApplication on the first call and returns the
// same context afterwards. The application object is left undeleted, so it is not torn down among
// the static objects at exit.
TAppContext& Context()
{
    static TAppContext context;
    static QGuiApplication* app = [] {
        // QGuiApplication keeps referring to argc and argv, so they must live as long as it does;
        // as plain locals they would be gone when the lambda returns.
        static int argc = 1;
        static char name[] = "ShapedLineBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    return context;
}

struct TScriptFixture {
    const char* Font;
    bool RTL;
    QByteArray Words;  // one paragraph's worth
};

// Each fixture's words end with a space, so that Paragraphs can repeat them without joining the
// last word to the first. Font points to a string literal and stays valid after the return.
TScriptFixture Fixture(TScript script)
{
    switch (script) {
    case Greek:
        return {"DejaVu Serif", false,
                "\xE1\xBC\x88\xCE\xBD\xCE\xB4\xCF\x81\xCE\xB1 \xCE\xBC\xCE\xBF\xCE\xB9 \xE1\xBC\x94\xCE\xBD\xCE\xBD\xCE\xB5"
                "\xCF\x80\xCE\xB5, \xCE\xBC\xCE\xBF\xE1\xBF\xA6\xCF\x83\xCE\xB1, \xCF\x80\xCE\xBF\xCE\xBB\xCF\x8D\xCF\x84"
                "\xCF\x81\xCE\xBF\xCF\x80\xCE\xBF\xCE\xBD, \xE1\xBD\x83\xCF\x82 \xCE\xBC\xCE\xAC\xCE\xBB\xCE\xB1 "
                "\xCF\x80\xCE\xBF\xCE\xBB\xCE\xBB\xE1\xBD\xB0 "};
    case Hebrew:
        return {"DejaVu Sans", true,
                "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA "
                "\xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90 \xD7\x90\xD6\xB1\xD7\x9C\xD6\xB9\xD7\x94\xD6\xB4\xD7\x99"
                "\xD7\x9D \xD7\x90\xD6\xB5\xD7\xAA \xD7\x94\xD6\xB7\xD7\xA9\xD6\xBC\xD7\x81\xD6\xB8\xD7\x9E\xD6\xB7\xD7\x99"
                "\xD6\xB4\xD7\x9D "};
    case Arabic:
        return {"Amiri", true,
                "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
                "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x8A\xD9\x85\xD8\x8C \xD8\xA7\xD9\x84\xD8\xAD\xD9\x85\xD8\xAF "};
    case Ethiopic:
        return {"Noto Sans Ethiopic", false,
                "\xE1\x89\xA0\xE1\x88\xB5\xE1\x88\x9D \xE1\x8A\xA0\xE1\x89\xA5 \xE1\x8B\x88\xE1\x8B\x88\xE1\x88\x8D"
                "\xE1\x8B\xB5 \xE1\x8B\x88\xE1\x88\x98\xE1\x8A\x95\xE1\x8D\x88\xE1\x88\xB5 \xE1\x89\x85\xE1\x8B\xB1"
                "\xE1\x88\xB5\xE1\x8D\xA2 "};
    case Latin:
    default:
        return {"Liberation Serif", false, "Arma virumque cano, Troiae qui primus ab oris Italiam fato profugus "};
    }
}

// A part of paragraphs of the fixture's words, and the plain paragraph
// format in its font; the format's rendering level chooses the engine.
struct TSetup {
    TAppContext& App = Context();  // first: the members below need it
    std::unique_ptr<TDCFile> Part;
    TDateiFormat Format{nullptr, false};
    TAbsatz Absatz;
    // Counts UTF-16 units, not bytes, line ends included, and is the divisor of ns_per_char. The
    // Latin fixture has 68 characters, so six copies and a CRLF make 410 and 40 paragraphs 16,400;
    // a layout pass of 1.64 ms is then 100 ns per character.
    int32_t Characters = 0;

    TSetup(const QByteArray& text, const char* font, bool rtl)
    {
        // The text is handed over as a bare pointer without a length, so it must not contain a
        // zero byte.
        Part = TDCFile::CreateVirtual(nullptr, text.constData());
        Characters = int32_t(QString::fromUtf8(text).size());
        TAbsatzTeil& p = Absatz.A[0];
        p.Schrift = DefaultSchrift;
        p.Schrift.NID = int16_t(FontList().GetID(font));
        p.Schrift.Size = 110;
        p.Schrift.SetFontStyle(TSchrift::fsRTL, rtl);
        p.Left = 0;
        p.Right = 1200;
        p.VonRand = 0;
        // The width has to agree with the edges set above: 1200 - 0.
        p.Breite = 1200;
        p.Einzug = 0;
        p.Zeile = -150;
        p.AbstVor = p.AbstNach = 0;
        p.Align = 'B';
        p.AutoHyph = 0;
    }
};

QByteArray Paragraphs(const QByteArray& words, int32_t paragraphs)
{
    QByteArray text;
    for (int32_t n = 0; n < paragraphs; ++n) {
        for (int32_t k = 0; k < 6; ++k)
            text += words;
        text += "\r\n";
    }
    return text;
}

// A main text of about 1 MB with an apparatus entry in every sentence.
QByteArray MainText()
{
    QByteArray text;
    const QByteArray sentence = "Gallia est omnis divisa in partes tres, quarum unam {W1\\incolunt\\W} Belgae, "
                                "aliam Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli appellantur. ";
    // The size is tested once per paragraph of five sentences, so the text ends up less than one
    // paragraph over 1,000,000 bytes. The entry markup counts towards it.
    while (text.size() < 1000000) {
        for (int k = 0; k < 5; ++k)
            text += sentence;
        text += "\r\n";
    }
    return text;
}

// Makes one logical unit a hundredth of a millimetre at whatever resolution the target has. At 600
// dpi, 32,766 units become 600 * 32766 / 25.4 / 100 = 7740 pixels, and at 96 dpi 1238. The order
// is that of GDI's isotropic mapping: mode, window extent, then viewport extent.
void SetUpLogicalUnits(TDeviceContext& dc)
{
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100)));
}

// Lays the whole part out; the number of lines.
int32_t LayoutPart(TDeviceContext& dc, TSetup& setup, uint32_t flags)
{
    TTextStatus ts;
    // Positions in a part count from 1. The same starting state is set up wherever a text is
    // walked from its beginning.
    ts.ActPos = 1;
    ts.PosLastSchr = ts.PosBerSchr = -1;
    ts.Absatz = true;
    int32_t lines = 0;
    while (ts.ActPos <= setup.Part->PosLast() - 5) {
        TLineResult r;
        // PrintLine moves ActPos on to the next line. If it ever stays where it was, the check
        // below ends the loop, which would otherwise run forever.
        const int32_t before = ts.ActPos;
        PrintLine(dc, *setup.Part, setup.Format, setup.Absatz, ts, 0, Ansicht::Printer, 0, nullptr, flags, nullptr, r);
        ++lines;
        if (ts.ActPos <= before)
            break;
    }
    return lines;
}

void BM_LayoutScript(benchmark::State& state)
{
    const auto script = TScript(state.range(0));
    const auto engine = uint8_t(state.range(1));
    const TScriptFixture fixture = Fixture(script);
    TSetup setup(Paragraphs(fixture.Words, 40), fixture.Font, fixture.RTL);
    // The setup is the same for all three levels; only this value changes the engine that
    // PrintLine uses.
    setup.Format.Rendering = engine;
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, Context().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    // Summed over all passes, since the counter below divides by the time of the whole run.
    int64_t lines = 0;
    for (auto _ : state)
        lines += LayoutPart(dc, setup, 0);
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    // Rate and inverse of characters in billions: nanoseconds per character.
    state.counters["ns_per_char"] = benchmark::Counter(double(setup.Characters) * double(state.iterations()) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Done after the timed loop, so it does not affect the times. Level 0 is skipped, as it does
    // not use TShapedLine.
    if (engine > 0) {
        // Runs per line, from the engine's own line object.
        TTextStatus ts;
        ts.ActPos = 1;
        ts.PosLastSchr = ts.PosBerSchr = -1;
        ts.Absatz = true;
        int64_t runs = 0, counted = 0;
        // A sample of at most 50 lines is enough for the average, and the cap also bounds the
        // loop, which has no check for progress of its own.
        for (; counted < 50 && ts.ActPos <= setup.Part->PosLast() - 5; ++counted) {
            TLineResult r;
            uint32_t flags = 0;
            TShapedLine line(dc, *setup.Part, setup.Format, setup.Absatz, ts, 0, Ansicht::Printer, 0, nullptr, flags,
                             HeaderRefs(), r);
            // The line must be run before its runs are counted; the shared ts then leads to the
            // next line.
            line.Run();
            runs += int64_t(line.Runs().size());
        }
        state.counters["runs_per_line"] = counted > 0 ? double(runs) / double(counted) : 0;
    }
}

void BM_FullMainText(benchmark::State& state)
{
    // Built once and kept for all three levels, so the text of about 1 MB is not generated again;
    // creating it falls before the timed loop.
    static TSetup* setup = new TSetup(MainText(), "Liberation Serif", false);
    setup->Format.Rendering = uint8_t(state.range(0));
    TRecordingTarget target(600, 600);
    TDeviceContext dc(target, Context().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    int64_t lines = 0;
    for (auto _ : state)
        lines = LayoutPart(dc, *setup, 0);
    state.counters["lines"] = double(lines);
}

// Takes the times by value, so sorting leaves the caller's order alone. The index is floor(p * n),
// held to the last element: 200 times and p = 0.95 give index 190, the 191st smallest. No times
// give 0.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(std::min<double>(double(v.size()) - 1, std::floor(p * double(v.size()))))];
}

// Draw time per line: each iteration lays out and draws the next line.
void BM_DrawShapedLine(benchmark::State& state)
{
    const auto engine = uint8_t(state.range(0));
    const bool image = state.range(1) != 0;
    const TScriptFixture fixture = Fixture(Latin);
    static TSetup* setup = new TSetup(Paragraphs(fixture.Words, 40), fixture.Font, fixture.RTL);
    setup->Format.Rendering = engine;
    TRecordingTarget recording(600, 600);
    TImageTarget picture(QSize(96 * 7, 96), 96);
    // Both targets exist in each run and only one is drawn on; the cast gives the two branches a
    // common type.
    TDrawTarget& target = image ? static_cast<TDrawTarget&>(picture) : recording;
    TDeviceContext dc(target, Context().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    std::vector<double> times;
    TTextStatus ts;
    for (auto _ : state) {
        // The benchmark may ask for more lines than the text has, so at its end the walk starts
        // over with a fresh status. The empty list marks the first pass, when ts is not yet set
        // up.
        if (times.empty() || ts.ActPos > setup->Part->PosLast() - 5) {
            ts = TTextStatus();
            ts.ActPos = 1;
            ts.PosLastSchr = ts.PosBerSchr = -1;
            ts.Absatz = true;
        }
        // Set back before each line, so that lines from further down the text are also drawn at
        // the top of the picture, which is only 96 pixels high.
        ts.YZeile = 0;
        TLineResult r;
        // Each line is timed by itself, because the percentiles need single times and the
        // benchmark's own clock gives only a mean.
        const auto t0 = std::chrono::steady_clock::now();
        PrintLine(dc, *setup->Part, setup->Format, setup->Absatz, ts, 0, Ansicht::Printer, 0, nullptr,
                  PrintFlags::Position, nullptr, r);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        // Empties the recording after the time is taken, so that it does not grow from line to
        // line and the clearing is not counted.
        if (!image)
            recording.Clear();
    }
    state.counters["p50_us"] = Percentile(times, 0.5);
    state.counters["p95_us"] = Percentile(times, 0.95);
}

}  // namespace

// Five scripts at three levels make 15 runs; the order of the lists must match range(0) and
// range(1).
BENCHMARK(BM_LayoutScript)->ArgsProduct({{Latin, Greek, Hebrew, Arabic, Ethiopic}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullMainText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
// Four runs: levels 0 and 2, each on the recording target (0) and on the image (1).
BENCHMARK(BM_DrawShapedLine)->ArgsProduct({{0, 2}, {0, 1}});
