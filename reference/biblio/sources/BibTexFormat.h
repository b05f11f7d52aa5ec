#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// BibTeX and BibLaTeX library files: entries with braced, quoted, numeric
// and macro values joined by "#", "@string" macros and the month macros,
// LaTeX text made Unicode, names split at "and". Read into CSL-JSON items.
namespace BibTexFormat {

// An entry whose value runs into the next entry or the file's end is left
// out and named in damaged as "key (line n)".
QList<QJsonObject> Read(const QByteArray& data, QStringList* damaged = nullptr);
// A BibTeX name list ("Doe, Jane and John Smith and {World Health Organization}")
// as CSL-JSON names.
QList<QJsonObject> Names(const QString& latex);

}  // namespace BibTexFormat
