// Draw time per line of the classic engine, on the recording device and on
// an off-screen image at 96 and 300 dpi, beside Qt's own drawText of the
// same lines' plain text in the same font. Each iteration lays out and
// draws one line of a 200-line fixture; p50 and p95 are taken over the
// repetitions.
#include "core/format/TAbsatz.h"
#include "core/format/TFontList.h"
#include "core/format/TMargin.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The values double as benchmark arguments: ArgsProduct passes them as integers and the benchmark
// casts them back.
enum TFixture { Latin, Hebrew };
enum TDevice { Recording, Image96, Image300 };

constexpr int32_t Lines = 200;

TAppContext& Context()
{
    static TAppContext context;
    // QGuiApplication keeps referring to argc and argv after its constructor, so both are static.
    // The application is made once and never deleted.
    static QGuiApplication* app = [] {
        static int argc = 1;
        static char name[] = "ClassicLineDrawBench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    return context;
}

// For "dolor sit" this gives {F, the properties of s, a backslash, the words and \F}, so the
// format spans just those words.
QByteArray Area(const TSchrift& s, const QByteArray& text)
{
    return "{F" + s.ToAnsiString(nullptr, nullptr, 0) + "\\" + text + "\\F}";
}

QByteArray Text(TFixture fixture)
{
    TSchrift dotted = TSchrift::UndefinedInstance();
    dotted.Underline = 3;
    TSchrift rtl = TSchrift::UndefinedInstance();
    rtl.SetFontStyle(TSchrift::fsRTL, true);
    QByteArray text;
    for (int32_t n = 0; n < Lines; ++n) {
        if (fixture == Latin) {
            text += "Lorem ipsum " + Area(dotted, "dolor sit") + " amet, consectetur adipiscing elit";
            if (n % 7 == 0)
                text += "{O\\a margin note\\O}";
        } else {
            text += Area(rtl, "\xD7\xA9\xD7\x81\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D \xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8"
                    "\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7\xAA \xD7\x93\xD6\xB9\xD6\xBC");
        }
        // TSetup finds the line starts by this pair, so each line must end with it.
        text += "\r\n";
    }
    return text;
}

struct TSetup {
    TAppContext& App = Context();  // first: the members below need it
    std::unique_ptr<TDCFile> Part;
    TDateiFormat Format{nullptr, false};
    TAbsatz Absatz;
    std::vector<int32_t> Starts;  // each line's start
    std::vector<QString> Plain;   // each line's plain text

    explicit TSetup(TFixture fixture)
    {
        Part = TDCFile::CreateVirtual(nullptr, Text(fixture).constData());
        TAbsatzTeil& p = Absatz.A[0];
        p.Schrift = DefaultSchrift;
        p.Schrift.NID = int16_t(FontList().GetID(fixture == Latin ? "Liberation Serif" : "DejaVu Sans"));
        p.Schrift.Size = 110;
        p.Left = 0;
        p.Right = 1200;
        p.Einzug = 0;
        p.Zeile = -150;
        p.AbstVor = p.AbstNach = 0;
        p.Align = 'B';
        // Copied once A[0] is complete, so that A[2] differs from it only in the three fields set
        // next.
        Absatz.A[2] = p;
        Absatz.A[2].VonRand = 1250;
        Absatz.A[2].Breite = 300;
        Absatz.A[2].Right = 300;
        Format.LineNumbers.Outer.Art = TLineNumbers::lnPage;
        Format.LineNumbers.Outer.WieOft = "5";
        for (int32_t n = 0; n < Lines; ++n) {
            // The first line starts at position 1. Each later one starts two bytes after the place
            // where the previous line's break is found, past \r\n.
            const int32_t start = n == 0 ? 1 : Part->Search(Starts.back(), "\r\n") + 2;
            Starts.push_back(start);
            const int32_t end = Part->Search(start, "\r\n");
            Plain.push_back(QString::fromUtf8(Part->GetAnsiString(start, end - 1)));
        }
    }
};

// Makes one logical unit a hundredth of a millimetre. 32766 / 2540 is 12.9, so 300 dpi gives a
// viewport extent of 3870, and 2540 units, one inch, cover 300 pixels; 96 dpi gives 1238.4,
// rounded to 1238.
void SetUpLogicalUnits(TDeviceContext& dc)
{
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100)));
}

// v is a copy, so sorting leaves the caller's order alone. The index is floor(p * size), held to
// the last element: of 200 times, 0.5 takes index 100 and 0.95 index 190. An empty list gives 0.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(std::min<double>(double(v.size()) - 1, std::floor(p * double(v.size()))))];
}

void BM_ClassicLine(benchmark::State& state)
{
    const auto fixture = TFixture(state.range(0));
    const auto device = TDevice(state.range(1));
    // Both fixtures are built on the first call, before the timed loop, and kept for later calls.
    static TSetup latin(Latin), hebrew(Hebrew);
    TSetup& setup = fixture == Latin ? latin : hebrew;
    const int32_t dpi = device == Image300 ? 300 : device == Image96 ? 96 : 600;
    // Both targets are made, but only the chosen one is drawn on. The recording device runs at 600
    // dpi; the image is seven inches wide and one high.
    TRecordingTarget recording(dpi, dpi);
    TImageTarget image(QSize(dpi * 7, dpi), dpi);
    TDrawTarget& target = device == Recording ? static_cast<TDrawTarget&>(recording) : image;
    TDeviceContext dc(target, Context().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    std::vector<double> times;
    int32_t n = 0;
    for (auto _ : state) {
        // Status and result are new for each line, so nothing carries over from the line before,
        // and they are filled before the clock starts.
        TTextStatus ts;
        ts.ActPos = setup.Starts[size_t(n)];
        ts.PosLastSchr = ts.PosBerSchr = -1;
        ts.Absatz = true;
        ts.nPZeile = n + 1;
        TLineResult r;
        const auto t0 = std::chrono::steady_clock::now();
        PrintLine(dc, *setup.Part, setup.Format, setup.Absatz, ts, 0, Ansicht::Printer, 0, nullptr,
                  PrintFlags::Position, nullptr, r);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        // Done after the clock is read, so that emptying the recording does not add to the line's
        // time.
        if (device == Recording)
            recording.Clear();
        n = (n + 1) % Lines;
    }
    // These figures cover PrintLine alone, while the library's own time also includes the setup
    // and bookkeeping of each round.
    state.counters["p50_us"] = Percentile(times, 0.5);
    state.counters["p95_us"] = Percentile(times, 0.95);
}

// Qt's own text drawing of the same lines, for scale.
void BM_QtDrawText(benchmark::State& state)
{
    const auto fixture = TFixture(state.range(0));
    const int32_t dpi = int32_t(state.range(1));
    static TSetup latin(Latin), hebrew(Hebrew);
    TSetup& setup = fixture == Latin ? latin : hebrew;
    QImage image(QSize(dpi * 7, dpi), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font(fixture == Latin ? "Liberation Serif" : "DejaVu Sans");
    // 11 points at 72 to the inch: 14.67 becomes 15 pixels at 96 dpi, and 45.83 becomes 46 at 300
    // dpi.
    font.setPixelSize(int(std::lround(11.0 / 72 * dpi)));
    painter.setFont(font);
    std::vector<double> times;
    int32_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The lines are drawn over one another, with the baseline at half the image's height.
        painter.drawText(QPointF(10, dpi / 2.0), setup.Plain[size_t(n)]);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        n = (n + 1) % Lines;
    }
    state.counters["p50_us"] = Percentile(times, 0.5);
    state.counters["p95_us"] = Percentile(times, 0.95);
}

}  // namespace

BENCHMARK(BM_ClassicLine)->ArgsProduct({{Latin, Hebrew}, {Recording, Image96, Image300}});
// The second argument is the resolution itself here, not a TDevice value, so the recording device
// has no counterpart.
BENCHMARK(BM_QtDrawText)->ArgsProduct({{Latin, Hebrew}, {96, 300}});
