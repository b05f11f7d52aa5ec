// Finding in a part of 1 MB and 10 MB: the text matcher and the
// regular-expression search in MB/s beside GNU grep and pcre2grep over the
// plain text of the same part (their process start taken off), the
// backward search of the find window for a match 1 KB and 1 MB before the
// caret, counting, and a 1 MB range cut into a fragment and inserted
// again. The main text of an edition lives in a file: the finding and
// counting run on such a part too, beside memmem over the same plain bytes
// in memory.
#include "core/search/TFindReplData.h"
#include "core/text/PlainText.h"
#include "document/text/part/TDCFile.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int64_t MB = 1 << 20;

// Found nowhere in the text, so every search reads all of it.
const QString Missing = QStringLiteral("zqxv");

// Words of Latin letters, some with diacritics, some capitalised, in
// bold and italic spans now and then, in paragraphs of about 60 words.
QByteArray Body(int64_t bytes, uint32_t seed)
{
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "caesar", "gallia",
                                        "est", "omnis", "divisa", "partes", "tr\xC3\xA8s", "quarum",
                                        "\xC3\xA9t\xC3\xA9", "Belgae", "Aquitani", "c\xC3\xA6teri"};
    std::mt19937 rng(seed);
    QByteArray body;
    body.reserve(bytes + 64);
    int inParagraph = 0;
    while (body.size() < bytes) {
        const int roll = int(rng() % 40);
        if (roll == 0)
            body += QByteArray("{Fb+\\") + words[rng() % std::size(words)] + "\\F} ";
        else if (roll == 1)
            body += QByteArray("{Fi+\\") + words[rng() % std::size(words)] + "\\F} ";
        else
            body += QByteArray(words[rng() % std::size(words)]) + ' ';
        if (++inParagraph == 60) {
            body += "\r\n";
            inParagraph = 0;
        }
    }
    return body;
}

// A context with its own settings folder, so that no run touches the user's.
struct TBench {
    QTemporaryDir Home;
    std::unique_ptr<TAppContext> Context;
    std::map<int64_t, std::unique_ptr<TDCFile>> Parts;
    std::map<int64_t, std::unique_ptr<TDCFile>> FileParts;
    std::map<int64_t, QString> PlainFiles;

    TBench()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Home.path()));
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Home.path());
    }
    ~TBench()
    {
        Parts.clear();
        FileParts.clear();
    }

    // The same text in a part held in a temporary file.
    TDCFile& FilePart(int64_t bytes)
    {
        std::unique_ptr<TDCFile>& part = FileParts[bytes];
        if (!part) {
            part = TDCFile::CreatePhysical(nullptr);
            part->Append("\x01\r\n\x01\x01\x01", 6);  // the bytes of an empty part
            part->Insert(0, 1, Body(bytes, uint32_t(bytes / MB)).constData());
            part->Flush();
        }
        return *part;
    }

    TDCFile& Part(int64_t bytes)
    {
        std::unique_ptr<TDCFile>& part = Parts[bytes];
        if (!part) {
            part = TDCFile::CreateVirtual(nullptr, "");
            part->Insert(0, 1, Body(bytes, uint32_t(bytes / MB)).constData());
        }
        return *part;
    }

    // The plain text of the part, as the outside tools read it.
    const QString& PlainFile(int64_t bytes)
    {
        QString& name = PlainFiles[bytes];
        if (name.isEmpty()) {
            TDCFile& part = Part(bytes);
            name = Home.filePath(QStringLiteral("plain-%1.txt").arg(bytes));
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(part.GetPlainString(1, part.PosLast() - 6, mpMarginText | mpChapterText | mpKeepCodes));
        }
        return name;
    }
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

// The start of the first word after A: never inside markup or a character.
int32_t WordStart(TDCFile& part, int32_t A)
{
    return part.Search(A, " ") + 1;
}

void SetBytes(benchmark::State& state, int64_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// args: MB, FindString flags (1 case-sensitive, 0 case-insensitive,
// 2 diacritics ignored, 4 whole word).
void FindStringMissingIn(benchmark::State& state, TDCFile& part)
{
    const int32_t flags = int32_t(state.range(1));
    int32_t B1 = -1, B2 = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(part.FindString(nullptr, 1, -1, Missing, flags, B1, B2));
    SetBytes(state, part.PosLast());
}

void FindStringMissing(benchmark::State& state)
{
    FindStringMissingIn(state, Bench().Part(state.range(0) * MB));
}

// The same search by an outside program over the plain text, its process
// start taken off (OutsideTool); args: MB,
// program 0 grep -c -F, 1 grep -c -i -F, then regular-expression
// patterns for pcre2grep -c (see RegExPatterns).
const char* const RegExPatterns[] = {"zqxv", "[A-Z][a-z]+[0-9]{2}[a-z]", "(?<=q)zx"};

QStringList ToolArguments(int64_t tool, QString& program)
{
    if (tool < 2) {
        program = QStringLiteral("grep");
        return tool == 0 ? QStringList{"-c", "-F", Missing} : QStringList{"-c", "-i", "-F", Missing};
    }
    program = QStringLiteral("pcre2grep");
    return {"-c", QString::fromLatin1(RegExPatterns[tool - 2])};
}

// One run of the tool: its answer and its wall time in seconds, process
// start included.
struct TToolRun {
    QByteArray Out;
    QByteArray Err;
    double Seconds = 0;
};

TToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    process.waitForFinished(-1);
    TToolRun run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.Out = process.readAllStandardOutput().trimmed();
    run.Err = process.readAllStandardError().left(200);
    return run;
}

// The tool's process start and its reading of the options cost about as
// much as its search of 1 MB: each iteration times the same command on an
// empty file just before, and counts only the difference, so that the
// search is compared with the search.
void OutsideTool(benchmark::State& state)
{
    const int64_t bytes = state.range(0) * MB;
    const QString& file = Bench().PlainFile(bytes);
    const QString empty = Bench().Home.filePath(QStringLiteral("empty.txt"));
    QFile(empty).open(QIODevice::WriteOnly);
    QString program;
    const QStringList options = ToolArguments(state.range(1), program);
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("not installed");
        return;
    }
    double floorSum = 0;
    for (auto _ : state) {
        const TToolRun floorRun = RunTool(program, QStringList(options) << empty);
        const TToolRun run = RunTool(program, QStringList(options) << file);
        floorSum += floorRun.Seconds;
        state.SetIterationTime(std::max(run.Seconds - floorRun.Seconds, 1e-6));
        for (const TToolRun* r : {&floorRun, &run})
            if (r->Out != "0") {
                state.SkipWithError(("the tool answered " + r->Out + " " + r->Err).constData());
                return;
            }
    }
    state.counters["empty file ms"] = floorSum * 1000 / double(std::max<int64_t>(state.iterations(), 1));
    SetBytes(state, QFile(file).size());
}

// args: MB, pattern index of RegExPatterns; case-sensitive, as pcre2grep.
void FindStringRegExMissingIn(benchmark::State& state, TDCFile& part)
{
    const QString pattern = QString::fromLatin1(RegExPatterns[state.range(1)]);
    int32_t B1 = -1, B2 = -1;
    for (auto _ : state) {
        if (part.FindStringRegEx(nullptr, 1, -1, pattern, 1, B1, B2, nullptr) != 0)
            state.SkipWithError("found a match");
    }
    SetBytes(state, part.PosLast());
}

void FindStringRegExMissing(benchmark::State& state)
{
    FindStringRegExMissingIn(state, Bench().Part(state.range(0) * MB));
}

// The find window searching backwards from the end of a 10 MB part for a
// word that lies args[0] bytes before the caret.
void FindBackwards(benchmark::State& state)
{
    TDCFile& part = Bench().Part(10 * MB);
    const int64_t before = state.range(0);
    const int32_t caret = part.PosLast() - 5;
    const int32_t at = WordStart(part, int32_t(caret - before));
    part.Insert(at - 1, at, "zqxv ");
    TFindReplData data;
    data.Find->Str = Missing;
    data.Find->Flags = TFindData::Backwards;
    for (auto _ : state) {
        int32_t N = part.PosLast() - 5, M = -1;
        if (part.FindFormatStringData(N, M, data, -1) <= 0 || N != at)
            state.SkipWithError("not found where it was put");
    }
    const int32_t found = part.Search(at, "zqxv ");
    part.Insert(found - 1, found + 5, "");
}

// args: MB, FindString flags as above, on the part in a file.
void FindStringMissingInFile(benchmark::State& state)
{
    FindStringMissingIn(state, Bench().FilePart(state.range(0) * MB));
}

void FindStringRegExMissingInFile(benchmark::State& state)
{
    FindStringRegExMissingIn(state, Bench().FilePart(state.range(0) * MB));
}

// The peer: memmem over the plain text of the part, in memory.
void MemmemPlain(benchmark::State& state)
{
    QFile file(Bench().PlainFile(state.range(0) * MB));
    file.open(QIODevice::ReadOnly);
    const QByteArray plain = file.readAll();
    const QByteArray needle = Missing.toLatin1();
    for (auto _ : state)
        benchmark::DoNotOptimize(memmem(plain.constData(), size_t(plain.size()), needle.constData(), size_t(needle.size())));
    SetBytes(state, plain.size());
}

void CountStringIn(benchmark::State& state, TDCFile& part)
{
    int32_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = part.CountString(1, -1, QStringLiteral("est")));
    state.counters["found"] = count;
    SetBytes(state, part.PosLast());
}

void CountStringInFile(benchmark::State& state)
{
    CountStringIn(state, Bench().FilePart(state.range(0) * MB));
}

void CountString(benchmark::State& state)
{
    CountStringIn(state, Bench().Part(state.range(0) * MB));
}

// A 1 MB range of a 10 MB part cut into a fragment and inserted at
// another paragraph's start; the insertion goes again between the
// iterations, untimed.
void FragmentOneMB(benchmark::State& state)
{
    TDCFile& part = Bench().Part(10 * MB);
    const int32_t N = WordStart(part, int32_t(2 * MB));
    const int32_t M = WordStart(part, int32_t(3 * MB));
    const int32_t at = part.AbsatzBeginn(int32_t(5 * MB));
    for (auto _ : state) {
        const int32_t before = part.PosLast();
        const auto start = std::chrono::steady_clock::now();
        const QByteArray fragment = part.GetFormatString(N, M - 1);
        part.ExpAndInsString(at - 1, -1, fragment, 0, true);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        part.Insert(at - 1, at + (part.PosLast() - before), "");
    }
    SetBytes(state, M - N);
}

}  // namespace

BENCHMARK(FindStringMissing)
    ->ArgsProduct({{1, 10}, {1, 0, 2, 4}})
    ->ArgNames({"MB", "flags"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OutsideTool)
    ->ArgsProduct({{1, 10}, {0, 1, 2, 3, 4}})
    ->ArgNames({"MB", "tool"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FindStringRegExMissing)
    ->ArgsProduct({{1, 10}, {0, 1, 2}})
    ->ArgNames({"MB", "pattern"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FindStringMissingInFile)
    ->ArgsProduct({{10}, {1, 0}})
    ->ArgNames({"MB", "flags"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FindStringRegExMissingInFile)
    ->ArgsProduct({{10}, {0, 1}})
    ->ArgNames({"MB", "pattern"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MemmemPlain)->Arg(10)->ArgNames({"MB"})->Unit(benchmark::kMillisecond);
BENCHMARK(CountStringInFile)->Arg(10)->ArgNames({"MB"})->Unit(benchmark::kMillisecond);
BENCHMARK(FindBackwards)->Arg(1024)->Arg(MB)->ArgNames({"before"})->Unit(benchmark::kMillisecond);
BENCHMARK(CountString)->Arg(1)->Arg(10)->ArgNames({"MB"})->Unit(benchmark::kMillisecond);
BENCHMARK(FragmentOneMB)->UseManualTime()->Unit(benchmark::kMillisecond);
