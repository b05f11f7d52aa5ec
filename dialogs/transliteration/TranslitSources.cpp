/*
 * Supplies the names and addresses of transliteration definitions, from a local folder and from a
 * server. LocalNames reads the folder. For the server, ServerAddress yields the base address on
 * which IndexUrl and DefinitionUrl build, FetchIndex downloads the index text, and IndexNames
 * turns that text into names. Nothing is kept between calls, so the setting is read again for each
 * address.
 */
#include "dialogs/transliteration/TranslitSources.h"

#include "core/GeneralProcs.h"
#include "core/files/TQRXIniFile.h"
#include "document/text/find/TTransliteration.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace {

const QString DefaultServer = QStringLiteral("http://www.lectiora.org/");
constexpr qsizetype MaxNameLength = 100;
constexpr qint64 MaxIndexBytes = 1 << 20;
constexpr int TransferTimeoutMs = 30000;

// Letters and digits of any script pass. A character stored as two surrogates fails, since neither
// half counts as a letter.
bool NameChar(QChar c)
{
    return c.isLetter() || c.isDigit() || c == u' ' || c == u'-' || c == u'_' || c == u'.';
}

}  // namespace

namespace TranslitSources {

QStringList LocalNames()
{
    const QDir folder(GetAppDataSubDir(QStringLiteral("Translit")));
    QStringList names;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    // The folder was sorted with the extension: "a-b.txt" comes before "a.txt", but "a" before
    // "a-b".
    names.sort();
    return names;
}

bool IsSafeName(const QString& name)
{
    // A name of blanks would pass NameChar, hence the trimmed test.
    if (name.isEmpty() || name.size() > MaxNameLength || name.startsWith(u'.') || name.trimmed().isEmpty())
        return false;
    return std::all_of(name.begin(), name.end(), NameChar);
}

QStringList IndexNames(const QString& index)
{
    QString text = index;
    // "A\r\nB\r\n" becomes "A", "B" and an empty piece, which IsSafeName drops.
    text.remove(u'\n');
    QStringList names;
    for (const QString& piece : text.split(u'\r'))
        if (IsSafeName(piece))
            names << piece;
    names.sort();
    return names;
}

QString ServerAddress()
{
    QString address = Settings().ReadString(QStringLiteral("Preferences"), QStringLiteral("TranslitServer"), DefaultServer);
    if (address.trimmed().isEmpty())
        address = DefaultServer;
    if (!address.endsWith(u'/'))
        address += u'/';
    return address;
}

QUrl IndexUrl()
{
    return QUrl(ServerAddress() + QStringLiteral("translit/Index.txt"));
}

QString DefinitionUrl(const QString& name)
{
    const QString file = QFileInfo(TranslitFileName(name)).fileName();
    return ServerAddress() + QStringLiteral("translit/") + QString::fromLatin1(QUrl::toPercentEncoding(file));
}

std::optional<QString> FetchIndex()
{
    QNetworkAccessManager manager;
    QNetworkRequest request(IndexUrl());
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxIndexBytes)
            reply->abort();
    });
    // Waiting for a reply that has already finished would never end, as its signal is past.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QString> index;
    // An index over MaxIndexBytes was aborted and so carries an error. An empty index with status
    // 200 still counts as fetched.
    if (reply->error() == QNetworkReply::NoError && status == 200)
        index = QString::fromUtf8(reply->readAll());
    return index;
}

}  // namespace TranslitSources
