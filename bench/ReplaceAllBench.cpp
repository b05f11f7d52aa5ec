// Replace All over a book: "caesar" by "Caesar" in the main text of an
// edition written by tools/bookedition/make_book_edition.py, opened from
// its file and shown in a window, as a person would run it. The time should
// grow with the text and the matches, not with their product: the sizes
// differ by four. Beside it the floor: one PCRE2 substitution of the same
// pattern over the same searchable text, as UTF-8 in memory.
#include "WindowBenchSupport.h"

#include "core/search/FindReplData.h"
#include "core/search/TFindReplData.h"
#include "document/TDateien.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "editor/markup/ReplaceAll.h"
#include "editor/textops/SearchUntil.h"

#include <benchmark/benchmark.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QFile>
#include <QProcess>
#include <map>
#include <vector>

namespace {

constexpr int64_t KB = 1024;

// The edition of the size, written once by the project's tool.
QString Edition(int64_t kb)
{
    static std::map<int64_t, QString> made;
    QString& path = made[kb];
    if (path.isEmpty()) {
        path = BenchApp().Temp.filePath(QStringLiteral("book-%1.qrx").arg(kb));
        QProcess tool;
        tool.start(QStringLiteral("python3"), {QStringLiteral(LECTIORA_SOURCE_DIR "/tools/bookedition/make_book_edition.py"),
                                               path, QStringLiteral("--mb"), QString::number(double(kb) / 1024)});
        tool.waitForFinished(-1);
    }
    return path;
}

TDChild& OpenInWindow(const QString& path)
{
    TDatei* D = TDatei::Open(path, nullptr, false);
    D->ShowWindows(nullptr);
    auto* w = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    QApplication::processEvents();
    w->PaintPending();
    return *w;
}

void CloseAll()
{
    for (TDatei* d : Dateien().GetAll())
        d->CloseWithoutSaving();
    QApplication::processEvents();
}

void SetReplace(bool regEx)
{
    TFindReplData& data = FindReplData();
    data.Undefine();
    data.Find->Str = regEx ? QStringLiteral("(c)(aesar)") : QStringLiteral("caesar");
    data.Find->Flags = TFindData::MatchCase | (regEx ? TFindData::RegularExpression : 0);
    data.Repl->Str = regEx ? QStringLiteral("C\\2") : QStringLiteral("Caesar");
}

// args: KB of main text, 1 for the regular expression "(c)(aesar)" by "C\2".
void ReplaceAllInBook(benchmark::State& state)
{
    const QString path = Edition(state.range(0));
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDChild& w = OpenInWindow(path);
        SetReplace(state.range(1) != 0);
        SearchUntil() = -1;
        w.SetCaretMark(w.PosFirst(), -1);
        state.ResumeTiming();
        ReplaceAll(w);
        state.PauseTiming();
        replaced += w.Part().CountString(1, w.PosLast(), QStringLiteral("Caesar"));
        CloseAll();
        state.ResumeTiming();
    }
    state.counters["replacements"] = double(replaced) / double(state.iterations());
    state.counters["us/replacement"] =
        benchmark::Counter(double(replaced) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The searchable text of the edition's main text as the find walks it.
QByteArray SearchableText(const QString& path)
{
    TDChild& w = OpenInWindow(path);
    TGetStringWithPos walker(w.Part(), false);
    int32_t at = 1;
    QString text;
    std::vector<int32_t> pos;
    walker.Search(at, w.PosLast(), text, pos);
    CloseAll();
    return text.toUtf8();
}

// args: KB of main text. pcre2_substitute with the same pattern, global,
// UTF and UCP, into a buffer large enough.
void Pcre2SubstituteInBook(benchmark::State& state)
{
    const QByteArray subject = SearchableText(Edition(state.range(0)));
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("caesar"), PCRE2_ZERO_TERMINATED,
                                     PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    std::vector<PCRE2_UCHAR> out(size_t(subject.size()) + 1024);
    int32_t replaced = 0;
    for (auto _ : state) {
        PCRE2_SIZE length = out.size();
        replaced = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(subject.constData()), PCRE2_SIZE(subject.size()),
                                    0, PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>("Caesar"),
                                    PCRE2_ZERO_TERMINATED, out.data(), &length);
        benchmark::DoNotOptimize(out.data());
    }
    pcre2_code_free(code);
    state.counters["replacements"] = replaced;
    state.SetBytesProcessed(state.iterations() * subject.size());
}

}  // namespace

BENCHMARK(ReplaceAllInBook)
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({4096, 0})
    ->ArgNames({"KB", "regex"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(Pcre2SubstituteInBook)->Arg(1024)->Arg(4096)->ArgNames({"KB"})->Unit(benchmark::kMillisecond);
