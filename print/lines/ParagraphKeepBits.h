#pragma once

#include <cstdint>

// Running-state bits of the paragraph of the last line (TTxtlSt::AbsFlags).
namespace ParagraphKeepBits {

constexpr uint16_t OrphanControl = 1;
constexpr uint16_t WidowControl = 2;
constexpr uint16_t KeepLinesTogether = 4;
constexpr uint16_t KeepWithNext = 8;
// Every line of the page so far belongs to one chain of kept lines from
// the page top.
constexpr uint16_t KeepChainFromTop = 0x400;

}  // namespace ParagraphKeepBits
