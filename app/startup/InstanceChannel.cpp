/*
 * Supplies the pieces of the channel between program starts: where its socket and lock lie, how a
 * JSON object becomes a frame, and how frames are cut back out of a byte stream. EncodeFrame and
 * TFrameReader::Next are opposites and must agree on header size and byte order. Next keeps
 * partial input in FBuffer between calls, so a caller appends bytes and then calls it until it
 * returns nothing.
 */
#include "app/startup/InstanceChannel.h"

#include "app/startup/EChannelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceChannel {

namespace {

const QString ChannelName = QStringLiteral("Lectiora");

// A folder only this user can enter: made with mode 0700 when missing; an
// existing one must belong to the user and is narrowed to 0700.
QString PrivateTempFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/Lectiora-") + QString::number(getuid());
    const QByteArray encoded = QFile::encodeName(folder);
    // EEXIST is no failure here; the checks below decide whether the existing entry will do.
    if (mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        throw EChannelError("cannot make the folder " + folder.toStdString());
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link fails the folder test even when it points
    // to a folder.
    if (lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw EChannelError(folder.toStdString() + " is not a folder");
    if (info.st_uid != getuid())
        throw EChannelError(folder.toStdString() + " belongs to another user");
    if ((info.st_mode & 0777) != 0700 && chmod(encoded.constData(), 0700) != 0)
        throw EChannelError("cannot make " + folder.toStdString() + " private");
    return folder;
}

}  // namespace

QByteArray EncodeFrame(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(HeaderBytes, '\0');
    // The length counts the body alone: {"ok":true} has 11 bytes, so its header is 00 00 00 0B.
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

bool OpensMacroConversation(const QJsonObject& message)
{
    return message.value(QStringLiteral("kind")).toString() == QLatin1String("conversation") &&
           message.value(QStringLiteral("service")).toString() == QLatin1String(MacroService) &&
           message.value(QStringLiteral("topic")).toString() == QLatin1String(MacroTopic);
}

bool IsConversationKind(const QString& kind)
{
    return kind == QLatin1String("execute") || kind == QLatin1String("poke") || kind == QLatin1String("request");
}

std::optional<QJsonObject> TFrameReader::Next()
{
    if (FBuffer.size() < HeaderBytes)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(FBuffer.constData());
    // Tested before waiting for the body, so an oversized frame is refused on its header alone.
    if (length > quint32(MaxFrameBytes))
        throw EChannelError("frame of " + std::to_string(length) + " bytes refused");
    // Nothing has been removed yet, so the next call reads the same header again with more bytes
    // behind it.
    if (FBuffer.size() < HeaderBytes + qsizetype(length))
        return std::nullopt;
    const QByteArray body = FBuffer.mid(HeaderBytes, length);
    // The frame leaves the buffer before it is parsed, so one with bad JSON is not met again.
    FBuffer.remove(0, HeaderBytes + length);
    if (FBuffer.isEmpty())
        FBuffer.clear();  // gives back what a large frame took
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EChannelError("frame holds no JSON object");
    return document.object();
}

QString SocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + u'/' + ChannelName;
    return PrivateTempFolder() + u'/' + ChannelName;
}

QString LockPath(const QString& socketPath)
{
    return socketPath + QStringLiteral(".lock");
}

}  // namespace InstanceChannel
