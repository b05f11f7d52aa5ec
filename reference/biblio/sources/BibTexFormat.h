#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// BibTeX and BibLaTeX library files: entries with braced, quoted, numeric
// and macro values joined by "#", "@string" macros and the month macros,
// LaTeX text made Unicode, names split at "and". Read into CSL-JSON items.
namespace BibTexFormat {

QList<QJsonObject> Read(const QByteArray& data);
// A BibTeX name list ("Doe, Jane and John Smith and {World Health Organization}")
// as CSL-JSON names.
QList<QJsonObject> Names(const QString& latex);

}  // namespace BibTexFormat
