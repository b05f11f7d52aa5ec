// The program's entry. Until the editor window exists it works without
// windows: every document named on the command line is opened and a
// summary of its parts printed; "--check FILE" does the same and answers
// through the exit code, "--resave FILE" saves the document again. The
// program's two-character batch switches ("-O", "-P" ...) keep their
// meaning and are refused here, as their roads are not part of this build.
#include "app/ProgramInfo.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/TDateien.h"
#include "document/container/TQRXMainFile.h"
#include "document/text/TAppFile.h"
#include "document/text/THdlFile.h"
#include "document/text/TNotFile.h"
#include "document/text/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TInstanceMarker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;

bool IsBatchSwitch(const QString& item)
{
    return item.size() == 2 && (item[0] == u'-' || item[0] == u'/');
}

// Occurrences of a two-byte pattern in the part's text.
int32_t CountPairs(TDCFile& part, const char* pair)
{
    int32_t count = 0;
    for (int32_t p = part.Search(1, pair); p >= 0; p = part.Search(p + 2, pair))
        ++count;
    return count;
}

void PrintPart(const char* name, TDCFile& part)
{
    const int32_t length = std::max(part.PosLast() - 4, 0);  // without the framing
    const int32_t paragraphs = CountPairs(part, "\r\n");
    const int32_t entries = CountPairs(part, "{W");
    std::printf("  %-14s %8d bytes %5d paragraphs %5d entries\n", name, length, paragraphs, entries);
}

void PrintSummary(TDatei& D)
{
    TDateiFormat& format = *D.Format;
    std::printf("%s\n", qPrintable(D.PathName()));
    std::printf("  version %u, %d notes part(s), %d apparatus part(s), %d sigla%s\n", format.Version, format.nNot(),
                format.nApp(), format.nSigla(), D.IsReadOnly() ? ", read-only" : "");
    if (!D.Beschreibung.isEmpty())
        std::printf("  description: %s\n", qPrintable(D.Beschreibung));
    PrintPart("Text", *format.TxtFile);
    PrintPart("HeaderFooter", *format.HdlFile());
    for (int32_t n = 1; n <= format.nNot(); ++n)
        PrintPart(qPrintable(QStringLiteral("Notes%1").arg(n)), *format.NotFile(n));
    for (int32_t n = 1; n <= format.nApp(); ++n)
        PrintPart(qPrintable(QStringLiteral("Apparatus%1").arg(n)), *format.AppFile(n));
}

// Opens a file of any supported kind without windows; null when it does
// not open (the reason has been shown).
TDatei* OpenQuietly(const QString& file)
{
    try {
        return Dateien().Import(QFileInfo(file).absoluteFilePath(), false);
    } catch (const ESilentAbort&) {
        return nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), e.what());
        return nullptr;
    }
}

int Resave(const QString& file)
{
    TDatei* D = OpenQuietly(file);
    if (D == nullptr)
        return ExitFailed;
    D->IsDirty = true;
    if (!D->M_Save()) {
        std::fprintf(stderr, "%s: not saved\n", qPrintable(file));
        return ExitFailed;
    }
    PrintSummary(*D);
    return ExitOk;
}

int OpenEach(const QStringList& files)
{
    int result = ExitOk;
    for (const QString& file : files) {
        TDatei* D = OpenQuietly(file);
        if (D == nullptr) {
            result = ExitFailed;
            continue;
        }
        PrintSummary(*D);
    }
    return result;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    TAppContext context;
    // Temporary names are drawn from the random source: unseeded, every run
    // would draw the same ones, for anyone to take first.
    context.Random().Randomize();
    // Files older than a day that a crashed run left in the temporary
    // folder go, unless another instance runs: its stores may be as old.
    const auto instance = TInstanceMarker::Enter(GetTempFolder(), [] { DeleteOldTempFiles(); });
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty() || arguments.contains(QStringLiteral("--version"))) {
        std::printf("%s\n%s", qPrintable(ProgramVersion()), qPrintable(ProgramCapabilities()));
        return ExitOk;
    }
    const QString first = arguments.first();
    int result = ExitOk;
    if (first == QLatin1String("--check") || first == QLatin1String("--resave")) {
        if (arguments.size() != 2) {
            std::fprintf(stderr, "usage: lectiora %s FILE\n", qPrintable(first));
            return ExitFailed;
        }
        result = first == QLatin1String("--check") ? OpenEach({arguments[1]}) : Resave(arguments[1]);
    } else if (IsBatchSwitch(first)) {
        std::fprintf(stderr, "%s: batch switches are not part of this build\n", qPrintable(first));
    } else {
        result = OpenEach(arguments);
    }
    // Nothing is saved behind the user's back: what was not saved explicitly
    // is dropped with the run.
    while (Dateien().Count() > 0)
        Dateien().Datei(Dateien().Count() - 1)->CloseWithoutSaving();
    return result;
}
