#include "document/container/TExportFile.h"

#include "core/files/TempFiles.h"
#include "document/container/SafeFileExchange.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "platform/storage/TFileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <utility>

// Only a file can be taken: a folder in the way fails as the write does.
bool IsTakenTarget(const QString& path)
{
    return QFileInfo(path).isFile() && TFileLock::Acquire(path) == nullptr;
}

EFileError TakenTargetError(const QString& path)
{
    return EFileError(QDir::toNativeSeparators(path).toStdString() +
                          " is open in this or another program, or write-protected; it was not replaced",
                      EBUSY);
}

void RefuseTakenTarget(const QString& path)
{
    if (IsTakenTarget(path))
        throw TakenTargetError(path);
}

// What a killed export left beside its target goes before this one adds
// its own file, as a save's leftovers do.
TExportFile::TExportFile(const QString& target) : FTarget(WrittenFileOf(target))
{
    RefuseTakenTarget(target);
    const QString folder = QFileInfo(FTarget).absolutePath();
    DeleteLeftoverTempFiles(folder);
    FTemp = NewTempFileNameIn(folder);
}

TExportFile::~TExportFile()
{
    Drop();
}

void TExportFile::Drop()
{
    if (!FTemp.isEmpty())
        TAppContext::Current().Files().Unlink(std::exchange(FTemp, QString()));
}

void TExportFile::Commit()
{
    const QString temp = std::exchange(FTemp, QString());  // the exchange removes it when it fails
    ExchangeSavedFile(temp, FTarget, QString());
}

void WriteExportFile(const QString& target, const QByteArray& bytes)
{
    TExportFile file(target);
    TFileOps& files = TAppContext::Current().Files();
    // The user chose the target: the reason names it, not the file beside it.
    const std::string failure = "cannot write " + file.Target().toStdString();
    const int fd = files.Open(file.Path(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw EFileError(failure, errno);
    const ssize_t put = PWriteAll(files, fd, bytes.constData(), size_t(bytes.size()), 0);
    if (files.Close(fd) != 0 && put >= 0)
        throw EFileError(failure, errno);
    if (put < 0)
        throw EFileError(failure, int(-put));
    file.Commit();
}

// A file that cannot be written is an error with the system's reason, not
// a quiet false: the user learns why nothing was exported.
bool WriteExportFile(const QString& target, const std::function<bool(QIODevice&)>& write)
{
    TExportFile file(target);
    QFile out(file.Path());
    const auto cannotWrite = [&] {
        return EFileError("cannot write " + QDir::toNativeSeparators(target).toStdString() + ": " +
                              out.errorString().toStdString(),
                          0);
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw cannotWrite();
    const bool ok = write(out);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw cannotWrite();
    if (!ok)
        return false;
    file.Commit();
    return true;
}
