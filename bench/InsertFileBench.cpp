// Inserting a 1 MB and a 10 MB document with 2 and 48 entry parts into a
// 10 MB target, at its start and in the middle, beside opening the same
// source document and beside the plain insertion of its main text (the
// insertion without the translating walk); and copying a 1 MB range with
// its notes from one document into another. No outside program inserts
// one edition into another: opening the source is the figure to compare.
#include "core/format/TAbsatz.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "BenchContext.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

constexpr int32_t TargetBytes = 10 * 1000 * 1000;

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A document of about bytes bytes: a main text of numbered words in
// paragraphs with a span, a paragraph template and a siglum every few
// words, its notes and apparatus parts (parts of each kind) holding an
// entry on every third word.
QByteArray Document(int32_t bytes, int32_t parts, const char* word)
{
    const int32_t share = bytes / 3;
    QByteArray text;
    text.reserve(share + 64);
    int32_t words = 0;
    while (text.size() < share) {
        text += word;
        text += ++words % 50 == 0 ? "{FS240|\\" + QByteArray(word) + "\\F}{P\\P1\\P}\r\n" : QByteArray(" ");
        if (words % 97 == 0)
            text += "{V1\\A\\V} ", ++words;
    }
    text += "end{S\\\\S}\r\n";
    QByteArray container("\xEF\xBB\xBFQRX_10.04\x01\x01");
    auto part = [&](const QByteArray& name, const QByteArray& content) {
        container += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    };
    part("Format", "\\Version=100400\\nNotes=" + QByteArray::number(parts) + "\\nApparatus=" +
                       QByteArray::number(parts));
    part("Sigla", "N|I1|TA|l0|S0|H0|P100|M");
    part("Text", text);
    part("HeaderFooter", "Head\r\n\r\n\r\n{S\\\\S}\r\n");
    const int32_t perPart = (bytes - share) / (2 * parts);
    for (const char* kind : {"Notes", "Apparatus"})
        for (int32_t n = 1; n <= parts; ++n) {
            QByteArray entries;
            for (int32_t w = n % 3; entries.size() < perPart && w < words; w += 3 * parts)
                entries += "{W\xC2\x80" + QByteArray::number(w) + "\\" + word + "\\W} a note on this word\r\n";
            part(kind + QByteArray::number(n), entries);
        }
    return container + '\x01';
}

// The template the texts' paragraph formats name.
void AddBodyTemplate(TDatei& D)
{
    TAbsatz abs;
    abs.Undefine();
    D.Format->NeueParaVorlage(QStringLiteral("Body"), 1, 0, abs, false);
}

struct TBenchSetup : TBenchContext {
    QString Make(const QString& name, int32_t bytes, int32_t parts, const char* word)
    {
        const QString path = Temp.path() + u'/' + name;
        Write(path, Document(bytes, parts, word));
        return path;
    }
};

// args: source MB, entry parts of each kind.
void OpenSource(benchmark::State& state)
{
    TBenchSetup setup;
    const QString source = setup.Make("source.qrx", int32_t(state.range(0)) * 1000 * 1000, int32_t(state.range(1)), "src");
    for (auto _ : state)
        TDatei::Open(source, nullptr, false)->CloseWithoutSaving();
    state.counters["peak_rss_MB"] = PeakRssMB();
}

// args: source MB, entry parts of each kind, in the middle (1) or at the start (0).
template <bool Translate>
void Insertion(benchmark::State& state)
{
    TBenchSetup setup;
    const int32_t parts = int32_t(state.range(1));
    const QString target = setup.Make("target.qrx", TargetBytes, parts, "tgt");
    const QString source = setup.Make("source.qrx", int32_t(state.range(0)) * 1000 * 1000, parts, "src");
    for (auto _ : state) {
        state.PauseTiming();
        TDatei* T = TDatei::Open(target, nullptr, false);
        TDatei* S = TDatei::Open(source, nullptr, false);
        AddBodyTemplate(*S);
        TTxtFile& text = *T->Format->TxtFile;
        const int32_t at = state.range(2) != 0 ? text.Search(text.PosLast() / 2, " ") + 1 : 1;
        const QByteArray content = Translate ? QByteArray() : S->Format->TxtFile->GetAnsiString(1, S->Format->TxtFile->PosLast() - 4);
        state.ResumeTiming();
        if (Translate)
            T->InsertFile(*S, text, true, false, -1, at);
        else
            text.Insert(at - 1, at, content.constData());
        state.PauseTiming();
        S->CloseWithoutSaving();
        T->CloseWithoutSaving();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void InsertFile(benchmark::State& state)
{
    Insertion<true>(state);
}

void PlainInsertionOfTheText(benchmark::State& state)
{
    Insertion<false>(state);
}

// A 1 MB range with its notes copied from one 10 MB document and pasted
// into another.
void CopyAndPaste(benchmark::State& state)
{
    TBenchSetup setup;
    const QString from = setup.Make("from.qrx", TargetBytes, 2, "src");
    const QString into = setup.Make("into.qrx", TargetBytes, 2, "tgt");
    for (auto _ : state) {
        state.PauseTiming();
        TDatei* A = TDatei::Open(from, nullptr, false);
        AddBodyTemplate(*A);
        TDatei* B = TDatei::Open(into, nullptr, false);
        TTxtFile& a = *A->Format->TxtFile;
        TTxtFile& b = *B->Format->TxtFile;
        const int32_t first = a.Search(a.PosLast() / 4, " ") + 1;
        const int32_t last = a.Search(first + 1000 * 1000, " ") + 1;
        const int32_t at = b.Search(b.PosLast() / 2, " ") + 1;
        state.ResumeTiming();
        QByteArray block;
        a.MarkedToQRXText(first, last, &block, 1);
        b.PasteQRXText(block, A->DateiID(), false, at, true);
        state.PauseTiming();
        B->CloseWithoutSaving();
        A->CloseWithoutSaving();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

}  // namespace

BENCHMARK(OpenSource)
    ->ArgNames({"MB", "parts"})
    ->ArgsProduct({{1, 10}, {1, 24}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(PlainInsertionOfTheText)
    ->ArgNames({"MB", "parts", "middle"})
    ->ArgsProduct({{1, 10}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(InsertFile)
    ->ArgNames({"MB", "parts", "middle"})
    ->ArgsProduct({{1, 10}, {1, 24}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(CopyAndPaste)->Unit(benchmark::kMillisecond)->Iterations(2);
