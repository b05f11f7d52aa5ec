#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// The sort list of the sorting exceptions: texts that sort as their numbers.
// Entries run from the longest text to the shortest (of equal lengths the
// later line first), so "ch" is replaced before "c"; each carries the count
// of non-empty lines read before its own.
class TSortList {
public:
    // Reads one entry per non-empty line (byte-order mark, else the legacy
    // code page). Raises ESilentAbort when the file cannot be opened; a
    // failure on the way keeps what was read.
    void LoadFromFile(const QString& FileName);
    void Add(const QString& Line);

    bool IsEmpty() const { return FEntries.empty(); }
    int32_t Count() const { return int32_t(FEntries.size()); }
    const std::vector<std::pair<QString, int32_t>>& Entries() const { return FEntries; }

    // Each entry in list order replaces every occurrence of its text by its
    // number, padded with "0" to the digit count of Count().
    QString Apply(const QString& T) const;

    // Bounds for a file from outside: lines and the length of one line.
    static constexpr int32_t MaxLines = 100000;
    static constexpr int32_t MaxLineLength = 4096;

private:
    std::vector<std::pair<QString, int32_t>> FEntries;  // text, number
};
