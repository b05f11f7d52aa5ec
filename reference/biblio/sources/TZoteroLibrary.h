#pragma once

#include "reference/biblio/sources/RemoteLibrary.h"

#include <QByteArray>
#include <QUrl>

// A user's Zotero library through the Zotero Web API v3, with the user's
// own API key: the key is the "verification code" the user brings from
// Zotero's key page, kept in the authorisation store with the user id it
// belongs to. No secret is built into the program.
class TZoteroLibrary : public RemoteLibrary {
public:
    explicit TZoteroLibrary(TBiblioAuthStore& store, QString apiBase = QStringLiteral("https://api.zotero.org"));

    QStringList GetItemIDs() override;
    QString GetAuthorizationURL() override;
    void Authorize(const QString& code) override;
    QMap<QString, QJsonObject> GetItems(const QStringList& ids) override;

private:
    QString UserID();
    // The body of a GET; throws ERemoteAuthorization on 403 and EQrxError
    // on any other failure.
    QByteArray Get(const QString& path, const QString& query);

    TBiblioAuthStore& FStore;  // not owned; the source's
    QString FApiBase;
};
