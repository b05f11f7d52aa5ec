/*
 * Keeps a short list of paths in which two spellings of one file count as the same entry.
 * Canonical forms serve for comparing only; the list stores each path as it was given.
 */
#include "document/TRecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// A missing file has no canonical path; its cleaned absolute path still
// lets two spellings of it meet.
QString TRecentFiles::Canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool TRecentFiles::SamePath(const QString& a, const QString& b)
{
    return Canonical(a) == Canonical(b);
}

void TRecentFiles::Add(const QString& path)
{
    const QString key = Canonical(path);
    // Removing the old entry first turns a repeated Add into a move to the top.
    FItems.removeIf([&key](const QString& item) { return Canonical(item) == key; });
    FItems.prepend(path);
    // The oldest entries stand last and go first.
    while (FItems.size() > MaxEntries)
        FItems.removeLast();
}

void TRecentFiles::Append(const QString& path)
{
    const QString key = Canonical(path);
    const bool listed = std::any_of(FItems.begin(), FItems.end(),
                                    [&key](const QString& item) { return Canonical(item) == key; });
    // A full list refuses the path here, where Add would push out the last one.
    if (!listed && FItems.size() < MaxEntries)
        FItems.append(path);
}
