#pragma once

#include <QFileInfoList>
#include <QString>

// Document templates are document files in the data folder's subfolder
// "Templates"; a template's name is its file name without folder and
// extension.
namespace TemplateFolder {

inline constexpr char Extension[] = ".qrx";

// The folder with a closing "/", created when missing.
QString Path();
// The name without the characters a template name may not hold (control
// characters, the double quote and * / : < > ? \ |); templates travel
// between systems, so the list is wider than this system needs.
QString WithoutForbiddenChars(const QString& name);
// The file of the template name.
QString FileOf(const QString& name);
// The templates in folder: its files ending in ".qrx" (letter case
// counting), in name order; a name starting with "." is a template too.
QFileInfoList Files(const QString& folder);

}  // namespace TemplateFolder
