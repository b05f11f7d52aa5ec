#pragma once

#include <QString>
#include <QStringList>

// The CSL styles and locales the processor reads: the data folder's
// "Biblio/styles" first, then the styles of the Debian packages
// citation-style-language-styles and -locales.
namespace CslStyles {

QStringList StyleFolders();
QString LocalesFolder();
// True when at least one style folder holds a style.
bool HasStyles();
// The XML of a style: the text itself when it is XML, else the installed
// style of that name (letters, digits, ".", "_" and "-" only: a name from a
// document never reaches another file). A dependent style gives its
// independent parent. Throws ECslError when there is none or it is no
// CSL style.
QString StyleXml(const QString& styleOrName);
// Base names of the installed styles, sorted, each once.
QStringList StyleNames();

}  // namespace CslStyles
