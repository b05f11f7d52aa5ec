#pragma once

#include <QString>
#include <cstdint>
#include <map>

// Which page of the HTML help explains which help context. The map is a
// text file of the help folder ("contexts.txt"), one entry a line: the
// context number, blanks, and the page with its anchor ("files.html#c201").
// Empty lines and lines starting with "#" are comments; lines that do not
// parse are skipped, so a damaged map costs its entries, never the program.
class THelpContextMap {
public:
    static constexpr const char* FileName = "contexts.txt";

    // The map of that file; empty when it cannot be read.
    static THelpContextMap Load(const QString& path);
    static THelpContextMap FromText(const QString& text);

    // The page and anchor of context; empty when the map has none.
    QString Topic(int32_t context) const;
    const std::map<int32_t, QString>& Entries() const { return FEntries; }

private:
    std::map<int32_t, QString> FEntries;
};
