#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Converts the font references of a marked-up text to the document's font
// ids; the document format supplies it. An empty converter leaves the text.
using TFontRefConverter = std::function<QByteArray(const QByteArray& markup)>;

// The capture groups of the last regular-expression match in a document part:
// each group's text (marked up) with the language where it was found, and the
// names of named groups. A replacement text refers to them:
//   "^/" + n (typed "\n"), "$" + n      group n (one digit)
//   "$^[" + n + ":" + fmt + "^]"        group n (any number), fmt optional
//   "$^[" + name + ":" + fmt + "^]"     a named group; fmt small letters only
// fmt: "r" decimal -> Roman numerals, "R" (without "r") Roman -> decimal,
// "u" upper case, then "l" lower case, for the group's language; "f" inserts
// the group's markup with its fonts converted, else its plain text.
class TRegExRangesArray {
public:
    void Add(const QByteArray& s, int32_t lang);
    void AddName(const QString& name, int32_t group);
    void Clear();

    int32_t GetCount() const { return int32_t(FGroups.size()); }
    QByteArray GetText(int32_t i) const;  // empty outside the groups

    int32_t GetNameCount() const { return int32_t(FNames.size()); }
    QString GetName(int32_t j) const;
    int32_t GetNameIndex(int32_t j) const;  // the group number of the j-th name; -1 outside
    QString NameFromIndex(int32_t i) const;  // empty when group i has no name

    // s with every group reference replaced, in one pass from left to right:
    // an inserted value is never searched again, so a value that holds a
    // reference, even its own, stays as it is.
    QByteArray GroupReplacement(const QByteArray& s, const TFontRefConverter& convertFonts = {}) const;

private:
    struct TGroup {
        QByteArray Text;
        int32_t Lang;
    };
    QByteArray GroupValue(int32_t group, const QByteArray& fmt, const TFontRefConverter& convertFonts) const;
    // The reference starting at i, if any: its group, its fmt and its length.
    bool ReferenceAt(const QByteArray& s, qsizetype i, int32_t& group, QByteArray& fmt, qsizetype& length) const;
    bool BraceReferenceAt(const QByteArray& s, qsizetype i, int32_t& group, QByteArray& fmt, qsizetype& length) const;

    std::vector<TGroup> FGroups;
    std::vector<std::pair<QString, int32_t>> FNames;  // name, group number
};

// The groups of the last match, for the whole program.
TRegExRangesArray& RegExRanges();
