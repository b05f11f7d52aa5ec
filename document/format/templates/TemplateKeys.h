#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The keys of template items of the Format part: prefix + ":" + name + ","
// + ID, the prefix "User", "FontUser" or "MarginUser" (in the settings
// store followed by the template's 1-based position).
//
// The name is UTF-8 in which every character that the key syntax or the
// store gives a meaning (":", ",", "=", "\", "{", "}", "^", "|", "@") and
// every control character is written as "^" + hex code + ";", so that any
// name comes back as it was. Keys of older files, which escaped only "\",
// "{", "}" and "^" in the marked-up way, still read.
namespace TemplateKeys {

QByteArray EncodeName(const QString& name);
QString DecodeName(QByteArrayView text);

// The key of a template.
QByteArray Key(const QByteArray& prefix, const QString& name, int32_t id);
// Reads the part of a key after its prefix (and position): false when it
// has no ":" or its ID is not an integer.
bool Parse(QByteArrayView afterPrefix, QString& name, int32_t& id);

}  // namespace TemplateKeys
