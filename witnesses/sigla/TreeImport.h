#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class TDateiFormat;

// A tree of witness groups read from a NEXUS or Newick file and turned into
// group sigla with rules: every parenthesised group with witnesses becomes
// a siglum, the outermost first and named "S", the others named by level
// ("a ", "b ", "a 1", "a 11" ...).

// The tree text of a file and its NEXUS translation table (key, name).
struct TTreeSource {
    QString Tree;
    std::vector<std::pair<QString, QString>> Translate;
};

// The tree of a file's whole text: with a first line "#NEXUS" the first
// TREE command of the TREES block, else the lines joined as Newick.
TTreeSource ReadTreeSource(const QString& fileText);
// The same read from a file with encoding detection; raises ESilentAbort
// when it cannot be opened, EFileError when it cannot be read.
TTreeSource ReadTreeFile(const QString& fileName);

struct TTreeImportResult {
    int32_t First = 0;    // 1-based position of the first new siglum
    int32_t Created = 0;  // new sigla, at First onwards
    int32_t Ignored = 0;  // characters left out: before the first group, after it
};

// Adds the groups of the tree as sigla at the end of the format's list (at
// most up to TreeSiglaLimit sigla in all) and names them.
TTreeImportResult ImportTree(TDateiFormat& format, const TTreeSource& source);

constexpr int32_t TreeSiglaLimit = 1024;
