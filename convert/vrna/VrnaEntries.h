#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <cstdint>
#include <vector>

// An apparatus line cut into its entries, and the words that lemmata and
// text lines are compared by.
namespace vrna {

// Each entry runs up to and with the first "." in normal type, or to the
// end of the line; codes are taken whole.
QByteArrayList SplitEntries(const QByteArray& apparatus);

// The words of a text line: runs of word letters between separators,
// lowered unless Greek text mode is on. Codes and parentheses hold no word.
// Past the limit each further word takes the last place; tooMany tells.
QByteArrayList LineWords(const QByteArray& text, bool greekText, bool* tooMany = nullptr);

// A lemma's words with their occurrence numbers ("«SSHO»" + digits, 0 when
// none); the whole lemma's number in a plain lemma is Occurrence[0].
struct TLemmaWords {
    QByteArrayList Words;
    std::vector<int32_t> Occurrence;  // one per word
    int32_t LemmaOccurrence = 0;      // of the whole lemma
};
// Formed by the same letter and case rules as the words of a line, so a
// capitalised lemma still finds its word.
TLemmaWords LemmaWords(const QByteArray& lemma, bool greekText);

}  // namespace vrna
