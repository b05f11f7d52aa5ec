#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// CSL-JSON library files: an array of items, a single item, or an object
// whose "items" or "references" member holds them. Throws ELibraryFileError
// (494) for text that is none of these.
namespace CslJsonFormat {

QList<QJsonObject> Read(const QByteArray& data);
QList<QJsonObject> ItemsOf(const QJsonValue& document);
QByteArray Write(const QList<QJsonObject>& items);

}  // namespace CslJsonFormat
