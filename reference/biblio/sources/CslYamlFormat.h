#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// CSL-YAML library files (read with yaml-cpp): a list of items, or a map
// whose "references" member holds them, optionally as the front matter of
// a text. Throws ELibraryFileError (494) for text that is none of these.
namespace CslYamlFormat {

QList<QJsonObject> Read(const QByteArray& data);

}  // namespace CslYamlFormat
