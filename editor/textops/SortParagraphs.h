#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class TDChild;

namespace SortParagraphs {

// One paragraph to sort: its first byte, the byte after its CR LF and its key.
struct TItem {
    int32_t Start = 0;
    int32_t End = 0;
    QByteArray Key;
};

// The items ordered by their keys compared byte-wise, ascending or
// descending; items with equal keys keep their order.
void Order(std::vector<TItem>& Items, bool Descending);

// "Sort paragraphs" over the paragraphs that N..M touches, after the sort
// dialog: they move with their markup, notes and objects, section tags
// among them are dropped, and the whole sort is one undo step. Nothing
// without a range or within one paragraph; true when sorted.
bool Sort(TDChild& W, int32_t N, int32_t M);

}  // namespace SortParagraphs
