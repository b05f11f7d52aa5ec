#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The font table of one RTF text: font numbers with their names and
// charsets, in the order read. Names are collected as 8-bit text up to the
// ';' that ends them; Clean turns them into family names.
class TRtfFontTable {
public:
    // The charset of a font that names none: the document's code page.
    static constexpr int32_t DefaultCharset = 1;
    struct TEntry {
        int32_t Number = 0;
        QByteArray Name;  // at most MaxNameLength bytes
        int32_t Charset = DefaultCharset;
    };
    static constexpr int32_t MaxNameLength = 33;

    // "\f" inside the table; entries past the bound are not kept.
    void Add(int32_t number);
    void SetCharset(int32_t charset);
    void AppendName(QByteArrayView text);
    // Cuts each name at its ';' and turns a charset variant's name ("Times
    // New Roman Greek", "Arial CE") into its family's where no installed
    // family bears the whole name.
    void Clean();
    const TEntry* Find(int32_t number) const;
    int32_t Count() const { return int32_t(FEntries.size()); }

    // The family of a font-table name: the full name of an installed family
    // of that name when shorter, else the name without a charset suffix.
    static QString FamilyOf(const QString& name);

private:
    std::vector<TEntry> FEntries;
    bool FLastKept = false;  // the last "\f" made an entry
};
