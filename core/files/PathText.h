#pragma once

#include <QChar>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

// Path arithmetic on texts, for paths written with "\" (documents made on
// Windows) as well as with "/". Nothing here touches the file system except
// FileIsLocked and FreeAndDeleteFile.

// fileName without its extension, then "." and newExt (no "." added when
// newExt is empty or starts with one).
QString WithFileExt(const QString& fileName, const QString& newExt);
QString ExtractFileBaseName(const QString& path);
QChar PathDelimOf(const QString& path);  // "/" when path holds one, else "\"
bool IsPathDelim(QChar c);

// target relative to the folder of baseFile, written with baseFile's
// delimiter; target itself when the two cannot be related (another drive).
QString MakeRelativePath(const QString& baseFile, const QString& target);
// The path of relPath seen from the folder of baseFile, with "dir\..\"
// steps removed; absolute paths are returned unchanged.
QString ExpandRelativePath(const QString& baseFile, const QString& relPath);

// True when the file cannot be opened for reading and writing, or another
// process holds a lock on it (also when it does not exist).
bool FileIsLocked(const QString& fileName);
// Closes and frees the stream (the variable is cleared first), then
// deletes its file.
void FreeAndDeleteFile(std::unique_ptr<QFile>& stream);

// True when a command-line parameter is a switch: at least 2 characters
// starting with "-", or starting with "/" when it is exactly 2 characters
// or an automation keyword ("/Automation" ...), as absolute paths start
// with "/" too.
bool IsSwitchText(const QString& param);
// The same for command-line parameter n (0 is the program).
bool IsSwitchParam(int32_t n);
