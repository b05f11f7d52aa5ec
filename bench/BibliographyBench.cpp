// The bibliography engine's processor over Node.js: start per style, one
// citation with the replay of earlier citations, a full update of every
// citation with its replay and in one pass, and the bibliography, for 100, 500 and 1,000
// citations of 200 books; beside them the same package driven by node
// directly on the same sequence, and pandoc --citeproc for the bibliography.

#include "BenchContext.h"
#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/TNodeCslHost.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 7 and 200 share no factor, so k * 7 % 200 runs through every book before one repeats: citations
// 0 to 199 name different books, and citation k + 200 names the same book as citation k.
constexpr int BenchItemCount = 200;

// Ids and titles are unique, while the 37 family names recur, so the styles meet several books by
// one author. Years run from 1900 to 2019 and start again at item 120; no two of the 200 books
// share both author and year.
QJsonArray BenchItems()
{
    QJsonArray items;
    for (int i = 0; i < BenchItemCount; ++i)
        items.append(QJsonObject{
            {"id", QStringLiteral("item%1").arg(i)},
            {"type", "book"},
            {"author", QJsonArray{QJsonObject{{"family", QStringLiteral("Author%1").arg(i % 37)}, {"given", "Ann"}}}},
            {"title", QStringLiteral("Book number %1").arg(i)},
            {"publisher", "Press"},
            {"publisher-place", "Oxford"},
            {"issued", QJsonObject{{"date-parts", QJsonArray{QJsonArray{1900 + i % 120}}}}}});
    return items;
}

// Citation k cites one item, note k + 1.
QJsonObject BenchCitation(int k)
{
    return {{"citationID", QStringLiteral("c%1").arg(k)},
            {"citationItems", QJsonArray{QJsonObject{{"id", QStringLiteral("item%1").arg(k * 7 % BenchItemCount)}}}},
            {"properties", QJsonObject{{"noteIndex", k + 1}}}};
}

// BenchCitation picks its item by the same formula. The two must stay alike, since replays compare
// these keys and the registered id lists are built from them.
QString BenchKey(int k)
{
    return QStringLiteral("item%1").arg(k * 7 % BenchItemCount);
}

// The replay of citation k: from the latest earlier mention of its key.
void ReplayCitation(CslProcessor& p, int k)
{
    // Without an earlier mention only citation k itself is made, as for k = 99. For k = 499 the
    // key is item93, last cited at j = 299, so citations 299 to 499 are made, 201 calls.
    int start = k;
    for (int j = k - 1; j >= 0; --j)
        if (BenchKey(j) == BenchKey(k)) {
            start = j;
            break;
        }
    // Each replay starts over, so citations made by the one before do not count as earlier
    // mentions.
    p.Reset();
    for (int j = start; j <= k; ++j)
        p.MakeCitation(BenchCitation(j));
}

// Index 0 is a footnote style, any other an author-date style. The name is also the run's label
// and the name of the .csl file that node and pandoc read.
const char* BenchStyle(int index)
{
    return index == 0 ? "chicago-fullnote-bibliography" : "apa";
}

void BM_ProcessorStart(benchmark::State& state)
{
    TBenchContext context;
    const QJsonArray items = BenchItems();
    for (auto _ : state) {
        // The processor is made and destroyed inside the loop, so both count towards the time; the
        // items are built beforehand.
        const std::unique_ptr<CslProcessor> p =
            CslProcessor::Create(items, QString::fromLatin1(BenchStyle(int(state.range(0)))), {});
        p->SetOutputFormat(QStringLiteral("html"));
    }
    state.SetLabel(BenchStyle(int(state.range(0))));
}

void BM_SingleCitation(benchmark::State& state)
{
    TBenchContext context;
    const std::unique_ptr<CslProcessor> p =
        CslProcessor::Create(BenchItems(), QString::fromLatin1(BenchStyle(int(state.range(0)))), {});
    p->SetOutputFormat(QStringLiteral("html"));
    const int count = int(state.range(1));
    // Only the last citation is replayed: a single call for 100 citations, but 201 calls for 500
    // and for 1,000 alike, because the previous mention lies 200 citations back.
    for (auto _ : state)
        ReplayCitation(*p, count - 1);
    state.SetLabel(BenchStyle(int(state.range(0))));
}

void BM_FullUpdate(benchmark::State& state)
{
    TBenchContext context;
    const std::unique_ptr<CslProcessor> p =
        CslProcessor::Create(BenchItems(), QString::fromLatin1(BenchStyle(int(state.range(0)))), {});
    p->SetOutputFormat(QStringLiteral("html"));
    const int count = int(state.range(1));
    // Each k is replayed from its own start, so the work outgrows the citation count: 100 calls to
    // MakeCitation for 100 citations, but 200 + 300 * 201 = 60,500 for 500.
    for (auto _ : state)
        for (int k = count - 1; k >= 0; --k)
            ReplayCitation(*p, k);
    state.SetLabel(BenchStyle(int(state.range(0))));
}

// The full update as the engine runs it: the used items registered, then
// every citation once, each after all before it.
void BM_FullUpdateOnePass(benchmark::State& state)
{
    TBenchContext context;
    const std::unique_ptr<CslProcessor> p =
        CslProcessor::Create(BenchItems(), QString::fromLatin1(BenchStyle(int(state.range(0)))), {});
    p->SetOutputFormat(QStringLiteral("html"));
    const int count = int(state.range(1));
    QStringList ids;
    // Each id is kept once, in order of first citation: 100 ids for 100 citations, 200 for 500 or
    // 1,000. The linear search stays outside the timed loop.
    for (int k = 0; k < count; ++k)
        if (!ids.contains(BenchKey(k)))
            ids << BenchKey(k);
    for (auto _ : state) {
        p->Reset();
        p->RegisterCitationItems(ids, false);
        for (int k = 0; k < count; ++k)
            benchmark::DoNotOptimize(p->MakeCitation(BenchCitation(k)));
    }
    state.SetLabel(BenchStyle(int(state.range(0))));
}

void BM_Bibliography(benchmark::State& state)
{
    TBenchContext context;
    const std::unique_ptr<CslProcessor> p =
        CslProcessor::Create(BenchItems(), QString::fromLatin1(BenchStyle(int(state.range(0)))), {});
    p->SetOutputFormat(QStringLiteral("html"));
    QStringList ids;
    for (int k = 0; k < int(state.range(1)); ++k)
        if (!ids.contains(BenchKey(k)))
            ids << BenchKey(k);
    // No citation is made here; the ids are only registered. The runs for 500 and 1,000 citations
    // register the same 200 ids and so do equal work.
    for (auto _ : state) {
        p->Reset();
        p->RegisterCitationItems(ids, false);
        benchmark::DoNotOptimize(p->MakeBibliography());
    }
    state.SetLabel(BenchStyle(int(state.range(0))));
}

// node with the same package: all citations appended in one run, then the
// bibliography; the figure is the whole process.
void BM_NodeDirect(benchmark::State& state)
{
    TBenchContext context;
    QTemporaryDir dir;
    const QString style = QStringLiteral("/usr/share/citation-style-language/styles/%1.csl")
                              .arg(QLatin1String(BenchStyle(int(state.range(0)))));
    QJsonArray citations;
    for (int k = 0; k < int(state.range(1)); ++k)
        citations.append(BenchCitation(k));
    QFile data(dir.path() + QStringLiteral("/data.json"));
    data.open(QIODevice::WriteOnly);
    data.write(QJsonDocument(QJsonObject{{"items", BenchItems()}, {"citations", citations}}).toJson());
    // Closing flushes the data before node opens the file by name.
    data.close();
    // One arg call fills all three placeholders, so a percent sign inside a path is not taken for
    // one. A locale without a file yields undefined instead of an exception, and the Set hands
    // updateItems each id once.
    const QString script = QStringLiteral(
        "const CSL=require('%1/node_modules/citeproc');const fs=require('fs');"
        "const d=JSON.parse(fs.readFileSync('%2'));const m=new Map(d.items.map(i=>[i.id,i]));"
        "const e=new CSL.Engine({retrieveItem:id=>m.get(id),retrieveLocale:l=>{try{return "
        "fs.readFileSync('/usr/share/citation-style-language/locales/locales-'+l+'.xml','utf8')}catch(x){}}},"
        "fs.readFileSync('%3','utf8'));e.setOutputFormat('html');"
        "for(const c of d.citations)e.appendCitationCluster(c);e.updateItems([...new Set(d.citations.map("
        "c=>c.citationItems[0].id))]);e.makeBibliography();")
                               .arg(TNodeCslHost::ShimFolder(), data.fileName(), style);
    for (auto _ : state) {
        QProcess node;
        node.start(QStringLiteral("node"), {QStringLiteral("-e"), script});
        // Ten minutes, since the default wait of 30 seconds could end before a long run does.
        node.waitForFinished(600000);
    }
    state.SetLabel(BenchStyle(int(state.range(0))));
}

void BM_PandocBibliography(benchmark::State& state)
{
    TBenchContext context;
    QTemporaryDir dir;
    QFile items(dir.path() + QStringLiteral("/items.json"));
    items.open(QIODevice::WriteOnly);
    items.write(QJsonDocument(BenchItems()).toJson());
    items.close();
    QFile text(dir.path() + QStringLiteral("/cite.md"));
    text.open(QIODevice::WriteOnly);
    // The nocite entry '@*' lists every item without a citation in the text, so this run covers
    // all 200 books and takes no citation count.
    text.write("---\nnocite: '@*'\n...\n");
    text.close();
    for (auto _ : state) {
        QProcess pandoc;
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("--citeproc"), QStringLiteral("-t"), QStringLiteral("html"),
                      QStringLiteral("--bibliography=") + items.fileName(),
                      QStringLiteral("--csl=/usr/share/citation-style-language/styles/%1.csl")
                          .arg(QLatin1String(BenchStyle(int(state.range(0))))),
                      text.fileName()});
        pandoc.waitForFinished(600000);
    }
    state.SetLabel(BenchStyle(int(state.range(0))));
}

}  // namespace

BENCHMARK(BM_ProcessorStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleCitation)->ArgsProduct({{0, 1}, {100, 500, 1000}})->Unit(benchmark::kMillisecond);
// At 1,000 citations this would take 200 + 800 * 201 = 161,000 calls. With one iteration the
// figure is a single pass, not a mean.
BENCHMARK(BM_FullUpdate)->ArgsProduct({{0, 1}, {100, 500}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullUpdateOnePass)->ArgsProduct({{0, 1}, {100, 500, 1000}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Bibliography)->ArgsProduct({{0, 1}, {100, 500, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeDirect)->ArgsProduct({{0, 1}, {100, 500, 1000}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PandocBibliography)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
