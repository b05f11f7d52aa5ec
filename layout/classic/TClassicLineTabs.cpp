// Tab stops: choosing the stop, moving the text after a centre or right stop,
// and closing the gap of a filled stop.
#include "layout/classic/TClassicLine.h"

#include "core/numbers/Units.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/TLayoutPreferences.h"

#include <algorithm>

using namespace ClassicLineSupport;

// Settles the tab before this one, then opens a new one. A left stop takes effect at once; centre
// and right stops wait in FR->Tab until FinishTab knows how wide the text after them is. Under a
// right-to-left font the tab is only a break opportunity.
void TClassicLine::ProcessTab()
{
    const int32_t p = FR->Pos;
    FR->Pos = p + 1;
    if (FSchrift.SchriftIsRTL()) {
        SetBreak(FR->Pos, 1);
        return;
    }
    const bool glyph = FModus == Ansicht::Edit && (FFlags & PrintFlags::ShowControls) != 0;
    if (glyph)
        AddElement(ElementCode::ControlColour, 1, 0);
    AddElement(FModus != Ansicht::Edit ? ElementCode::Hidden : glyph ? u'\u203A' : u' ', p, 0);
    const int32_t glyphIndex = FR->nTxt;
    if (glyph)
        AddElement(ElementCode::ControlColour, 0, 0);
    // Has to run before x is taken, because it can still move FR->PBreite.
    FinishTab();
    FR->HasUmbruchChar = false;
    // The counts start over, so that they cover only the text after this tab.
    FR->nSpaces = FR->nChars = FR->nExtSpaces = 0;
    const int32_t x = FR->EffLinks + FR->PBreite;  // from the area's left edge
    TTabInForce stop = ChooseTabStop(x);
    stop.GlyphIndex = glyphIndex;
    if (FModus != Ansicht::Edit)
        FR->Tabs.push_back(TTabEntry{x, x, stop.Fill, stop.T, FR->PosLastSchr});
    if (stop.T == 'R') {
        // A right stop may lie beyond the right edge, which then moves out to it: x = 4000 and a
        // stop at 10000 leave 6000 for the text.
        if (stop.X > FR->EffRechts) {
            FR->EffRechts = stop.X;
            FR->UBreite = stop.X - x;
        }
    } else if (stop.T != 'C') {
        FR->PBreite = stop.X - FR->EffLinks;
        FR->UBreite = LineWidth() - FR->PBreite;
    }
    if (!FR->Tabs.empty() && FModus != Ansicht::Edit)
        FR->Tabs.back().R = stop.X;
    // From here on the stop is measured like FR->PBreite, from EffLinks, which FinishTab relies on
    // when it compares the two.
    stop.X -= FR->EffLinks;
    FR->Tab = stop;
    AddElement(ElementCode::Tab, p, 0);
    ++FR->nTabs;
    FR->TabUPBreite = FR->PBreite;
    // lTabNTxt keeps the start of the text before this tab, the stretch CloseTabGap widens;
    // TabNTxt is the first element after it, where FinishTab begins to shift.
    FR->lTabNTxt = FR->TabNTxt;
    FR->TabNTxt = FR->nTxt + 1;
    SetBreak(FR->Pos, 1);
}

// The first usable stop right of x (from the area's left edge); none: a
// left stop at the next multiple of the default distance.
TClassicLine::TTabInForce TClassicLine::ChooseTabStop(int32_t x) const
{
    for (const TTab& tab : FPara.Tabs) {
        if (tab.T == 0 || tab.T == 'V' || tab.T == 'X')
            continue;
        const int32_t stop = FineOfTmm(tab.X);
        // The first match in list order wins. Right stops and stops with fill 1 may lie outside
        // the right edge, others may not.
        if (stop > x && (stop < FR->EffRechts || tab.T == 'R' || tab.Fill == 1))
            return TTabInForce{stop, tab.T, tab.Fill, 0};
    }
    const int64_t d = TmmToFine(FPrefs.EffectiveTabStops());
    // With d = 1000, x = 2500 goes to 3000, and x = 2000, already on a multiple, also moves on to
    // 3000.
    const int64_t next = (x >= 0 ? x / d + 1 : -((-int64_t(x)) / d) + 1) * d;
    return TTabInForce{ClampToInt(next), 'L', 0, 0};
}

// Centre and right stops move the text since the tab once it is known; a
// stop with fill 1 closes its gap by widening the text before it.
void TClassicLine::FinishTab()
{
    const TTabInForce tab = FR->Tab;
    if (tab.T == 0)
        return;
    // Cleared first, so that a further call does not shift the text twice.
    FR->Tab = TTabInForce();
    const int32_t t = FR->TabUPBreite, x = FR->PBreite, w = x - t, s = tab.X;
    const int32_t middle = int32_t((int64_t(t) + x) / 2);
    int32_t shift = 0;
    // Text from 1000 to 1400 with a stop at 3000 has its middle at 1200, so it moves by 1800 and
    // ends at 3200. Text whose middle has already reached the stop stays where it is.
    if (tab.T == 'C' && middle < s) {
        if (int64_t(s) + w / 2 <= LineWidth()) {
            shift = s - middle;
            FR->PBreite = s + w / 2;
            FR->UBreite = LineWidth() - FR->PBreite;
        } else {
            // Centred text that would run over the line's end is set flush against it instead.
            shift = std::max(0, LineWidth() - x);
            FR->PBreite = LineWidth();
            FR->UBreite = 0;
        }
    } else if (tab.T == 'R' && s > x) {
        // abcC enters the shift but not the width: s = 3000, x = 1400 and abcC = 20 shift by 1620,
        // while PBreite ends exactly on the stop.
        shift = s + FR->abcC - FR->PBreite;
        FR->PBreite = s;
        FR->UBreite = LineWidth() - s;
    }
    for (int32_t i = FR->TabNTxt; i <= FR->nTxt; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        if (e.Ch != ElementCode::Hidden && e.Ch != ElementCode::FontChange)
            e.X += shift;
    }
    // LastABCC has to follow when the element it belongs to was among those moved.
    if (FR->LastABCC1 >= FR->TabNTxt)
        FR->LastABCC += shift;
    if (FModus == Ansicht::Edit || FR->Tabs.empty())
        return;
    TTabEntry& entry = FR->Tabs.back();
    // The gap ends where the moved text now begins, not at the stop itself.
    if (tab.T == 'C' || tab.T == 'R')
        entry.R = entry.L + shift;
    if (tab.Fill == 1 && (FFlags & PrintFlags::Position) != 0 && entry.R > entry.L)
        CloseTabGap(entry, tab.GlyphIndex);
}

// The gap goes to the first kind present: expanding spaces, else plain spaces, else the places
// between characters. A gap of 900 gives three plain spaces 300 each, or four characters without
// spaces 300 at each of their three joints. With fewer than two characters and no space the gap
// stays.
void TClassicLine::CloseTabGap(TTabEntry& entry, int32_t glyphIndex)
{
    const int32_t gap = entry.R - entry.L;
    int32_t nExt = 0, nSp = 0, nCh = 0;
    for (int32_t i = FR->lTabNTxt; i <= glyphIndex; ++i) {
        const uint16_t ch = FR->Txt[size_t(i)].Ch;
        nExt += ch == ElementCode::ExpandingSpace;
        nSp += ch == ' ';
        // Low surrogates are left out, so that a surrogate pair counts as one character.
        nCh += ch > ' ' && !(ch >= 0xDC00 && ch <= 0xDFFF);
    }
    TJustification j;
    if (nExt > 0)
        j.PerExtSpace = gap / nExt;
    else if (nSp > 0)
        j.PerSpace = gap / nSp;
    else if (nCh >= 2)
        j.PerChar = gap / (nCh - 1);
    else
        return;
    int32_t off = 0;
    for (int32_t i = FR->lTabNTxt; i <= glyphIndex; ++i) {
        TPrintChar& e = FR->Txt[size_t(i)];
        // An element moves by the room given to those before it; its own share takes effect from
        // the next one on.
        if (e.Ch != ElementCode::FontChange)
            e.X += off;
        off += e.Ch == ElementCode::ExpandingSpace ? j.PerExtSpace : e.Ch == ' ' ? j.PerSpace
                                                                 : e.Ch > ' ' ? j.PerChar : 0;
    }
    entry.R = entry.L;
}
