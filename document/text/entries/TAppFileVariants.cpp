// The readings of an apparatus entry: each the text in front of one of the
// entry's witness blocks.
#include "document/text/entries/TAppFile.h"

#include "document/text/maintext/LemmaBounds.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/references/TPartRefresh.h"

#include <cstring>

namespace {

constexpr char EntryTag[] = "{W";
// A block must end before the position it is searched to: the last entry's
// blocks are searched up to the LF of the part's last paragraph end.
constexpr int32_t PartEndBytes = 4;

// The start of a reading at p: past leading spaces and at most one of each
// of the separators ",", ".", ":" and ";".
int32_t ReadingStart(TAppFile& part, int32_t p, int32_t end)
{
    bool seen[4] = {};
    for (; p < end; ++p) {
        const char c = char(part.GetChar(p));
        if (c == ' ')
            continue;
        const char* kinds = ",.:;";
        const char* kind = c != '\0' ? std::strchr(kinds, c) : nullptr;
        if (kind == nullptr || seen[kind - kinds])
            break;
        seen[kind - kinds] = true;
    }
    return p;
}

// After the last byte of the reading that is no space.
int32_t ReadingEnd(TAppFile& part, int32_t start, int32_t blockStart)
{
    int32_t p = blockStart;
    while (p > start && part.GetChar(p - 1) == ' ')
        --p;
    return p;
}

}  // namespace

int32_t TAppFile::GetVariants(int32_t A, TVariants& VA, bool GetEmpty)
{
    VA.clear();
    const int32_t tag = GetRelevantReference(A);
    const int32_t closing = tag >= 0 ? AreaScan::ClosingOf(*this, tag) : -1;
    if (closing < 0)
        return 0;
    const int32_t next = Search(closing + 3, EntryTag);
    const int32_t end = next >= 0 ? next : PosLast() - PartEndBytes;
    TDocumentEvents& events = PartRefresh::Events(*this);
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    for (int32_t from = closing + 3; from < end && GetMssBlock(from, b1, b2, mss, n, end); from = b2 + 1) {
        TVariant v;
        v.T1 = ReadingStart(*this, from, b1);
        v.T2 = ReadingEnd(*this, v.T1, b1);
        v.M1 = b1;
        v.M2 = b2;
        const bool empty = v.T2 <= v.T1 || GetPlainString(v.T1, v.T2 - 1, 0, events.InterpunktPlus(),
                                                             events.InterpunktMinus()).trimmed().isEmpty();
        if (GetEmpty || !empty)
            VA.push_back(v);
    }
    return int32_t(VA.size());
}

bool TAppFile::ReadsLemmaText(const TVariant& v, int32_t W1, int32_t W2)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr || v.T2 <= v.T1)
        return false;
    const int32_t end = LemmaEnd(*text, W1, W2);
    const int32_t start = std::min(LemmaStart(*text, W1, W2), end);
    if (start >= end)
        return false;
    TDocumentEvents& events = PartRefresh::Events(*this);
    const QByteArray reading =
        GetPlainString(v.T1, v.T2 - 1, 0, events.InterpunktPlus(), events.InterpunktMinus()).trimmed();
    return !reading.isEmpty()
        && reading == text->GetPlainString(start, end - 1, 0, events.InterpunktPlus(), events.InterpunktMinus()).trimmed();
}
