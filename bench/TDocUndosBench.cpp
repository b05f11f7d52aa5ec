// The undo store against a plain in-memory vector of the same records: the
// store's time and bytes written per keystroke while typing (each keystroke
// folds into the newest record, which is read and written again), undo and
// redo of one step of 10,000 replacements, and the cut of a 32 MiB undo
// stream to 16 MiB. Beside them 1,000 replacements spread over a 1 MB main
// text, made by one replacement list and undone as one step.
#include "BookEdition.h"
#include "QrxContainer.h"
#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoFile.h"
#include "document/text/store/TUndoSteps.h"
#include "document/text/store/TUpdateInfo.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Counts the bytes written through the file seam.
class TCountingFileOps : public TFileOps {
public:
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override
    {
        const ssize_t done = TFileOps::PWrite(fd, buffer, count, offset);
        if (done > 0)
            Written += done;
        return done;
    }
    int64_t Written = 0;
};

// A context with its own settings and temporary folders, and one shown
// document whose main text holds `letters` letters.
struct TBenchDocument {
    explicit TBenchDocument(int32_t letters) : TBenchDocument(QByteArray(letters, 'a') + "\r\n") {}
    explicit TBenchDocument(const QByteArray& text)
    {
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", Temp.path().toUtf8());
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
        auto files = std::make_unique<TCountingFileOps>();
        Files = files.get();
        Context->SetFiles(std::move(files));
        const QString path = Temp.path() + QStringLiteral("/bench.qrx");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QrxContainer({{"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"}, {"Text", text}}));
        file.close();
        D = TDatei::Open(path, nullptr, true);
        D->Undos->Clear();
    }
    ~TBenchDocument() { D->CloseWithoutSaving(); }

    TDCFile& Text() { return *D->Format->TxtFile; }

    QTemporaryDir Temp;
    std::unique_ptr<TAppContext> Context;
    TCountingFileOps* Files = nullptr;
    TDatei* D = nullptr;
};

// The record of typing one letter before position p.
std::unique_ptr<TUndoFile> Keystroke(int32_t p)
{
    auto record = std::make_unique<TUndoFile>();
    record->N = p - 1;
    record->M = p + 1;
    return record;
}

constexpr int32_t Keystrokes = 10000;

// args: 0 the store, 1 a vector of records.
void Typing(benchmark::State& state)
{
    const bool inMemory = state.range(0) != 0;
    double seconds = 0;
    int64_t written = 0;
    for (auto _ : state) {
        TBenchDocument bench(100);
        TDCFile& text = bench.Text();
        text.InsertMode = text.LastInsertMode = im_Keyboard;
        std::vector<std::unique_ptr<TUndo>> records;
        const int64_t writtenBefore = bench.Files->Written;
        const auto start = TClock::now();
        for (int32_t k = 0; k < Keystrokes; ++k) {
            std::unique_ptr<TUndoFile> record = Keystroke(10 + k);
            if (inMemory) {
                if (records.empty() || !records.back()->Merge(*bench.D, *record))
                    records.push_back(std::move(record));
                records.back()->Stop = TUndoSteps::Edit;
            } else {
                bench.D->AddUndo(std::move(record), TUndoSteps::Edit);
            }
        }
        seconds += std::chrono::duration<double>(TClock::now() - start).count();
        written += bench.Files->Written - writtenBefore;
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    }
    state.counters["us_per_keystroke"] = 1e6 * seconds / double(state.iterations() * Keystrokes);
    state.counters["bytes_written_per_keystroke"] = double(written) / double(state.iterations() * Keystrokes);
}

constexpr int32_t Replacements = 10000;

// One step of replacements far apart (no two fold), made in the text.
void MakeReplacementStep(TBenchDocument& bench)
{
    TDCFile& text = bench.Text();
    for (int32_t k = 0; k < Replacements; ++k) {
        text.InsertMode = im_None;
        text.Insert(3 * k + 1, 3 * k + 3, "b");
    }
    bench.D->SetUndo(TUndoSteps::Replace, false);
}

// args: 0 the store, 1 a vector of records; the time of undo plus redo,
// with each apart as a counter.
void UndoRedoStep(benchmark::State& state)
{
    const bool inMemory = state.range(0) != 0;
    TBenchDocument bench(3 * Replacements + 10);
    double undoSeconds = 0;
    double redoSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.D->Undos->Clear();
        MakeReplacementStep(bench);
        std::vector<std::unique_ptr<TUndo>> records = bench.D->Undos->Records();
        state.ResumeTiming();
        const auto start = TClock::now();
        if (inMemory) {
            TUpdateInfo info(bench.D->GetDCFileCount());
            std::vector<std::unique_ptr<TUndo>> inverses;
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                inverses.push_back((*it)->Apply(*bench.D, false, info));
            undoSeconds += std::chrono::duration<double>(TClock::now() - start).count();
            const auto redo = TClock::now();
            for (auto it = inverses.rbegin(); it != inverses.rend(); ++it)
                (*it)->Apply(*bench.D, true, info);
            redoSeconds += std::chrono::duration<double>(TClock::now() - redo).count();
        } else {
            bench.D->Undo(false);
            undoSeconds += std::chrono::duration<double>(TClock::now() - start).count();
            const auto redo = TClock::now();
            bench.D->Undo(true);
            redoSeconds += std::chrono::duration<double>(TClock::now() - redo).count();
        }
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    }
    state.counters["undo_ms"] = 1e3 * undoSeconds / double(state.iterations());
    state.counters["redo_ms"] = 1e3 * redoSeconds / double(state.iterations());
}

// args: 0 the store, 1 a vector of records. Records of 4 KiB, closed one
// by one, until the stream passes 32 MiB; then the cut.
void CutTo16MiB(benchmark::State& state)
{
    const bool inMemory = state.range(0) != 0;
    constexpr int32_t RecordBytes = 4096;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchDocument bench(100);
        TDocUndos& undos = *bench.D->Undos;
        std::vector<std::unique_ptr<TUndo>> records;
        int64_t bytes = 0;
        undos.Freeze();
        for (int32_t k = 0; bytes <= TDocUndos::CapTrigger; ++k) {
            auto record = std::make_unique<TUndoFile>();
            record->N = 1000000 * (k % 1000);
            record->M = record->N + 1;
            record->Txt = QByteArray(RecordBytes, 'x');
            if (inMemory) {
                record->Stop = TUndoSteps::Edit;
                records.push_back(std::move(record));
                bytes += RecordBytes + 40;
            } else {
                bench.D->AddUndo(std::move(record), TUndoSteps::Edit);
                bytes = undos.U().size();
            }
        }
        undos.Unfreeze();
        state.ResumeTiming();
        const auto start = TClock::now();
        if (inMemory)
            records.erase(records.begin(), records.begin() + ptrdiff_t(records.size() / 2));
        else
            undos.Constrain();
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
        benchmark::DoNotOptimize(records.size());
    }
}

// The 1 MB text with the word "zqxv" put after a word about every KB.
QByteArray TextWithMarks(int32_t marks)
{
    QByteArray text = BookMainText(1 << 20);
    const qsizetype every = text.size() / (marks + 1);
    for (int32_t k = marks; k >= 1; --k) {
        const qsizetype at = text.indexOf(' ', k * every) + 1;
        text.insert(at, "zqxv ");
    }
    return text;
}

constexpr int32_t Marks = 1000;

void ThousandReplacements(benchmark::State& state)
{
    const QByteArray text = TextWithMarks(Marks);
    double undoSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchDocument bench(text);
        TDCFile& part = bench.Text();
        state.ResumeTiming();
        const auto start = TClock::now();
        part.RegExReplace(1, -1, QStringLiteral("zqxv\tabcde"));
        bench.D->SetUndo(TUndoSteps::Replace, false);
        const auto undo = TClock::now();
        state.SetIterationTime(std::chrono::duration<double>(undo - start).count());
        bench.D->Undo(false);
        undoSeconds += std::chrono::duration<double>(TClock::now() - undo).count();
        if (part.Search(1, "abcde") >= 0 || part.Search(1, "zqxv") < 0)
            state.SkipWithError("the replacements were not made and undone");
    }
    state.counters["undo_ms"] = 1e3 * undoSeconds / double(state.iterations());
}

}  // namespace

BENCHMARK(ThousandReplacements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Typing)->ArgName("in_memory")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(UndoRedoStep)->ArgName("in_memory")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CutTo16MiB)->ArgName("in_memory")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
