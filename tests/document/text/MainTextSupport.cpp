/*
 * Answers questions about word numbers with plain scans of the text that keep no state between
 * calls. Words are numbered from 0 at position 1, and each delimiter starts the next word.
 */
#include "MainTextSupport.h"

#include "core/text/PlainText.h"

namespace {

bool IsDelimiter(char c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == 29;
}

// CR LF is stepped over as one delimiter, so a word never starts on its LF.
int32_t After(const QByteArray& text, int32_t q)
{
    return (text[q] == '\r' && q + 1 < text.size() && text[q + 1] == '\n') ? q + 2 : q + 1;
}

}  // namespace

int32_t NaiveWord(const QByteArray& text, int32_t A)
{
    int32_t n = 0;
    for (int32_t p = 1; p < A && p < text.size(); ++p)
        n += IsDelimiter(text[p]) ? 1 : 0;
    return n;
}

int32_t NaiveWordStart(const QByteArray& text, int32_t W)
{
    const int32_t last = int32_t(text.size()) - 4;
    if (W <= 0)
        return 1;
    int32_t count = 0;
    // In "ab cd" framed by one byte before and CR LF plus three bytes after, last is 7: word 1
    // starts at 4, and word 2 would start at 8 but is held at 7.
    for (int32_t q = 1; q <= last - 1; ++q)
        if (IsDelimiter(text[q]) && ++count == W)
            return std::min(After(text, q), last);
    return last;
}

int32_t NaiveWordEnd(const QByteArray& text, int32_t W)
{
    const int32_t last = int32_t(text.size()) - 4;
    for (int32_t q = NaiveWordStart(text, W); q <= last - 1; ++q)
        if (IsDelimiter(text[q]))
            return std::min(After(text, q) - 1, last);
    return last;
}

std::vector<QByteArray> NaiveWords(const QByteArray& text)
{
    std::vector<QByteArray> words{QByteArray()};
    for (int32_t p = 1; p < text.size() - 5; ++p) {
        if (IsDelimiter(text[p]))
            words.emplace_back();
        else
            words.back().append(text[p]);
    }
    for (QByteArray& w : words)
        w = MarkupToPlain(w, mpWordCharsOnly);
    return words;
}
