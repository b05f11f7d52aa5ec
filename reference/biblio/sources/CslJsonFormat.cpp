/*
 * Turns CSL-JSON text into a flat list of item objects and back. Reading parses the bytes and
 * hands the top-level value to the step that picks out the items, which the CSL-YAML reader also
 * uses for its converted tree.
 */
#include "reference/biblio/sources/CslJsonFormat.h"

#include "reference/biblio/sources/LibraryFileReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QList<QJsonObject> CslJsonFormat::ItemsOf(const QJsonValue& document)
{
    QJsonArray array;
    if (document.isArray()) {
        array = document.toArray();
    } else if (document.isObject()) {
        const QJsonObject o = document.toObject();
        // When both members are arrays, "references" wins because it is tried last.
        for (const char* member : {"items", "references"})
            if (o.value(QLatin1String(member)).isArray())
                array = o.value(QLatin1String(member)).toArray();
        // An object with its own "id" and no filled list counts as one item: {"id": "a"} gives a
        // list of one.
        if (array.isEmpty() && o.contains(QLatin1String("id")))
            array.append(o);
    } else {
        throw ELibraryFileError(494, "no CSL items");
    }
    QList<QJsonObject> items;
    // Elements that are not objects, or have no "id", are dropped without an error.
    for (const QJsonValue& v : array)
        if (v.isObject() && !v.toObject().value(QLatin1String("id")).isUndefined())
            items << v.toObject();
    return items;
}

QList<QJsonObject> CslJsonFormat::Read(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw ELibraryFileError(494, "CSL-JSON: " + error.errorString().toStdString());
    return ItemsOf(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

QByteArray CslJsonFormat::Write(const QList<QJsonObject>& items)
{
    QJsonArray array;
    for (const QJsonObject& item : items)
        array.append(item);
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
