#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// RIS library files: records of "XX  - value" lines from "TY" to "ER",
// read into CSL-JSON items.
namespace RisFormat {

// A record the file ends in before its "ER" (a file cut short) is left out
// and named in damaged as "ID or title (line n)".
QList<QJsonObject> Read(const QByteArray& data, QStringList* damaged = nullptr);

}  // namespace RisFormat
