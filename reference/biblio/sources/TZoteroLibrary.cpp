/*
 * Reads a user's Zotero library through blocking GET requests that carry the API key from the
 * authorisation store. GetItemIDs lists the item keys and GetItems fetches their data in batches;
 * both need the user id, which UserID asks of the server once and then keeps in the store. With no
 * key or a refused one Get throws ERemoteAuthorization, and Authorize then stores a new key and
 * clears the user id, so that the next call learns the matching one.
 */
#include "reference/biblio/sources/TZoteroLibrary.h"

#include "reference/biblio/sources/TBiblioAuthStore.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr int32_t ZoteroTimeoutMs = 30000;
// The API returns at most 50 items per request.
constexpr qsizetype ZoteroBatch = 50;
// A library of many thousand items stays far below this per answer.
constexpr qint64 MaxZoteroAnswerBytes = 64 * 1024 * 1024;

const QString ZoteroKeyName = QStringLiteral("key");
const QString ZoteroUserName = QStringLiteral("userID");

}  // namespace

TZoteroLibrary::TZoteroLibrary(TBiblioAuthStore& store, QString apiBase) : FStore(store), FApiBase(std::move(apiBase))
{
}

QByteArray TZoteroLibrary::Get(const QString& path, const QString& query)
{
    const QString key = FStore.Value(ZoteroKeyName);
    if (key.isEmpty())
        throw ERemoteAuthorization("no Zotero API key");
    QUrl url(FApiBase + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Zotero-API-Key", key.toUtf8());
    request.setRawHeader("Zotero-API-Version", "3");
    // This limits the time without progress, not the length of the whole transfer.
    request.setTransferTimeout(ZoteroTimeoutMs);
    // Must be declared before the reply: the manager is the reply's parent and would delete it
    // first if it were destroyed earlier, leaving the pointer to delete it again.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An abort also emits finished, so the loop ends and the reply's error is thrown below.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&reply](qint64 received, qint64) {
        if (received > MaxZoteroAnswerBytes)
            reply->abort();
    });
    // A reply already finished would not emit the signal again, and the loop would wait forever.
    // User input is held back so that no other action starts during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Checked before the general error, because Qt reports 401 and 403 as errors too and the
    // caller would lose the reason.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 403 || status == 401)
        throw ERemoteAuthorization("Zotero refused the key");
    if (reply->error() != QNetworkReply::NoError)
        throw EQrxError("Zotero: " + reply->errorString().toStdString());
    return reply->readAll();
}

QString TZoteroLibrary::UserID()
{
    QString user = FStore.Value(ZoteroUserName);
    if (!user.isEmpty())
        return user;
    const QJsonObject answer =
        QJsonDocument::fromJson(Get(QStringLiteral("/keys/") + FStore.Value(ZoteroKeyName), {})).object();
    const QJsonValue id = answer.value(ZoteroUserName);
    // A numeric id goes through an integer, since a double such as 12345678 would be printed as
    // 1.23457e+07.
    user = id.isDouble() ? QString::number(qint64(id.toDouble())) : id.toString();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The id becomes part of request paths, so only digits are accepted; an empty answer fails
    // here as well, before anything is stored.
    if (!digits.match(user).hasMatch())
        throw ERemoteAuthorization("Zotero named no user for the key");
    FStore.SetValue(ZoteroUserName, user);
    return user;
}

QStringList TZoteroLibrary::GetItemIDs()
{
    const QByteArray body = Get(QStringLiteral("/users/") + UserID() + QStringLiteral("/items"),
                                QStringLiteral("format=keys&itemType=-attachment%20||%20note"));
    // Item keys are letters and digits; other lines are not keys and never
    // go back into a request.
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
    QStringList ids;
    // Trimming removes a carriage return, and the empty piece after the last line break fails the
    // key form.
    for (const QByteArray& line : body.split('\n'))
        if (const QString id = QString::fromUtf8(line.trimmed()); keyForm.match(id).hasMatch())
            ids << id;
    return ids;
}

QString TZoteroLibrary::GetAuthorizationURL()
{
    return QStringLiteral("https://www.zotero.org/settings/keys/new");
}

void TZoteroLibrary::Authorize(const QString& code)
{
    // Keys are letters and digits; anything else is not pasted from Zotero.
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z0-9]{8,64}$"));
    const QString key = code.trimmed();
    if (!keyForm.match(key).hasMatch())
        throw ERemoteAuthorization("not a Zotero API key");
    // The user id is cleared first, and each SetValue writes the file. If the second write fails,
    // the old key remains without a user id, which can be asked for again; the reverse order could
    // pair the new key with the old user.
    FStore.SetValue(ZoteroUserName, QString());
    FStore.SetValue(ZoteroKeyName, key);
}

QMap<QString, QJsonObject> TZoteroLibrary::GetItems(const QStringList& ids)
{
    QMap<QString, QJsonObject> items;
    const QString path = QStringLiteral("/users/") + UserID() + QStringLiteral("/items");
    // 120 ids make requests of 50, 50 and 20. An answer that is not a JSON object adds no items
    // and does not throw.
    for (qsizetype start = 0; start < ids.size(); start += ZoteroBatch) {
        const QStringList batch = ids.mid(start, ZoteroBatch);
        const QJsonObject answer =
            QJsonDocument::fromJson(Get(path, QStringLiteral("format=csljson&itemKey=") + batch.join(QLatin1Char(','))))
                .object();
        for (const QJsonValue& v : answer.value(QLatin1String("items")).toArray()) {
            QJsonObject item = v.toObject();
            // Zotero names its items "library/key"; the key alone is the id.
            const QString key = item.value(QLatin1String("id")).toString().section(QLatin1Char('/'), -1);
            // Items that were not asked for in this batch are ignored.
            if (!batch.contains(key))
                continue;
            item.insert(QLatin1String("id"), key);
            items.insert(key, item);
        }
    }
    return items;
}
