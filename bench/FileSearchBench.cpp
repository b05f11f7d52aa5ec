// Searching a folder tree of 100 copies of the dense 20-page edition (ten
// folders of ten) for a word that only the notes hold, so that every
// document is opened and its main text and both apparatus parts are read
// before the notes match: documents per second. Listing the same tree
// without a pattern shows the cost of the walk alone. Peer in the same
// run: `grep -rl` for the same word over the same files, a byte search
// without markup, the floor.
#include "BenchContext.h"
#include "MakeupEdition.h"
#include "QrxContainer.h"
#include "core/search/FindReplData.h"
#include "core/search/TFindData.h"
#include "dialogs/filesearch/TFileSearch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <memory>

namespace {

constexpr int32_t FileSearchFolders = 10, FileSearchPerFolder = 10;
constexpr int32_t FileSearchCopies = FileSearchFolders * FileSearchPerFolder;
constexpr int32_t FileSearchEditionSize = 20;  // TMakeupEdition::Dense: 200 paragraphs
const QString FileSearchNotesWord = QStringLiteral("verbo");

// The tree is written once for the run, in the context's own folder.
struct TFileSearchTreeBench {
    TFileSearchTreeBench()
    {
        Root = Context.Temp.path() + QStringLiteral("/editions");
        const QByteArray bytes = QrxContainer(TMakeupEdition::Dense(FileSearchEditionSize).Parts());
        for (int32_t f = 0; f < FileSearchFolders; ++f) {
            const QString folder = Root + QStringLiteral("/folder%1").arg(f);
            QDir().mkpath(folder);
            for (int32_t i = 0; i < FileSearchPerFolder; ++i) {
                QFile file(folder + QStringLiteral("/copy%1.qrx").arg(i));
                if (file.open(QIODevice::WriteOnly))
                    file.write(bytes);
            }
        }
        DocumentBytes = bytes.size();
    }
    TBenchContext Context;
    QString Root;
    int64_t DocumentBytes = 0;
};

TFileSearchTreeBench& FileSearchTree()
{
    static TFileSearchTreeBench tree;
    return tree;
}

void RunFileSearch(benchmark::State& state, const QString& pattern)
{
    TFileSearchTreeBench& tree = FileSearchTree();
    FindReplData().Undefine();
    FindReplData().Find->Str = pattern;
    for (auto _ : state) {
        TFileSearch search(FindReplData());
        search.Search(tree.Root, true, TFileSearchParts{});
        if (search.Found().size() != FileSearchCopies) {
            state.SkipWithError("not every copy found");
            break;
        }
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(FileSearchCopies), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSearchCopies * tree.DocumentBytes);
}

void BM_FileSearchNotesWord(benchmark::State& state)
{
    RunFileSearch(state, FileSearchNotesWord);
}

void BM_FileSearchListing(benchmark::State& state)
{
    RunFileSearch(state, QString());
}

void BM_GrepRecursivePeer(benchmark::State& state)
{
    TFileSearchTreeBench& tree = FileSearchTree();
    if (QStandardPaths::findExecutable(QStringLiteral("grep")).isEmpty()) {
        state.SkipWithError("grep not installed");
        return;
    }
    for (auto _ : state) {
        QProcess grep;
        const auto start = std::chrono::steady_clock::now();
        grep.start(QStringLiteral("grep"), {QStringLiteral("-rl"), FileSearchNotesWord, tree.Root});
        grep.waitForFinished(-1);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (grep.readAllStandardOutput().count('\n') != FileSearchCopies) {
            state.SkipWithError("grep did not list every copy");
            break;
        }
    }
    state.counters["documents/s"] =
        benchmark::Counter(double(FileSearchCopies), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSearchCopies * tree.DocumentBytes);
}

}  // namespace

BENCHMARK(BM_FileSearchNotesWord)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSearchListing)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepRecursivePeer)->UseManualTime()->Unit(benchmark::kMillisecond);
