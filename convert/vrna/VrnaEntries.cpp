/*
 * Prepares both sides of the lemma comparison: SplitEntries cuts an apparatus line into entries,
 * LineWords lists the words of a text line, and LemmaWords those of a lemma with their occurrence
 * numbers. The word functions gather letters in a buffer that a local finish() moves to the
 * result, so it must also run after the loop or the last word is lost.
 */
#include "convert/vrna/VrnaEntries.h"

#include "convert/vrna/VrnaCharSets.h"

namespace vrna {

QByteArrayList SplitEntries(const QByteArray& apparatus)
{
    QByteArrayList entries;
    int32_t i = 0;
    const int32_t size = int32_t(apparatus.size());
    while (entries.size() < MaxEntries) {
        while (i < size && apparatus[i] == ' ')
            ++i;
        if (i >= size || apparatus[i] == '\r' || apparatus[i] == '\n')
            break;
        const int32_t start = i;
        // Each entry starts in normal type, whatever type the one before ended in.
        bool normal = true;
        while (i < size && apparatus[i] != '\r' && apparatus[i] != '\n') {
            const auto c = uint8_t(apparatus[i]);
            if (c == CodeOpen) {
                int32_t after = 0;
                QByteArray letters;
                // Only type codes change the type. In "«SSHO»1.2«SSNO» x." the first dot stands in
                // special type, so the whole is one entry.
                if (TypeCodeLetters(CodeAt(apparatus, i, after), letters))
                    normal = letters.isEmpty();
                i = after;
                continue;
            }
            ++i;
            if (c == '.' && normal)
                break;
        }
        entries << apparatus.mid(start, i - start);
    }
    return entries;
}

// Only A to Z are lowered. In Greek mode the bytes are codes of a font, so "A" and "a" stay
// different.
static char VrnaLowered(char c, bool greekText)
{
    return !greekText && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QByteArrayList LineWords(const QByteArray& text, bool greekText, bool* tooMany)
{
    QByteArrayList words;
    QByteArray word;
    int32_t codeDepth = 0;
    int32_t parenDepth = 0;
    auto finish = [&] {
        if (word.isEmpty())
            return;
        if (words.size() < MaxWords)
            words << word;
        else {
            // The list is full, so the newest word replaces the last one and the size stays at
            // MaxWords.
            words.back() = word;
            if (tooMany != nullptr)
                *tooMany = true;
        }
        word.clear();
    };
    for (const char ch : text) {
        const auto c = uint8_t(ch);
        if (c == CodeOpen) {
            ++codeDepth;
            continue;
        }
        if (c == CodeClose) {
            if (codeDepth > 0)
                --codeDepth;
            continue;
        }
        // Bytes inside a code are passed over without ending the word: "ar«X»ma" is the one word
        // "arma".
        if (codeDepth > 0)
            continue;
        if (c == '(')
            ++parenDepth;
        else if (c == ')' && parenDepth > 0)
            --parenDepth;
        // "(" and ")" are separators as well, so a word ends at the bracket. A byte that is
        // neither separator nor letter is dropped and the word goes on: "ar-ma" gives "arma".
        if (IsSeparator(c))
            finish();
        else if (parenDepth == 0 && IsWordLetter(c, greekText))
            word += VrnaLowered(ch, greekText);
    }
    finish();
    return words;
}

TLemmaWords LemmaWords(const QByteArray& lemma, bool greekText)
{
    TLemmaWords result;
    QByteArray word;
    int32_t pendingOccurrence = 0;  // read before the word it belongs to opened
    auto finish = [&] {
        if (word.isEmpty())
            return;
        result.Words << word;
        result.Occurrence.push_back(0);
        word.clear();
    };
    const int32_t size = int32_t(lemma.size());
    for (int32_t i = 0; i < size;) {
        const auto c = uint8_t(lemma[i]);
        if (c == CodeOpen) {
            int32_t after = 0;
            const QByteArray code = CodeAt(lemma, i, after);
            // Of the codes, "LA" and "SSHO" end an open word; after others, such as a font change,
            // it goes on.
            if (code.startsWith("LA"))
                finish();
            if (code.startsWith("SSHO")) {
                int32_t j = after;
                while (j < size && lemma[j] >= '0' && lemma[j] <= '9')
                    ++j;
                const int32_t m = lemma.mid(after, j - after).toInt();
                // The word must be closed first, so that the number reaches it and not the one
                // before. In "arma«SSHO»2«SSNO»" this stores "arma", and its occurrence becomes 2.
                if (!word.isEmpty())
                    finish();
                if (result.Words.isEmpty())
                    pendingOccurrence = m;
                else
                    result.Occurrence.back() = m;
                // The first number other than 0 stays the number of the whole lemma.
                if (result.LemmaOccurrence == 0)
                    result.LemmaOccurrence = m;
                after = j;
            }
            i = after;
            continue;
        }
        // Unlike in LineWords, each byte that is no word letter ends the word, so the range
        // "arma-uirum" gives two words.
        if (IsWordLetter(c, greekText))
            word += VrnaLowered(char(c), greekText);
        else
            finish();
        ++i;
    }
    finish();
    // A number read ahead of the first word, as in "«SSHO»2«SSNO»arma", goes to that word unless
    // it got one of its own.
    if (!result.Occurrence.empty() && result.Occurrence[0] == 0)
        result.Occurrence[0] = pendingOccurrence;
    return result;
}

}  // namespace vrna
