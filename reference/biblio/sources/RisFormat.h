#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

// RIS library files: records of "XX  - value" lines from "TY" to "ER",
// read into CSL-JSON items.
namespace RisFormat {

QList<QJsonObject> Read(const QByteArray& data);

}  // namespace RisFormat
