#pragma once

#include "core/markup/TTextFlags.h"

#include <QByteArray>
#include <random>
#include <vector>

// Well-formed marked-up part texts made at random: paragraphs of ASCII,
// UTF-8 of two to four bytes, caret escapes, tabs and line breaks, with
// areas of every letter nested up to MaxDepth kinds deep (so the stack never
// needs compaction), CR LF inside margins, commands and notes, paragraph
// formats and section ends before the paragraph ends.
class TMarkupTextGenerator {
public:
    static constexpr int MaxDepth = 5;

    explicit TMarkupTextGenerator(uint32_t seed) : FRng(seed) {}

    // A whole part (framing included) of about size bytes.
    QByteArray Part(int size);
    // A self-contained piece of content for a place inside depth areas:
    // characters or, while the stack there leaves room, one whole area.
    QByteArray Fragment(int depth = 0);
    // A whole font span (changes no area stack).
    QByteArray FontSpan();
    int Random(int below) { return below <= 0 ? 0 : int(FRng() % unsigned(below)); }

private:
    QByteArray Content(int depth, int budget);
    QByteArray Area(int depth, int budget);
    QByteArray Character();
    QByteArray Params();
    bool Chance(int percent) { return Random(100) < percent; }

    std::mt19937 FRng;
};

// The areas open at A, computed the plain way: a stack of kinds pushed at
// each "{" before A and popped (innermost of its kind) at each "}" before A.
// Entry A holds the kinds at A, for every A from 0 to the text's length.
std::vector<std::vector<int>> NaiveAreaKinds(const QByteArray& text);
std::vector<int> LevelsOf(const TTextFlags& flags);
