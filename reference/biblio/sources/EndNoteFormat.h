#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// The two EndNote export formats: tagged records ("%0 Book" ... lines,
// records separated by a blank line) and EndNote XML, read into CSL-JSON
// items.
namespace EndNoteFormat {

QList<QJsonObject> ReadTagged(const QByteArray& data);
QList<QJsonObject> ReadXml(const QByteArray& data);

}  // namespace EndNoteFormat
