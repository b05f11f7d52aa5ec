#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One autotext entry: the abbreviation and the marked-up text it stands for.
struct TShortCut {
    QString S;     // at most MaxAbbreviation UTF-16 units, never empty
    QByteArray T;  // marked-up UTF-8 text
};

// The autotext list: entries sorted by their abbreviations compared as
// UTF-16 code units (upper case before lower case), no abbreviation twice,
// at most MaxEntries entries. Kept in a settings section, one value per
// entry named by its abbreviation. One global object of the application
// context (ShortCuts()).
class TShortCuts {
public:
    static constexpr int32_t MaxEntries = 255;
    static constexpr int32_t MaxAbbreviation = 255;  // UTF-16 units

    void Clear() { SC.clear(); }
    // Replaces the text of an entry with abbreviation s, or inserts a new
    // entry at its sorted place; false (nothing changed) when the list is
    // full. s is cut to MaxAbbreviation.
    bool Add(const QString& s, const QByteArray& txt);
    // Index outside the list: nothing happens.
    void Delete(int32_t i);
    int32_t Count() const { return int32_t(SC.size()); }
    // The longest abbreviation, at least 6; callers size their search with it.
    int32_t MaxLength() const;
    // The longest text in bytes, at least 7; callers size their buffers with it.
    int32_t MaxTextLength() const;
    static bool ShortcutOK(const QString& s) { return !s.isEmpty(); }

    // Loads the section of the user's settings, replacing the list.
    void ReadIni(const QString& section);
    // Replaces the section with the list.
    void WriteIni(const QString& section) const;

    std::vector<TShortCut> SC;  // sorted; see the class comment
};

// The current application context's autotext list.
TShortCuts& ShortCuts();
