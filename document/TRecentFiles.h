#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The recent-files list, most recent first: at most MaxEntries paths, none
// twice. Paths are compared in canonical form (symbolic links resolved,
// "." and ".." removed) with letter case counting, as Linux names differ by
// case. Held by the application context; the main window shows it.
class TRecentFiles {
public:
    static constexpr int32_t MaxEntries = 10;

    // Puts path at the top, dropping any later entry naming the same file.
    void Add(const QString& path);
    // Puts path at the bottom, as the stored list is read back; a path
    // already listed, or one beyond MaxEntries, is left out.
    void Append(const QString& path);
    void Clear() { FItems.clear(); }
    const QStringList& Items() const { return FItems; }
    QString First() const { return FItems.isEmpty() ? QString() : FItems.first(); }

    static QString Canonical(const QString& path);
    // Whether a and b name the same file by that rule.
    static bool SamePath(const QString& a, const QString& b);

private:
    QStringList FItems;
};
