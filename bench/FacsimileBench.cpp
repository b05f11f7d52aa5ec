// The graphics viewer on a facsimile of 6000 x 8000 pixels: loading the
// JPEG beside libjpeg-turbo's own djpeg on the same file, and one repaint
// of an 800 x 600 exposed region with a 20-polygon selection at several
// zooms (its cost follows the exposed area, not the zoomed picture).

#include "BenchContext.h"
#include "editor/facsimile/LoadPicture.h"
#include "witnesses/facsimile/FacsimileOverlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int FacsimileBenchWidth = 6000;
constexpr int FacsimileBenchHeight = 8000;

struct TFacsimileBenchData {
    TFacsimileBenchData()
    {
        // The members are already constructed at this point, Context included, and Qt allows only
        // one application object, so an existing one is kept. The platform is set first because Qt
        // reads it while the application is constructed.
        if (QCoreApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "FacsimileBench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        // At 4 bytes a pixel this takes 192,000,000 bytes. A new QImage has undefined content, so
        // the fill below has to cover all of it.
        Picture = QImage(FacsimileBenchWidth, FacsimileBenchHeight, QImage::Format_RGB32);
        QPainter painter(&Picture);
        painter.fillRect(Picture.rect(), QColor(235, 225, 200));
        painter.setPen(QPen(Qt::black, 3));
        for (int y = 200; y < FacsimileBenchHeight; y += 90)
            painter.drawLine(300, y, FacsimileBenchWidth - 300, y + 7);
        painter.end();
        Path = Context.Temp.path() + QStringLiteral("/facsimile.jpg");
        Picture.save(Path, "JPEG", 85);
        for (int i = 0; i < 20; ++i) {
            // Four columns and five rows. The last polygon, i = 19, starts at x = 4400, y = 6300
            // and reaches 5400 and 7200, still inside the picture.
            const int x = 200 + (i % 4) * 1400, y = 300 + (i / 4) * 1500;
            Selection.push_back({{x, y}, {x + 1000, y + 40}, {x + 950, y + 900}, {x + 30, y + 860}});
        }
    }
    TBenchContext Context;
    QImage Picture;
    QString Path;
    TPolygonArray Selection;
};

TFacsimileBenchData& FacsimileBenchData()
{
    // Made on the first call, which each benchmark places before its loop, so drawing and saving
    // the page is not timed.
    static TFacsimileBenchData data;
    return data;
}

long PeakKb(int who)
{
    // On Linux ru_maxrss is in KiB and is a high-water mark that never falls. For RUSAGE_SELF it
    // covers the whole process, the 187,500 KiB of the drawn picture included. For RUSAGE_CHILDREN
    // it is the largest single child, not a sum.
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

void BM_LoadPicture(benchmark::State& state)
{
    const QString path = FacsimileBenchData().Path;
    for (auto _ : state) {
        TLoadedPicture picture = LoadPicture(nullptr, path, TAddressOrigin::AddressBox);
        // constBits does not detach, so looking at the result adds no copy of the pixels.
        benchmark::DoNotOptimize(picture.Image.constBits());
    }
    state.counters["peak_rss_kb"] = double(PeakKb(RUSAGE_SELF));
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond);

void BM_Djpeg(benchmark::State& state)
{
    const QString path = FacsimileBenchData().Path;
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
        state.SkipWithError("djpeg not installed (libjpeg-turbo-progs)");
        return;
    }
    for (auto _ : state) {
        QProcess djpeg;
        djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
        // Waits without a time limit. A child enters the RUSAGE_CHILDREN figures only once it has
        // ended and been waited for.
        djpeg.waitForFinished(-1);
    }
    state.counters["peak_rss_kb"] = double(PeakKb(RUSAGE_CHILDREN));
}
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond);

void BM_RepaintExposed(benchmark::State& state)
{
    const TFacsimileBenchData& data = FacsimileBenchData();
    const double zoom = state.range(0) / 100.0;
    // The size of the whole picture after zooming: 1500 x 2000 at 25, 96000 x 128000 at 1600. It
    // is only passed on as a measure; no image of that size is made here.
    const QSize box(qRound(data.Picture.width() * zoom), qRound(data.Picture.height() * zoom));
    const QRect exposed(QPoint(box.width() / 3, box.height() / 3), QSize(800, 600));
    for (auto _ : state) {
        // The exposed region is cut to the zoomed picture. At 25 it runs from (500, 666) and fits
        // whole; at a zoom of 10 only 400 x 534 of it would be left.
        QImage frame = ComposeFacsimileView(data.Picture, data.Selection, false, box, exposed.intersected(QRect(QPoint(), box)));
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintExposed)->Arg(25)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace
