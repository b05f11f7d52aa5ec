#pragma once

// The main text of a generated book-length edition: words of Latin
// letters (some with diacritics, some capitalised), an italic or bold span
// now and then, paragraphs of about 120 words. About 6.7 bytes a word, so
// 10 MB hold some 1.5 million words. The same bytes for the same size.
#include <QByteArray>
#include <cstdint>
#include <iterator>
#include <random>

inline QByteArray BookMainText(int64_t bytes)
{
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "caesar", "gallia",
                                        "est", "omnis", "divisa", "partes", "tr\xC3\xA8s", "quarum",
                                        "\xC3\xA9t\xC3\xA9", "Belgae", "Aquitani", "c\xC3\xA6teri", "in"};
    std::mt19937 rng{uint32_t(bytes)};
    QByteArray text;
    text.reserve(bytes + 64);
    int inParagraph = 0;
    while (text.size() < bytes) {
        const char* word = words[rng() % std::size(words)];
        switch (rng() % 50) {
        case 0: text += QByteArray("{Fi+\\") + word + "\\F} "; break;
        case 1: text += QByteArray("{Fb+\\") + word + "\\F} "; break;
        default: text += QByteArray(word) + ' ';
        }
        if (++inParagraph == 120) {
            text += "\r\n";
            inParagraph = 0;
        }
    }
    return text + "\r\n";
}

// One paragraph of the given length in bytes, words only.
inline QByteArray LongParagraph(int64_t bytes)
{
    QByteArray text = BookMainText(bytes);
    text.replace("\r\n", " ");
    return text.left(bytes) + "\r\n";
}
