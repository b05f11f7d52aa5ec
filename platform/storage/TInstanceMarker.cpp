#include "platform/storage/TInstanceMarker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr uint16_t MarkerEntryByte = 0;
constexpr uint32_t MarkerNumbers = 0xFFFF;  // numbers 1 to 65535

// One marker per user: instances of other users cannot hold files of this
// one's anyway.
QString MarkerPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Lectiora-%1.running").arg(::getuid()));
}

QString MarkerRecordPrefix()
{
    return QStringLiteral("Lectiora-%1-").arg(::getuid());
}

// Locks of the open file description: they are not lost when other code of
// the process opens and closes the same file, as process locks would be.
bool MarkerLock(int fd, int command, short type, off_t start, off_t length)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    for (;;) {
        if (::fcntl(fd, command, &range) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether a lock of another holder covers the range; true when the
// question cannot be asked.
bool MarkerRangeHeld(int fd, off_t start, off_t length)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &range) != 0)
        return true;
    return range.l_type != F_UNLCK;
}

// The number in a record's name; NoNumber for any other name.
uint16_t MarkerRecordNumber(const QString& fileName)
{
    const QString prefix = MarkerRecordPrefix();
    const QString suffix = QStringLiteral(".folders");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return TInstanceMarker::NoNumber;
    bool ok = false;
    const uint32_t number = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size()).toUInt(&ok, 16);
    return ok && number >= 1 && number <= MarkerNumbers ? uint16_t(number) : TInstanceMarker::NoNumber;
}

}  // namespace

// Not through the file seam: the marker lives as long as the run, longer
// than any context a test makes. O_NOFOLLOW, so that a link planted in a
// shared folder leads nowhere. Entering waits while another instance
// enters.
std::unique_ptr<TInstanceMarker> TInstanceMarker::Enter(const QString& folder, const std::function<void()>& whenAlone)
{
    const int fd = ::open(QFile::encodeName(MarkerPath(folder)).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<TInstanceMarker> marker(new TInstanceMarker(fd, folder));
    if (!MarkerLock(fd, F_OFD_SETLKW, F_WRLCK, MarkerEntryByte, 1))
        return nullptr;
    marker->TakeLeftOverRecords();
    if (!marker->TakeNumber())
        return nullptr;
    if (!marker->OthersRun() && whenAlone)
        whenAlone();
    MarkerLock(fd, F_OFD_SETLK, F_UNLCK, MarkerEntryByte, 1);
    return marker;
}

// Closing the descriptor releases the number. The record stays: the next
// start clears its folders of whatever this run left in them.
TInstanceMarker::~TInstanceMarker()
{
    ::close(FHandle);
}

void TInstanceMarker::RemoveUnusedMarker(const QString& folder)
{
    const QString path = MarkerPath(folder);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // Nobody holds it in either way: neither an earlier build's instance
    // nor one of this build, should the two folders be one.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !MarkerRangeHeld(fd, 0, off_t(MarkerNumbers) + 1))
        QFile::remove(path);
    ::close(fd);
}

bool TInstanceMarker::IsRunning(uint16_t number) const
{
    return number == FNumber || MarkerRangeHeld(FHandle, number, 1);
}

void TInstanceMarker::NoteFolder(const QString& folder)
{
    if (FNumber == NoNumber || folder.contains(u'\n') || FNotedFolders.contains(folder))
        return;
    const int fd = ::open(QFile::encodeName(RecordPath(FNumber)).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray line = QFile::encodeName(folder) + '\n';
    const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    if (written)
        FNotedFolders.insert(folder);
}

QString TInstanceMarker::RecordPath(uint16_t number) const
{
    return QDir(FFolder).filePath(MarkerRecordPrefix() + QString::number(number, 16).toUpper() +
                                  QStringLiteral(".folders"));
}

// Under the entry lock: no instance can take a number whose record is
// being taken over.
void TInstanceMarker::TakeLeftOverRecords()
{
    const QFileInfoList records =
        QDir(FFolder).entryInfoList({MarkerRecordPrefix() + QStringLiteral("*.folders")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& record : records) {
        const uint16_t number = MarkerRecordNumber(record.fileName());
        if (number == NoNumber || record.isSymLink() || IsRunning(number))
            continue;
        QFile file(record.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString folder = QFile::decodeName(line);
            if (!folder.isEmpty() && !FLeftOverFolders.contains(folder))
                FLeftOverFolders.append(folder);
        }
        file.close();
        QFile::remove(record.filePath());
        FTakenOver.insert(number);
    }
}

// A number drawn at random, so that numbers of instances that ended are
// seldom met again; never one whose files this start is about to clear.
bool TInstanceMarker::TakeNumber()
{
    std::random_device source;
    const uint32_t start = source() % MarkerNumbers;
    for (uint32_t i = 0; i < MarkerNumbers; ++i) {
        const auto number = uint16_t((start + i) % MarkerNumbers + 1);
        if (FTakenOver.contains(number))
            continue;
        if (MarkerLock(FHandle, F_OFD_SETLK, F_WRLCK, number, 1)) {
            FNumber = number;
            return true;
        }
    }
    return false;
}

// The instance's own byte is of the same open file description and does not
// count.
bool TInstanceMarker::OthersRun() const
{
    return MarkerRangeHeld(FHandle, 1, off_t(MarkerNumbers));
}
