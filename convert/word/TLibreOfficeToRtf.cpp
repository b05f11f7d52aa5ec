#include "convert/word/TLibreOfficeToRtf.h"

#include "core/files/TempFiles.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace libreoffice_rtf_detail {

// The progress window is served this often while LibreOffice works.
constexpr int32_t ProgressStepMs = 100;
constexpr int32_t ConvertingText = 689;
constexpr int32_t ImportFileCaption = 601;
constexpr int32_t ImportAbortedText = 608;

// The whole group the program leads, so that LibreOffice's own child
// processes go with it.
void EndProcessGroup(QProcess& process, qint64 leader)
{
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(5000);
}

}  // namespace libreoffice_rtf_detail

TLibreOfficeToRtf::TLibreOfficeToRtf(const QString& program, int32_t timeoutMs)
    : FProgram(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : program),
      FTimeoutMs(timeoutMs)
{
}

QString TLibreOfficeToRtf::Convert(const QString& file)
{
    FFailure.clear();
    if (!IsAvailable()) {
        FFailure = QStringLiteral("LibreOffice is not installed");
        return QString();
    }
    QTemporaryDir work(QDir(GetTempFolder()).filePath(QStringLiteral("QRXWord-XXXXXX")));
    if (!work.isValid()) {
        FFailure = work.errorString();
        return QString();
    }
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString outdir = work.filePath(QStringLiteral("out"));
    if (!QDir().mkpath(outdir)) {
        FFailure = QStringLiteral("cannot create ") + outdir;
        return QString();
    }
    if (!RunConversion(QFileInfo(file).absoluteFilePath(), profile, outdir))
        return QString();
    return TakeResult(file, outdir);
}

// Each run starts in its own session: LibreOffice never meets the user's
// running instance or profile, and a kill of the group reaches all of it.
bool TLibreOfficeToRtf::RunConversion(const QString& file, const QString& profile, const QString& outdir)
{
    QProcess process;
    process.setProgram(FProgram);
    process.setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"), outdir,
                          file});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted()) {
        FFailure = process.errorString();
        return false;
    }
    const qint64 leader = process.processId();
    bool aborted = false;
    const bool finished = WaitShowingProgress(process, aborted);
    // Helpers LibreOffice left behind would hold the profile folder.
    libreoffice_rtf_detail::EndProcessGroup(process, leader);
    if (aborted) {
        FFailure = LoadStr(libreoffice_rtf_detail::ImportAbortedText);
        return false;
    }
    if (!finished) {
        FFailure = QStringLiteral("LibreOffice did not finish within %1 s").arg(FTimeoutMs / 1000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        FFailure = QString::fromLocal8Bit(process.readAll()).trimmed();
        if (FFailure.isEmpty())
            FFailure = QStringLiteral("LibreOffice ended with code %1").arg(process.exitCode());
        return false;
    }
    return true;
}

// The conversion may take up to the time limit: the import's progress
// window shows the time spent against it, and its Abort ends the wait.
bool TLibreOfficeToRtf::WaitShowingProgress(QProcess& process, bool& aborted)
{
    const std::unique_ptr<TProgress> progress =
        TAppContext::Current().UI().OpenProgress(LoadStr(libreoffice_rtf_detail::ConvertingText), LoadStr(libreoffice_rtf_detail::ImportFileCaption), true);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (process.waitForFinished(libreoffice_rtf_detail::ProgressStepMs))
            return true;
        if (process.state() == QProcess::NotRunning)
            return true;
        if (clock.elapsed() >= FTimeoutMs)
            return false;
        if (progress) {
            progress->SetProzent(double(clock.elapsed()) / double(FTimeoutMs));
            progress->Check();
            if (progress->Aborted()) {
                aborted = true;
                return false;
            }
        }
    }
}

// LibreOffice names its output after the input and says nothing when it
// could not read the input: a missing or empty result is the failure.
QString TLibreOfficeToRtf::TakeResult(const QString& file, const QString& outdir)
{
    const QString produced = QDir(outdir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".rtf"));
    if (QFileInfo(produced).size() <= 0) {
        FFailure = QStringLiteral("LibreOffice could not read %1").arg(QFileInfo(file).fileName());
        return QString();
    }
    // The reserved name is filled in place: removing it first would free
    // the name for another owner.
    const QString target = NewTempFileNameExt(QStringLiteral("rtf"));
    QFile in(produced);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(in.readAll()) != in.size() || !out.flush()) {
        FFailure = out.errorString();
        out.close();
        QFile::remove(target);
        return QString();
    }
    return target;
}
