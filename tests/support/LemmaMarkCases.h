#pragma once

#include <QByteArray>
#include <utility>

// The cases of a lemma between marks, shared by the tests of everything
// that rebuilds a witness's text: the reading kinds over the lemma "b" (at
// word 1) or "b c" (words 1-2), and the marks around it.
struct TLemmaMarkKind {
    const char* name;
    QByteArray words;    // "1" or "1-2"
    QByteArray reading;  // as the entry writes it, before the siglum
    QByteArray witness;  // what stands for the lemma in the witness: %1 the opening mark, %2 the closing one,
                         // %3 what an omission leaves
};

inline const TLemmaMarkKind LemmaMarkKinds[] = {
    {"a replacement", "1", "x", "%1x%2"},
    {"an omission", "1", "om.", "%3"},
    {"an addition", "1", "add. y", "%1b y%2"},
    {"a transposition", "1-2", "tr.", "%1c b%2"},
};

inline const std::pair<QByteArray, QByteArray> LemmaMarks[] = {
    {"\xC2\xBB", "\xC2\xAB"}, {"(", ")"}, {"\xE2\x80\x9E", "\xE2\x80\x9C"}, {"\"", "\""}, {"", "."},
};

// The lemma's words between the marks.
inline QByteArray LemmaBetween(const TLemmaMarkKind& kind, const QByteArray& open, const QByteArray& close)
{
    return open + (kind.words == "1" ? "b" : "b c") + close;
}

// What stands for the lemma in the witness; an omission leaves the closing
// mark that encloses nothing.
inline QByteArray WitnessBetween(const TLemmaMarkKind& kind, const QByteArray& open, const QByteArray& close)
{
    return QByteArray(kind.witness)
        .replace("%1", open)
        .replace("%2", close)
        .replace("%3", open.isEmpty() ? close : "");
}
