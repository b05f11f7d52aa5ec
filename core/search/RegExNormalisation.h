#pragma once

#include "core/search/RegEx.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The two ways a list is read and applied.
// - Markup, the editor's lists: a replacement is typed search codes made
//   marked-up text (a typed "\" becomes "^/"), and a pattern that runs into
//   the match limits raises ERegExTooComplex.
// - PlainWords, the collation's word rules: words are compared as plain
//   text, so a replacement is used as typed ("\1" is group 1). Every rule
//   runs against every word of both texts, so one runaway rule must neither
//   stop a collation nor cost much per word: a rule that runs into the limits
//   ends there for that word, the later rules still apply, and the limits
//   are WordRuleLimits.
enum class TNormalisationStyle : uint8_t { Markup, PlainWords };

constexpr TRegExLimits WordRuleLimits{1'000'000, 10'000, 20 * 1024};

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
    explicit TRegExNormalisation(const QString& fileName = {},
        TNormalisationStyle style = TNormalisationStyle::Markup);

    uint32_t GetOptions() const { return FOptions; }
    void SetOptions(uint32_t options);

    // A missing or unreadable file leaves the list empty.
    void SetListFile(const QString& fileName);
    // Patterns (even indexes, as PCRE patterns) and replacements (odd
    // indexes, marked up in the Markup style) alternately.
    const QStringList& RegExList() const { return FRegExList; }

    // s after all pairs; bef and aft are context a pattern may see but that
    // is never changed: a match reaching into them stays as it is. A pattern
    // that does not compile is skipped; an empty match ends a pair. A pattern
    // that runs into the match limits: see TNormalisationStyle.
    QString Normalise(const QString& s, const QString& bef, const QString& aft);

private:
    TRegEx* CompiledPattern(qsizetype pair);  // null when it does not compile
    bool NextMatch(TRegEx& regEx, const TRegExSubject& subject, qsizetype from) const;
    QString ApplyPair(const QString& text, qsizetype pair, qsizetype befLength, qsizetype aftLength);

    QStringList FRegExList;
    // Per pair, compiled on first use (null until then), so that a list
    // applied word by word compiles each pattern once.
    std::vector<std::unique_ptr<TRegEx>> FCompiled;
    uint32_t FOptions = DefaultRegExOptions;
    TNormalisationStyle FStyle;
    QString FFileName;  // the list file last loaded
    QDateTime FFileDate;  // its date then; invalid when it could not be read
};

// The program's normalisation, created on first use without a list file.
TRegExNormalisation& GetRegExNormalisation();
