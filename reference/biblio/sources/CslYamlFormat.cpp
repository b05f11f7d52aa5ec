/*
 * Reads CSL-YAML by converting the parsed tree to JSON values, so that the choice of items stays
 * with the CSL-JSON code. Parser errors leave as library file errors with code 494.
 */
#include "reference/biblio/sources/CslYamlFormat.h"

#include "reference/biblio/sources/CslJsonFormat.h"
#include "reference/biblio/sources/LibraryFileReader.h"

#include <QJsonArray>

#include <yaml-cpp/yaml.h>

namespace {

// Deeper nesting than a few levels is no bibliography item.
constexpr int32_t MaxCslYamlDepth = 32;

// Recurses once per nesting level; the root has depth 0, so depth 32 still passes and 33 throws. A
// key that is not a scalar makes as<std::string>() throw, which Read catches.
QJsonValue CslYamlToJson(const YAML::Node& node, int32_t depth)
{
    if (depth > MaxCslYamlDepth)
        throw ELibraryFileError(494, "CSL-YAML nested too deeply");
    switch (node.Type()) {
    case YAML::NodeType::Sequence: {
        QJsonArray a;
        for (const YAML::Node& child : node)
            a.append(CslYamlToJson(child, depth + 1));
        return a;
    }
    case YAML::NodeType::Map: {
        QJsonObject o;
        for (const auto& pair : node)
            o.insert(QString::fromStdString(pair.first.as<std::string>()), CslYamlToJson(pair.second, depth + 1));
        return o;
    }
    // Scalars stay text, so volume: 12 becomes "12" and not a number.
    case YAML::NodeType::Scalar: return QString::fromStdString(node.Scalar());
    default: return QJsonValue();
    }
}

}  // namespace

QList<QJsonObject> CslYamlFormat::Read(const QByteArray& data)
{
    try {
        // The first document that is a list or has "references" decides the result.
        for (const YAML::Node& document : YAML::LoadAll(data.toStdString())) {
            if (!document.IsSequence() && !(document.IsMap() && document["references"]))
                continue;
            return CslJsonFormat::ItemsOf(CslYamlToJson(document, 0));
        }
    } catch (const YAML::Exception& e) {
        throw ELibraryFileError(494, std::string("CSL-YAML: ") + e.what());
    }
    throw ELibraryFileError(494, "CSL-YAML: no references");
}
