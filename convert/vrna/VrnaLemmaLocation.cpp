/*
 * Finds which words of the main text an apparatus entry refers to. LocateEntries cuts the lemma
 * off each entry, sends one with a hyphen to LocateRange and any other to LocatePhrase, and sorts
 * what they placed. Both write word positions into the entry. Positions count from 1, so a 0 left
 * in W1 or W2 afterwards is the mark for "not placed". RangeEndLine works out the line number on
 * which a range ends.
 */
#include "convert/vrna/VrnaLemmaLocation.h"

#include "convert/vrna/TVrnaConfig.h"
#include "convert/vrna/VrnaEntries.h"

#include <algorithm>

namespace vrna_location_detail {

// The positions (from 1) where word occurs in words, from position from.
std::vector<int32_t> Occurrences(const QByteArrayList& words, const QByteArray& word, int32_t from)
{
    std::vector<int32_t> found;
    for (int32_t i = std::max(1, from); i <= int32_t(words.size()); ++i) {
        if (words[i - 1] == word)
            found.push_back(i);
    }
    return found;
}

// The m-th occurrence, or the only one when m is 0; 0 when there is none.
// An occurrence number 1 on a word that occurs once says nothing to choose.
int32_t ChosenOccurrence(const std::vector<int32_t>& found, int32_t m)
{
    if (m == 0)
        return found.size() == 1 ? found[0] : 0;
    if (int32_t(found.size()) < m || (m == 1 && found.size() == 1))
        return 0;
    return found[size_t(m - 1)];
}

// Places a lemma of the form "first word - last word". W1 must be found on the current line; the
// end word is looked for on the line the reference names and, if it does not occur there, on the
// line after it. Each early return leaves a 0 behind, by which LocateEntries drops the entry.
void LocateRange(TVrnaEntry& entry, const vrna::TLemmaWords& lemma, const TVrnaTextFile::TLine& current,
                 const TVrnaTextFile& file, const TVrnaConfig& config)
{
    const bool greek = config.GreekText;
    const QByteArrayList currentWords = vrna::LineWords(current.Text, greek);
    entry.W1 = ChosenOccurrence(Occurrences(currentWords, lemma.Words[0], 1), lemma.Occurrence[0]);
    if (entry.W1 == 0 || lemma.Words.size() < 2)
        return;
    const QByteArray& endWord = lemma.Words[1];
    const int32_t m = lemma.Occurrence[1];

    // The reference is what stands between the first hyphen and the last blank: "arma-35 cano" has
    // them at 4 and 7, which gives "35". Without a blank after the hyphen it is empty, and
    // RangeEndLine returns the current line.
    const qsizetype dash = entry.Lemma.indexOf('-');
    const qsizetype lastBlank = entry.Lemma.lastIndexOf(' ');
    const QByteArray reference = lastBlank > dash ? entry.Lemma.mid(dash + 1, lastBlank - dash - 1) : QByteArray();
    const int32_t wanted = RangeEndLine(reference, current.Number, config);

    const TVrnaTextFile::TLine endLine = file.Lookup(wanted);
    const QByteArrayList endWords = vrna::LineWords(endLine.Text, greek);
    const bool near = endLine.Number == current.Number || endLine.Number == current.Next;
    // On the current line the search starts behind W1, so that a range cannot end on or before its
    // own first word. An occurrence number then counts from there, not from the start of the line.
    const int32_t from = near ? entry.W1 + 1 : 1;
    const std::vector<int32_t> found = Occurrences(endWords, endWord, from);
    entry.EndLine = endLine.Number;
    if (!found.empty()) {
        if (m == 0)
            entry.W2 = found[0];
        else if (m == 1 && found.size() == 1)
            entry.W2 = 0;
        else if (int32_t(found.size()) >= m)
            entry.W2 = found[size_t(m - 1)];
        // Returns even when W2 is still 0: the following line is tried only if the end word is
        // wholly absent here.
        return;
    }
    // Lookup can return a line other than the wanted one, whose successor would mean nothing. A
    // line whose Next is its own number is treated as having no successor.
    if (endLine.Number != wanted || endLine.Next == endLine.Number)
        return;
    // The end word begins the line after the named one.
    const QByteArrayList nextWords = vrna::LineWords(endLine.FollowingText, greek);
    const std::vector<int32_t> more = Occurrences(nextWords, endWord, 1);
    if (more.empty())
        return;
    entry.EndLine = endLine.Next;
    if (m == 0)
        entry.W2 = more.back();
    else if (int32_t(more.size()) >= m)
        entry.W2 = more[size_t(m - 1)];
}

// Places a lemma without a hyphen, whose words must follow one another in the text. The phrase has
// to start on the current line but may run on into the next.
void LocatePhrase(TVrnaEntry& entry, const vrna::TLemmaWords& lemma, const TVrnaTextFile::TLine& current,
                  const TVrnaConfig& config)
{
    const QByteArrayList currentWords = vrna::LineWords(current.Text, config.GreekText);
    QByteArrayList words = currentWords;
    if (current.Next != current.Number)
        words += vrna::LineWords(current.FollowingText, config.GreekText);
    const int32_t n = int32_t(currentWords.size());
    const int32_t k = int32_t(lemma.Words.size());
    std::vector<int32_t> matches;
    for (int32_t s = 1; s <= n; ++s) {
        // A later start would need even more words, so the search can end here.
        if (s + k - 1 > int32_t(words.size()))
            break;
        bool equal = true;
        for (int32_t i = 0; i < k && equal; ++i)
            equal = words[s + i - 1] == lemma.Words[i];
        if (equal)
            matches.push_back(s);
    }
    const int32_t j = int32_t(matches.size());
    auto runsPast = [n, k](int32_t s) { return s + k - 1 > n; };
    const int32_t m = lemma.LemmaOccurrence;
    // Without a number, several matches are ambiguous and W1 stays 0, unless the last of them runs
    // past the line's end; then the first is taken.
    if (m > 0) {
        // The number 1 on a single match is refused, as in ChosenOccurrence, except when that
        // match runs into the next line.
        if (j >= m && !(m == 1 && j == 1 && !runsPast(matches[0])))
            entry.W1 = matches[size_t(m - 1)];
    } else if (j == 1)
        entry.W1 = matches[0];
    else if (j > 1 && runsPast(matches.back()))
        entry.W1 = matches[0];
    if (entry.W1 == 0)
        return;
    entry.W2 = entry.W1 + k - 1;
    // With 8 words on the line, a phrase of 3 starting at 7 would end at 9, which is word 1 of the
    // next line.
    if (entry.W2 > n) {
        entry.W2 -= n;
        entry.EndLine = current.Next;
    }
}

}  // namespace vrna_location_detail

int32_t RangeEndLine(const QByteArray& reference, int32_t current, const TVrnaConfig& config)
{
    const int32_t n = config.Slots();
    QByteArray places(n, '0');
    int32_t slot = n;
    bool inDigits = false;
    bool anyDigit = false;
    // Filled from the right, so that the reference's last digit lands in the last slot; slots
    // without a digit keep their '0'.
    for (qsizetype i = reference.size() - 1; i >= 0 && slot > 0; --i) {
        const char c = reference[i];
        if (c >= '0' && c <= '9') {
            places[slot - 1] = c;
            inDigits = anyDigit = true;
            --slot;
        } else if (inDigits) {
            // slot + 1 is the slot filled last. A separator counts only after digits, so several
            // in a row move the slot once.
            slot = config.LastSlotOfGroupBefore(slot + 1);
            inDigits = false;
        }
    }
    const int32_t r = anyDigit ? places.toInt() : 0;
    if (r == 0)
        return current;
    const QByteArray digits = QByteArray::number(r);
    const QByteArray own = QByteArray::number(current);
    const QByteArray kept = own.left(std::max<qsizetype>(0, own.size() - digits.size()));
    return (kept + digits).toInt();
}

std::vector<TVrnaEntry> LocateEntries(const QByteArrayList& entries, const TVrnaTextFile::TLine& current,
                                      const TVrnaTextFile& file, const TVrnaConfig& config, int32_t& unplaced)
{
    using vrna_location_detail::LocatePhrase;
    using vrna_location_detail::LocateRange;
    std::vector<TVrnaEntry> located;
    for (const QByteArray& text : entries) {
        TVrnaEntry entry;
        entry.Text = text;
        const qsizetype bracket = text.indexOf(']');
        entry.Lemma = bracket < 0 ? text : text.left(bracket);
        entry.EndLine = current.Number;
        const vrna::TLemmaWords lemma = vrna::LemmaWords(entry.Lemma, config.GreekText);
        // Leaves the entry out without counting it in unplaced; both functions below rely on at
        // least one word.
        if (lemma.Words.isEmpty())
            continue;
        if (entry.Lemma.contains('-'))
            LocateRange(entry, lemma, current, file, config);
        else
            LocatePhrase(entry, lemma, current, config);
        if (entry.W1 == 0 || entry.W2 == 0)
            ++unplaced;
        else
            located.push_back(std::move(entry));
    }
    // The end line is compared before W2, because word positions can be compared only within one
    // line.
    std::stable_sort(located.begin(), located.end(), [](const TVrnaEntry& a, const TVrnaEntry& b) {
        if (a.W1 != b.W1)
            return a.W1 < b.W1;
        if (a.EndLine != b.EndLine)
            return a.EndLine < b.EndLine;
        return a.W2 < b.W2;
    });
    return located;
}
