#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// The embedding levels of one line's characters by the Unicode bidi
// algorithm, the paragraph level given by the paragraph's direction; the
// order in which a line's pieces are shown follows from these levels
// (reordering of runs), so both line engines and the caret take them from
// here. explicitLevels, when not empty, holds one level per character: a
// level above the paragraph's embeds that character (as an embedding, not
// an override), the paragraph's own level leaves it to the algorithm.
// Trailing white space and white space before tabs take the paragraph
// level. On an ICU failure every character gets the paragraph level.
std::vector<uint8_t> LineBidiLevels(QStringView text, bool paragraphRTL,
                                    const std::vector<uint8_t>& explicitLevels = {});

// Whether any character of text can take a level other than the
// paragraph's (letters or digits against it, Arabic digits, explicit
// embeddings): without one every character stands at the paragraph level.
bool NeedsBidi(QStringView text, bool paragraphRTL);

// The level of an embedding of the given direction inside a paragraph of
// the given direction: the paragraph's own level when they agree.
uint8_t EmbeddingLevel(bool paragraphRTL, bool rtl);
