// One AutoSave copy of a 10 MB document with 2 and with 48 entry parts, in
// the text and in the zip container, beside `cp` of the document file and
// `zip -6` of the same part texts.
#include "core/files/TQRXIniFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int32_t DocumentBytes = 10 * 1000 * 1000;

// Moves on by a day each time it is asked, so every pass finds its interval passed.
class TRacingClock : public TClock {
public:
    // Moves on by 1000 at each call, so two successive reads never agree.
    uint32_t GetTickCount() override { return FTicks += 1000; }
    QDateTime Now() override { return FNow = FNow.addDays(1); }
    uint32_t FTicks = 0;
    QDateTime FNow = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
};

// Writes a document into its own temporary folder, opens it and edits it; the destructor closes it
// unsaved. The member order matters: members are destroyed in reverse, so Context goes before
// Temp, whose folder it uses.
struct TBenchDocument {
    // parts: entry parts of each kind; zip: the copy goes into a zip container.
    TBenchDocument(int32_t parts, bool zip)
    {
        // Set before the context is made, so that a configuration lookup by the XDG variables ends
        // in the temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", Temp.path().toUtf8());
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
        Context->SetClock(std::make_unique<TRacingClock>());
        Settings().WriteBool(QStringLiteral("Preferences"), QStringLiteral("AutoRecover"), true);
        Path = Temp.path() + QStringLiteral("/Doc.qrx");
        QDir().mkpath(Temp.path() + QStringLiteral("/parts"));
        // The total is shared evenly by the text and the entry parts of both kinds: 1 gives
        // 10,000,000 / 3 = 3,333,333 bytes each, 24 gives 10,000,000 / 49 = 204,081.
        const int32_t perPart = DocumentBytes / (2 * parts + 1);
        QList<std::pair<QByteArray, QByteArray>> items{
            {"Format", "\\Version=100400\\nNotes=" + QByteArray::number(parts) + "\\nApparatus=" +
                           QByteArray::number(parts)},
            {"Text", Words(perPart, "word ") + "end{S\\\\S}\r\n"}};
        for (const char* kind : {"Notes", "Apparatus"}) {
            for (int32_t n = 1; n <= parts; ++n) {
                QByteArray entries;
                // The numbers run 0, 3, 6 and so on. The loop stops after the entry that reaches
                // perPart, so a part can run over by less than one entry.
                for (int32_t w = 0; entries.size() < perPart; w += 3)
                    entries += "{W\xC2\x80" + QByteArray::number(w) + "\\word\\W} a note on this word\r\n";
                items.push_back({kind + QByteArray::number(n), entries});
            }
        }
        QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
        for (const auto& [name, content] : items) {
            // The same content goes into the document and into a loose file, so the zip benchmark
            // packs the texts the document holds.
            bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
            Write(Temp.path() + QStringLiteral("/parts/") + QString::fromLatin1(name), content);
        }
        Write(Path, bytes + '\x01');
        D = TDatei::Open(Path, nullptr, false);
        D->Format->SetSavedVersion(zip ? 100400 : 90300);
        // An edit after opening, so that the document differs from its file when AutoSave runs.
        D->Format->TxtFile->Insert(0, 1, "x ");
    }
    ~TBenchDocument() { D->CloseWithoutSaving(); }

    // Appends whole words until the size is reached: 3,333,333 bytes of a five-byte word become
    // 3,333,335.
    static QByteArray Words(int32_t bytes, const char* word)
    {
        QByteArray text;
        text.reserve(bytes);
        while (text.size() < bytes)
            text += word;
        return text;
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir Temp;
    std::unique_ptr<TAppContext> Context;
    QString Path;
    TDatei* D = nullptr;
};

// args: entry parts of each kind (1 or 24), zip container (0 or 1).
void AutoSaveCopy(benchmark::State& state)
{
    TBenchDocument doc(int32_t(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        doc.D->AutoSave();
    // Taken after the timed loop, so it is the size of the copy the last pass left.
    state.counters["copy_bytes"] = double(QFile(doc.D->AutoSaveFile).size());
}

// Each pass starts a cp process and waits for it, so the process start is part of the wall time.
void CpOfTheFile(benchmark::State& state)
{
    TBenchDocument doc(int32_t(state.range(0)), false);
    for (auto _ : state)
        QProcess::execute(QStringLiteral("cp"), {doc.Path, doc.Path + QStringLiteral(".cp")});
}

void Zip6OfThePartTexts(benchmark::State& state)
{
    TBenchDocument doc(int32_t(state.range(0)), false);
    const QString parts = doc.Temp.path() + QStringLiteral("/parts");
    for (auto _ : state) {
        // zip would update an archive that is already there, so the one from the pass before has
        // to go first.
        QFile::remove(doc.Temp.path() + QStringLiteral("/parts.zip"));
        QProcess zip;
        zip.setWorkingDirectory(parts);
        // The shell is needed to expand the asterisk. The archive lies one folder up, so it is not
        // among its own inputs.
        zip.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("zip -6 -q ../parts.zip *")});
        zip.waitForFinished(-1);
    }
}

}  // namespace

// Four rows, each with three passes; 24 stands for 48 entry parts, as there are two kinds.
BENCHMARK(AutoSaveCopy)
    ->ArgNames({"parts", "zip"})
    ->ArgsProduct({{1, 24}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(CpOfTheFile)->ArgName("parts")->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Zip6OfThePartTexts)->ArgName("parts")->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(3);
