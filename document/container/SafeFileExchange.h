#pragma once

#include <QString>

// Puts a finished temporary file in the place of a document so that at
// every instant the document exists whole, old or new:
//   1. the temporary file is synced;
//   2. it takes the access bits of the file it replaces (a new document
//      gets 0666 without the umask);
//   3. when a backup is asked for and the document exists, the document
//      gets a second name (a hard link, a synced copy where the file system
//      has none) that is renamed over the backup;
//   4. the temporary file is renamed over the document in one step;
//   5. the folder is synced, so the new names survive a crash.
// temp must lie in the document's folder (rename does not cross file
// systems). On failure before step 4 the temporary file is removed, the
// document is untouched and EFileError is raised.
void ExchangeSavedFile(const QString& temp, const QString& target, const QString& backup);

// The file that a save to path writes: the file a symbolic link names, so
// that the exchange keeps the link a link; path itself otherwise (also
// for a link that names nothing).
QString WrittenFileOf(const QString& path);

// Whether the two names are links of one file; a symbolic link is a file
// of its own here, not the file it names.
bool IsSameFile(const QString& a, const QString& b);

// The backup name of a document: its path with the extension ".~qr".
QString BackupFileName(const QString& path);
