#pragma once

#include <cstdint>

class TDChild;

// The menu commands that run a window's text operations on its caret and
// mark: swap margin, sort paragraphs, print window, the sigla, the copied
// references, the alternate glyph, the header reference, the object scale
// and the manual hyphenation. Each closes its own undo step.
namespace TextOpsCommands {

constexpr int32_t SwapMargin = 41071;
constexpr int32_t PrintWindow = 41281;
constexpr int32_t SortParagraphs = 41304;
constexpr int32_t InsertSiglum = 41015;
constexpr int32_t CopyPageReference = 41018;
constexpr int32_t CopyIndexNumber = 41022;
constexpr int32_t Hyphenation = 41042;
constexpr int32_t ObjectScale = 41133;
constexpr int32_t AlternateGlyph = 41285;
constexpr int32_t CopyCrossReference = 41287;
constexpr int32_t CopyCrossDocLineReference = 41288;
constexpr int32_t FormatHeaderReference = 41306;
constexpr int32_t CopyCrossDocIndexNumber = 41307;

bool Takes(int32_t id);
// Arg: the command's number argument (a siglum number for the sigla, 0
// asks).
void Perform(TDChild& W, int32_t id, int32_t Arg = 0);

}  // namespace TextOpsCommands
