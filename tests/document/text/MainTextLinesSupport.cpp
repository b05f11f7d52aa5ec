/*
 * Builds a random text one word at a time: a numbered chapter tag may come before a word, and a
 * space, CR LF or lone CR follows it. The same generator state gives the same text.
 */
#include "MainTextLinesSupport.h"

QByteArray RandomChapterText(std::mt19937& rng, int32_t words)
{
    static const char* const vocabulary[] = {"alpha", "beta", "gamma", "de", "epsilonzeta", "eta", "theta"};
    QByteArray text;
    int32_t chapter = 1;
    for (int32_t i = 0; i < words; ++i) {
        const uint32_t r = rng() % 100;
        if (r < 6)
            text += "{C\\" + QByteArray::number(chapter++) + "\\C}";
        else if (r < 8)
            text += "{CL-1\\" + QByteArray::number(chapter++) + "\\C}";
        text += vocabulary[rng() % 7];
        const uint32_t gap = rng() % 100;
        text += gap < 8 ? "\r\n" : gap < 10 ? "\r" : " ";
    }
    return text;
}
