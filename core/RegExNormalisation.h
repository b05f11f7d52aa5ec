#pragma once

#include "core/RegEx.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

// A list of pattern and replacement pairs applied in turn to a text, for
// instance to regularise spellings. The list comes from a text file with one
// pair per line, pattern and replacement separated by a TAB, both typed with
// search codes in their regular-expression form ("\^p"); a line without a TAB
// has an empty replacement. The file is read again only when another file is
// named or its date has changed.
//
// A replacement refers to the match's groups 0 to 9 by "$" + digit, or by
// "\" + digit where it holds that form.
class TRegExNormalisation {
public:
    explicit TRegExNormalisation(const QString& fileName = {});

    uint32_t GetOptions() const { return FRegEx.GetOptions(); }
    void SetOptions(uint32_t options) { FRegEx.SetOptions(options); }

    // A missing or unreadable file leaves the list empty.
    void SetListFile(const QString& fileName);
    // Patterns (even indexes, as PCRE patterns) and replacements (odd
    // indexes, marked up) alternately.
    const QStringList& RegExList() const { return FRegExList; }

    // s after all pairs; bef and aft are context a pattern may see but that
    // is never changed: a match reaching into them stays as it is. A pattern
    // that does not compile is skipped; an empty match ends a pair. Throws
    // ERegExTooComplex when a pattern runs into the match limits.
    QString Normalise(const QString& s, const QString& bef, const QString& aft);

private:
    QString ApplyPair(const QString& text, qsizetype pair, qsizetype befLength, qsizetype aftLength);
    QString FilledReplacement(const QString& replacement) const;

    QStringList FRegExList;
    TRegEx FRegEx;
    QString FFileName;  // the list file last loaded
    QDateTime FFileDate;  // its date then; invalid when it could not be read
};

// The program's normalisation, created on first use without a list file.
TRegExNormalisation& GetRegExNormalisation();
