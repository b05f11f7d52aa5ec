// The PHYLIP matrix of 2000 apparatus entries for 50 witnesses: the walk
// over the entries (readings, witness blocks, present witnesses) and the
// writing of the matrix, in ms per export; beside it the matrix alone
// from reading tables made beforehand, the share that is not the walk.
#include "document/TDatei.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TAppFileMatrix.h"
#include "platform/TAppContext.h"
#include "platform/TShell.h"
#include "BenchContext.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a synthetic edition in memory, stores it in a temporary folder and times two routes to
// the same kind of matrix. PhylipExport opens the stored document and runs the whole export on its
// first apparatus, while MatrixOnly feeds ready tables straight into TAppFileMatrix. Both spread
// the witnesses by the formula (w * 7 + k) % 4, so the two timings are comparable only while
// Apparatus and MatrixOnly keep it in step.
constexpr int32_t Entries = 2000;
constexpr uint32_t WitnessCount = 50;

struct TChosen : TExportPhylipDlg {
    bool Execute() override { return true; }
};

// The exported files are opened by nobody.
struct TNoShell : TShell {
    bool Open(const QString&) override { return true; }
};

// Entry k splits the witnesses into three readings by a pattern that
// changes from entry to entry; witnesses named by none read the text.
QByteArray Apparatus()
{
    // Entry k refers to number 2k + 1, at most 3999, which stays within the words w0 to w4001 that
    // Document writes.
    QByteArray entries;
    for (int32_t k = 0; k < Entries; ++k) {
        entries += "{W\xC2\x81" + QByteArray::number(2 * k + 1) + "\\x\\W}";
        for (int32_t reading = 0; reading < 3; ++reading) {
            entries += " r" + QByteArray::number(reading);
            // For k = 0, witness 1 gives 7 % 4 = 3 and is named by no reading, while witness 2
            // gives 14 % 4 = 2 and stands under r2. Each remainder takes 12 or 13 of the 50
            // witnesses.
            for (uint32_t w = 1; w <= WitnessCount; ++w)
                if ((w * 7 + uint32_t(k)) % 4 == uint32_t(reading))
                    entries += ' ' + QByteArray::number(w);
        }
        entries += "\r\n";
    }
    return entries;
}

QByteArray Document()
{
    QByteArray text;
    for (int32_t w = 0; w < 2 * Entries + 2; ++w)
        text += "w" + QByteArray::number(w) + (w % 40 == 39 ? "\r\n" : " ");
    text += "end\r\n";
    QByteArray sigla;
    // The separator goes before every record but the first, so the list neither starts nor ends
    // with one.
    for (uint32_t w = 1; w <= WitnessCount; ++w)
        sigla += (w > 1 ? "|" : "") + QByteArray("N|I") + QByteArray::number(w) + "|TS" + QByteArray::number(w) +
                 "|l0|S0|H0|P100|M" + QByteArray::number(w);
    QByteArray container("\xEF\xBB\xBFQRX_10.04\x01\x01");
    auto part = [&](const QByteArray& name, const QByteArray& content) {
        container += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    };
    part("Format", "\\Version=100400\\nNotes=1\\nApparatus=1");
    part("Sigla", sigla);
    part("Text", text);
    part("HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n");
    part("Notes1", "");
    part("Apparatus1", Apparatus());
    return container + '\x01';
}

// The base class is constructed first, so Context and Temp exist here. The file is closed when the
// constructor ends, before the benchmark opens it.
struct TBenchSetup : TBenchContext {
    TBenchSetup()
    {
        Context->SetShell(std::make_unique<TNoShell>());
        QFile file(Temp.path() + "/edition.qrx");
        file.open(QIODevice::WriteOnly);
        file.write(Document());
    }
};

// Selects the same witness numbers, 1 to 50, that Apparatus writes, and separate weights as in
// MatrixOnly.
TChosen Choices()
{
    TChosen dlg;
    for (uint32_t w = 1; w <= WitnessCount; ++w)
        dlg.HMss.push_back(TBlockMs{w, 1});
    dlg.SEMinStates = 0;
    dlg.RGWeights = TExportPhylipDlg::weSeparate;
    return dlg;
}

void PhylipExport(benchmark::State& state)
{
    TBenchSetup setup;
    TDatei* D = TDatei::Open(setup.Temp.path() + "/edition.qrx", nullptr, false);
    const TChosen dlg = Choices();
    // Every pass writes to the same two paths, so files do not pile up over the iterations.
    for (auto _ : state)
        D->Format->AppFile(1)->ExportPhylip(dlg, setup.Temp.path() + "/gen.txt", setup.Temp.path() + "/gen_W.txt");
    state.counters["entries"] = Entries;
    state.counters["witnesses"] = WitnessCount;
    D->CloseWithoutSaving();
}
BENCHMARK(PhylipExport)->Unit(benchmark::kMillisecond);

void MatrixOnly(benchmark::State& state)
{
    std::vector<TBlockMs> witnesses;
    std::vector<QByteArray> labels;
    for (uint32_t w = 1; w <= WitnessCount; ++w) {
        witnesses.push_back(TBlockMs{w, 1});
        labels.push_back("S" + QByteArray::number(w));
    }
    std::vector<TAppFileMatrix::TReadings> tables(Entries);
    // The fourth reading collects remainder 3, the witnesses that Apparatus leaves unnamed, so
    // each witness falls into exactly one reading per table.
    for (int32_t k = 0; k < Entries; ++k)
        for (uint32_t reading = 0; reading < 4; ++reading) {
            TAppFileMatrix::TReading r;
            for (uint32_t w = 1; w <= WitnessCount; ++w)
                if ((w * 7 + uint32_t(k)) % 4 == reading)
                    r.Mss.push_back(TBlockMs{w, 1});
            tables[size_t(k)].push_back(r);
        }
    for (auto _ : state) {
        // A fresh matrix for each pass keeps the characters of earlier passes from adding up.
        TAppFileMatrix matrix(witnesses, labels, TAppFileMatrix::TWeights::Separate);
        for (const auto& table : tables)
            matrix.AddCharacter(table, 1);
        benchmark::DoNotOptimize(matrix.MatrixText());
    }
}
BENCHMARK(MatrixOnly)->Unit(benchmark::kMillisecond);

}  // namespace
