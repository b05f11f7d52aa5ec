#include "layout/TLinePositions.h"

#include "core/markup/TCaretZeile.h"

#include <QChar>

namespace {

bool IsNonSpacingMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

bool IsLowSurrogate(uint16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

bool HasCaretEntry(const TPrintChar& e)
{
    const bool item = e.Ch >= 32 || e.Ch == ElementCode::FixedSpace || e.Ch == ElementCode::Object ||
                      e.Ch == ElementCode::Field ||
                      e.Ch == ElementCode::Hidden || e.Ch == ElementCode::LineEnd ||
                      e.Ch == ElementCode::DropCapital || e.Ch == ElementCode::FoldedPoint;
    return item && e.F != 0 && !IsLowSurrogate(e.Ch);
}

bool IsCombining(const TPrintChar& e)
{
    return e.Ch >= 32 && e.W == 0 && IsNonSpacingMark(e.Ch);
}

}  // namespace

TLinePositions TLinePositions::Place(const TPrintChar* txt, int32_t n, int32_t x0, const TJustification& j)
{
    TLinePositions out;
    out.Elements.assign(txt, txt + n);
    out.RightToLeft.assign(size_t(n), false);
    // Logical x with the justification room of the items before.
    std::vector<int32_t> offset(size_t(n) + 1, 0);
    int32_t off = 0;
    for (int32_t i = 0; i < n; ++i) {
        offset[size_t(i)] = off;
        const uint16_t ch = txt[i].Ch;
        if (ch == ElementCode::ExpandingSpace) {
            // The control glyph's twin of an expanding space takes no room.
            if (i == 0 || txt[i - 1].Ch != ElementCode::ExpandingSpace)
                off += j.PerExtSpace;
        } else if (ch == ' ') {
            off += j.PerSpace;
        } else if (ch > ' ' && !IsLowSurrogate(ch) && !IsCombining(txt[i])) {
            off += j.PerChar;
        }
    }
    offset[size_t(n)] = off;
    for (int32_t i = 0; i < n; ++i)
        out.Elements[size_t(i)].X = x0 + txt[i].X + offset[size_t(i)];
    // Right-to-left runs: each item sits mirrored between the run's ends.
    for (int32_t i = 0; i < n; ++i) {
        if (txt[i].Ch != ElementCode::RightToLeft || txt[i].P == -2)
            continue;
        int32_t end = i + 1;
        while (end < n && !(txt[end].Ch == ElementCode::RightToLeft && txt[end].P == -2))
            ++end;
        const int32_t start = out.Elements[size_t(i)].X;
        const int32_t stop = x0 + txt[i].P + offset[size_t(end)];
        for (int32_t k = i + 1; k < end; ++k) {
            TPrintChar& e = out.Elements[size_t(k)];
            e.X = start + stop - e.X - e.W;
            out.RightToLeft[size_t(k)] = true;
        }
        i = end;
    }
    return out;
}

void TLinePositions::FillCaret(TCaretZeile& caret, int32_t startPos) const
{
    struct TEntry {
        int32_t FA, X, W;
        bool Rtl, Combining, Folded;
    };
    std::vector<TEntry> entries;
    for (size_t i = 0; i < Elements.size(); ++i) {
        const TPrintChar& e = Elements[i];
        if (HasCaretEntry(e))
            entries.push_back({e.F, e.X, e.W, RightToLeft[i], IsCombining(e), e.Ch == ElementCode::FoldedPoint});
    }
    caret.Pos.assign(1, TCaretPos{startPos - 1, 0, 0, 0});
    int32_t lineEnd = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TEntry& e = entries[i];
        TCaretPos pos{e.FA, e.X, e.X + e.W, uint8_t(e.Rtl ? 1 : 0)};
        if (e.Rtl) {
            pos.FX1 = e.X + e.W;  // visual order: the caret before it is on its right
            pos.FX2 = e.X;
        } else if (!e.Combining) {
            for (size_t k = i + 1; k < entries.size(); ++k) {
                if (entries[k].Combining || entries[k].Folded)
                    continue;
                if (!entries[k].Rtl)
                    pos.FX2 = entries[k].X;
                break;
            }
        }
        lineEnd = std::max(lineEnd, std::max(pos.FX1, pos.FX2));
        caret.Pos.push_back(pos);
    }
    // A character and the combining marks on it share its box evenly.
    for (size_t i = 1; i < caret.Pos.size();) {
        size_t j = i;
        while (j < entries.size() && entries[j].Combining)
            ++j;
        const int32_t k = int32_t(j - i) + 1;
        const int32_t x1 = caret.Pos[i].FX1, x2 = caret.Pos[i].FX2;
        for (int32_t m = 0; m < k && k > 1; ++m) {
            caret.Pos[i + size_t(m)].FX1 = x1 + (x2 - x1) * m / k;
            caret.Pos[i + size_t(m)].FX2 = x1 + (x2 - x1) * (m + 1) / k;
        }
        i = j + 1;
    }
    // Points folded into a letter stand before it and share its box, from
    // the side its run starts on.
    for (size_t i = 0; i < entries.size();) {
        size_t j = i;
        while (j < entries.size() && entries[j].Folded)
            ++j;
        if (j == i || j == entries.size()) {
            i = j + 1;
            continue;
        }
        const int32_t k = int32_t(j - i) + 1;
        const int32_t x1 = caret.Pos[j + 1].FX1, x2 = caret.Pos[j + 1].FX2;
        for (int32_t m = 0; m < k; ++m) {
            caret.Pos[i + 1 + size_t(m)].FX1 = x1 + (x2 - x1) * m / k;
            caret.Pos[i + 1 + size_t(m)].FX2 = x1 + (x2 - x1) * (m + 1) / k;
            caret.Pos[i + 1 + size_t(m)].Flg = caret.Pos[j + 1].Flg;
        }
        i = j + 1;
    }
    caret.N = int32_t(caret.Pos.size()) - 1;
    caret.Pos.push_back(TCaretPos{0, lineEnd, lineEnd, 0});
    caret.Pos[0].FX1 = caret.Pos[0].FX2 = caret.N > 0 ? caret.Pos[1].FX1 : 0;
}
