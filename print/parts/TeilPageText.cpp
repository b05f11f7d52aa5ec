/*
 * Edits a part's framed page text around one anchor, the last content byte, so that the closing
 * framing stays last. Insert replaces what lies strictly between its two positions; neighbouring
 * positions make it a pure insertion. InsertAt adjusts the apparatus map itself, while after
 * DeleteAfter the caller trims it, as PopTeilLine does.
 */
#include "print/parts/TeilPageText.h"

#include "document/text/entries/TAppNotFile.h"
#include "print/pagestate/TTeilFile.h"

#include <vector>

namespace TeilPageText {

namespace {

constexpr uint8_t PrintedOnPageMask = 2 | 4;
constexpr uint8_t EndNotesMask = 8 | 16;
constexpr int32_t FramingLength = 6;

}  // namespace

int32_t AppendAfter(const TTeilFile& F)
{
    return F.PosLast() - FramingLength;
}

bool EndsWithParagraph(TTeilFile& F)
{
    const int32_t last = AppendAfter(F);
    // Below 2 there is no room for both bytes after the opening 01.
    return last >= 2 && F.GetChar(last - 1) == '\r' && F.GetChar(last) == '\n';
}

bool IsEmpty(const TTeilFile& F)
{
    return F.PosLast() <= FramingLength;
}

void Append(TTeilFile& F, const QByteArray& Text)
{
    if (Text.isEmpty())
        return;
    const int32_t after = AppendAfter(F);
    F.Insert(after, after + 1, Text.constData());
}

void DeleteAfter(TTeilFile& F, int32_t N)
{
    const int32_t closing = AppendAfter(F) + 1;
    // Clamping keeps the opening 01. With PosLast 16, closing is 11: N = 4 deletes 5 to 10, N = 10
    // nothing.
    N = std::max(N, 0);
    if (N + 1 < closing)
        F.Insert(N, closing, "");
}

void InsertAt(TTeilFile& F, int32_t P, const QByteArray& Text)
{
    if (Text.isEmpty())
        return;
    const int32_t n = int32_t(Text.size());
    F.Insert(P - 1, P, Text.constData());
    // The entries that end before P stay as they are.
    size_t first = 0;
    while (first < F.ApparatusMap.size() && F.ApparatusMap[first].A1 < P && F.ApparatusMap[first].A2 < P)
        ++first;
    std::vector<TApparatusMap>& map = F.ApparatusMap.EditFrom(first);
    std::vector<TApparatusMap> moved;
    for (size_t i = first; i < map.size(); ++i) {
        TApparatusMap e = map[i];
        // With P = 10 and n = 3, an entry 5 to 14 with E1 100 becomes 5 to 9 with 100 and 13 to 17
        // with 105; the inserted 10 to 12 belong to neither half.
        if (e.A1 < P && P <= e.A2) {
            moved.push_back({e.A1, P - 1, e.E1});
            moved.push_back({P + n, e.A2 + n, e.E1 + (P - e.A1)});
            continue;
        }
        if (e.A1 >= P) {
            e.A1 += n;
            e.A2 += n;
        }
        moved.push_back(e);
    }
    map.resize(first);
    map.insert(map.end(), moved.begin(), moved.end());
}

bool IsPrintedOnPage(const TAppNotFile& AN)
{
    return (AN.PrintAs & PrintedOnPageMask) != 0;
}

bool IsEndNotePart(const TAppNotFile& AN)
{
    return (AN.PrintAs & EndNotesMask) != 0;
}

}  // namespace TeilPageText
