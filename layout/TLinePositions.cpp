#include "layout/TLinePositions.h"

#include "core/markup/TCaretZeile.h"

#include <QChar>
#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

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

struct TLinePositionsBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// What the bidi algorithm sees of an item: a character as itself; a tab
// as a segment separator; a fixed space as a no-break space; an object or
// field as the object mark; every other element code, which takes no room,
// as a boundary neutral that follows its neighbours.
UChar LinePositionsBidiUnit(const TPrintChar& e)
{
    if (e.Ch >= 32)
        return UChar(e.Ch);
    switch (e.Ch) {
    case ElementCode::Tab: return u'\t';
    case ElementCode::FixedSpace: return u'\u00A0';
    case ElementCode::Object:
    case ElementCode::Field: return u'\uFFFC';
    default: return u'\u200B';
    }
}

// The bidi levels of items [first, end) of a right-to-left run, by ICU
// with paragraph level 1; all 1 when ICU fails.
std::vector<UBiDiLevel> LinePositionsRunLevels(const std::vector<TPrintChar>& items, int32_t first, int32_t end)
{
    const int32_t length = end - first;
    std::vector<UBiDiLevel> levels(size_t(std::max(length, 0)), 1);
    if (length <= 0)
        return levels;
    std::vector<UChar> text;
    text.reserve(size_t(length));
    for (int32_t k = first; k < end; ++k)
        text.push_back(LinePositionsBidiUnit(items[size_t(k)]));
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, TLinePositionsBidiCloser> bidi(ubidi_openSized(length, 0, &error));
    if (U_FAILURE(error))
        return levels;
    ubidi_setPara(bidi.get(), text.data(), length, 1, nullptr, &error);
    const UBiDiLevel* resolved = U_SUCCESS(error) ? ubidi_getLevels(bidi.get(), &error) : nullptr;
    if (U_SUCCESS(error) && resolved != nullptr)
        levels.assign(resolved, resolved + length);
    return levels;
}

// Items [first, end) turned round within the stretch they cover.
void LinePositionsReverse(std::vector<TPrintChar>& items, int32_t first, int32_t end)
{
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (int32_t k = first; k < end; ++k) {
        left = std::min(left, items[size_t(k)].X);
        right = std::max(right, items[size_t(k)].X + items[size_t(k)].W);
    }
    for (int32_t k = first; k < end; ++k)
        items[size_t(k)].X = left + right - items[size_t(k)].X - items[size_t(k)].W;
}

// Text of a left-to-right script (and numbers) inside a right-to-left run
// keeps its letters in order: wherever the bidi algorithm gives items a
// level of 2 or more they are turned round, the highest levels first,
// before the whole run (level 1) is mirrored; this is rule L2 of the
// Unicode bidi algorithm. Marks with no advance turn round with their
// character and stay over it. Returns, per item, whether it reads left to
// right.
std::vector<bool> LinePositionsKeepLeftToRight(std::vector<TPrintChar>& items, int32_t first, int32_t end)
{
    const std::vector<UBiDiLevel> levels = LinePositionsRunLevels(items, first, end);
    std::vector<bool> leftToRight(levels.size());
    UBiDiLevel highest = 1;
    for (size_t k = 0; k < levels.size(); ++k) {
        highest = std::max(highest, levels[k]);
        leftToRight[k] = levels[k] % 2 == 0;
    }
    for (int32_t level = highest; level >= 2; --level) {
        int32_t k = 0;
        const int32_t n = int32_t(levels.size());
        while (k < n) {
            if (levels[size_t(k)] < level) {
                ++k;
                continue;
            }
            int32_t stop = k;
            while (stop < n && levels[size_t(stop)] >= level)
                ++stop;
            LinePositionsReverse(items, first + k, first + stop);
            k = stop;
        }
    }
    return leftToRight;
}

}  // namespace

TLinePositions TLinePositions::Place(const TPrintChar* txt, int32_t n, int32_t x0, const TJustification& j)
{
    TLinePositions out;
    out.Elements.assign(txt, txt + n);
    out.RightToLeft.assign(size_t(n), false);
    out.ReadsLeftToRight.assign(size_t(n), false);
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
        const std::vector<bool> leftToRight = LinePositionsKeepLeftToRight(out.Elements, i + 1, end);
        for (int32_t k = i + 1; k < end; ++k) {
            TPrintChar& e = out.Elements[size_t(k)];
            e.X = start + stop - e.X - e.W;
            out.RightToLeft[size_t(k)] = true;
            out.ReadsLeftToRight[size_t(k)] = leftToRight[size_t(k - i - 1)];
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
            entries.push_back({e.F, e.X, e.W, RightToLeft[i] && !ReadsLeftToRight[i], IsCombining(e),
                               e.Ch == ElementCode::FoldedPoint});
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
