#include "platform/storage/TInstanceMarker.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One marker per user: instances of other users cannot hold files of this
// one's anyway.
QString MarkerPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Lectiora-%1.running").arg(::getuid()));
}

}  // namespace

// Not through the file seam: the marker lives as long as the run, longer
// than any context a test makes. O_NOFOLLOW, so that a link planted in a
// shared folder leads nowhere. Taking the shared lock waits while another
// instance runs its whenAlone.
std::unique_ptr<TInstanceMarker> TInstanceMarker::Enter(const QString& folder, const std::function<void()>& whenAlone)
{
    const int fd = ::open(QFile::encodeName(MarkerPath(folder)).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<TInstanceMarker> marker(new TInstanceMarker(fd));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && whenAlone)
        whenAlone();
    if (::flock(fd, LOCK_SH) != 0)
        return nullptr;
    return marker;
}

// Closing the descriptor releases the lock.
TInstanceMarker::~TInstanceMarker()
{
    ::close(FHandle);
}
