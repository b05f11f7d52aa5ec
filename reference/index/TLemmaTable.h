#pragma once

#include "reference/index/TTempDatabase.h"

#include <QString>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

// The lemma list of one index build in a temporary database: table "t"
// with an automatic "count", the word "form" and its "lemma" (UTF-8,
// never cut), looked up through the index on "form". A form ending with
// "*" is a stem that matches every word beginning with it; MinLemmaLen is
// the length of the shortest stem (INT32_MAX without one), so shorter
// words are never tried against stems.
class TLemmaTable {
public:
    // Loads the list file: one line per form, "form TAB lemma", both sides
    // trimmed of blanks and of U+200E and U+200F; an empty lemma means the
    // form itself; lines with an empty form are skipped. A missing or
    // unreadable file, or a database that cannot be made, gives no table.
    static std::unique_ptr<TLemmaTable> Load(const QString& FileName);
    ~TLemmaTable();

    // The lemma of Word: the form itself, else its longest stem of at
    // least MinLen characters.
    std::optional<QString> Lookup(const QString& Word, int32_t MinLen);
    int32_t MinLemmaLen() const { return FMinLemmaLen; }
    QString DatabaseFile() const;

    static QString CleanSide(const QString& S);

private:
    TLemmaTable() = default;
    std::optional<QString> Find(const QString& Form);
    void AddLine(const QString& Line);

    std::unique_ptr<TTempDatabase> FDatabase;
    int32_t FMinLemmaLen = INT32_MAX;
};
