// The import road of a VRNA project (conversion, reference update on the
// program's print layout) with two apparatus entries on each line, at two
// sizes four times apart: four times the lines must take at most 4.5 times
// the time.
#include "BenchContext.h"
#include "TimedImport.h"

#include "app/TPrintLineLayout.h"
#include "convert/TProgramImportConverters.h"
#include "convert/vrna/TVRNAChoices.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/part/TLineLayout.h"
#include "document/transfer/TImportConverters.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// Text 1, as a user who confirms the dialog.
class TVrnaBenchChoices : public TVRNAChoices {
public:
    bool Ask(TVRNAChoice& choice) override
    {
        choice.Nr = 1;
        return true;
    }
};

void VrnaBenchWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A project of `lines` lines of nine words, each with two entries; only the
// last line ends a sentence, so the text is one paragraph, as a poem
// without punctuation is. The configuration's path.
QString VrnaBenchProject(const QString& folder, int32_t lines)
{
    QDir().mkpath(folder);
    QByteArray text;
    text.reserve(qsizetype(lines) * 90);
    for (int32_t n = 1; n <= lines; ++n) {
        text += "Z" + QByteArray::number(n).rightJustified(5, '0') +
                " arma virumque cano troiae qui primus ab oris italiam";
        text += n == lines ? ".\r\n" : "\r\n";
        text += "cano] canto A. oris] oras B.\r\n";
    }
    VrnaBenchWrite(folder + "/TXT1.EDT", text);
    VrnaBenchWrite(folder + "/TXT1.SIG", "A 1\r\nB 2\r\n");
    const QString config = folder + "/VRNA.CFG";
    VrnaBenchWrite(config, "FILEKENNUNG=TXT\r\nFORMAT=Zeile @@@@@\r\n");
    return config;
}

void VrnaImport(benchmark::State& state)
{
    TBenchContext context;
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TVRNAChoices::Install(std::make_unique<TVrnaBenchChoices>());
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    const QString config = VrnaBenchProject(context.Temp.path() + "/project", int32_t(state.range(0)));
    TimeImports(state, config);
    state.counters["file MB"] = double(QFileInfo(context.Temp.path() + "/project/TXT1.EDT").size()) / 1048576.0;
}
BENCHMARK(VrnaImport)->ArgName("lines")->Arg(12500)->Arg(50000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
