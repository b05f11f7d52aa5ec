#pragma once

#include "platform/Errors.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TBiblioAuthStore;

// The library refused the request: not authorised, or no longer.
class ERemoteAuthorization : public EQrxError {
public:
    explicit ERemoteAuthorization(const std::string& what) : EQrxError(what) {}
};

// An online reference library as the item source uses it: the list of
// item ids, the items of a list of ids, and the authorisation in two
// steps (where the user grants access, then the code the user brings
// back). Requests that fail throw EQrxError.
class RemoteLibrary {
public:
    virtual ~RemoteLibrary() = default;

    virtual QStringList GetItemIDs() = 0;
    // Empty when the library has no such page.
    virtual QString GetAuthorizationURL() = 0;
    // Keeps what the code grants in the store.
    virtual void Authorize(const QString& code) = 0;
    // Items by id, CSL-JSON, for the ids the library knows.
    virtual QMap<QString, QJsonObject> GetItems(const QStringList& ids) = 0;

    // The connector of source type 3 (Zotero) or 4 (Mendeley) over the
    // store; throws EQrxError when there is none.
    using TMaker = std::function<std::unique_ptr<RemoteLibrary>(int32_t sourceType, TBiblioAuthStore& store)>;
    static std::unique_ptr<RemoteLibrary> Create(int32_t sourceType, TBiblioAuthStore& store);
    // None puts the program's connectors back.
    static void Install(TMaker maker);
    static bool HasMaker();
};
