#pragma once

#include <QString>

// The default collation element table: Debian's copy of the Unicode
// Consortium's table (package "unicode-data"), installed into the data
// folder's "Collate" folder as "All Keys". Nothing is downloaded.
namespace DefaultCollationTable {

inline const QString Source = QStringLiteral("/usr/share/unicode/allkeys.txt");
inline const QString InstalledName = QStringLiteral("All Keys");
inline const QString PackageName = QStringLiteral("unicode-data");

// Copies Source into Folder as "All Keys" without its comments: "#" starts
// a comment, a line feed ends it and is written as CR LF, every other byte
// is written unless a comment is open. The copy is written beside and then
// renamed, so a failed copy leaves no partial table and the earlier table
// whole. False when the source cannot be read; EFileError with the reason
// when the copy cannot be written.
bool Install(const QString& Source, const QString& Folder);

}  // namespace DefaultCollationTable
