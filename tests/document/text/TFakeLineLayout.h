#pragma once

#include "document/text/part/TLineLayout.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TDCFile;

// A line layout whose breaks follow from the text alone: a line holds at
// most Width visible characters and breaks after the last space before
// that (spaces at a break hang); CR LF ends a paragraph, a lone CR a line.
// Markup takes no room; a chapter tag restarts the count at its line
// number unless that is negative. Every line is 100 fine units high.
class TFakeLineLayout : public TLineLayout {
public:
    explicit TFakeLineLayout(int32_t width = 20) : FWidth(width) {}

    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override;

    int32_t FCalls = 0;

private:
    int32_t FWidth;
};

// Installs a fake in the current application context.
TFakeLineLayout& InstallFakeLineLayout(int32_t width = 20);

// One line of a layout made from the text's start with the fake.
struct TModelLine {
    int32_t Start = 0;
    int32_t End = 0;        // the next line's start
    int32_t Number = 0;     // chapter line number after its chapter tags
    int32_t Before = 0;     // the number the line had before its chapter tags
    int32_t FirstTag = -1;  // the first chapter tag inside, -1 none
};
std::vector<TModelLine> ModelLines(TDCFile& F);
// The model's line holding A and its number.
const TModelLine& ModelLineOf(const std::vector<TModelLine>& lines, int32_t A);
int32_t ModelNumber(const TModelLine& line, int32_t A);
