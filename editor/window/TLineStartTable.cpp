/*
 * Records line starts as chains in which each state follows from the one before. Begin opens a
 * chain at a paragraph's start, Laid appends to whichever chain ends in the state the line came
 * from, and AtOrBefore searches the chain with the same start. All three depend on the watched
 * text being unchanged.
 */
#include "editor/window/TLineStartTable.h"

#include "document/text/store/TFile.h"

#include <algorithm>
#include <utility>

void TLineStartTable::TChain::Clear()
{
    StartBytes.clear();
    LastBytes.clear();
    Lines.clear();
}

TLineStartTable::~TLineStartTable()
{
    Unwatch();
}

void TLineStartTable::Drop()
{
    FKept.Clear();
    FGrowing.Clear();
}

bool TLineStartTable::Valid(TFile& text, const TLineLayoutKey& key)
{
    return FEnabled && &text == FText && !FChanged && text.PosLast() == FLength && key == FKey;
}

void TLineStartTable::Watch(TFile& text)
{
    if (&text != FText) {
        Unwatch();
        FText = &text;
        text.SetGoneWatch(FText);
    }
    text.SetChangeWatch(FChanged);  // clears it
}

void TLineStartTable::Unwatch()
{
    if (FText != nullptr) {
        FText->RemoveChangeWatch(FChanged);
        FText->RemoveGoneWatch(FText);
        FText = nullptr;
    }
    FChanged = true;
}

void TLineStartTable::Begin(TFile& text, const TLineLayoutKey& key, const TTextStatus& start)
{
    if (!Valid(text, key)) {
        Drop();
        if (!FEnabled)
            return;
        Watch(text);
        FKey = key;
        FLength = text.PosLast();
    }
    const QByteArray bytes = start.ToBytes();
    // A start already held keeps its chain. Lines laid again from it do not match the chain's last
    // state, so they add nothing until the layout reaches that end.
    if (FKept.StartBytes == bytes || FGrowing.StartBytes == bytes)
        return;
    FGrowing.Clear();
    FGrowing.StartBytes = bytes;
    FGrowing.LastBytes = bytes;
    FGrowing.Lines.push_back(start);
}

bool TLineStartTable::Extend(TChain& chain, const TTextStatus& from, const TTextStatus& to)
{
    // The positions are compared first because streaming a state costs more. The bytes then
    // decide, since equal positions alone do not make equal states.
    if (chain.Empty() || chain.Lines.back().ActPos != from.ActPos || from.ToBytes() != chain.LastBytes)
        return false;
    chain.Lines.push_back(to);
    chain.LastBytes = to.ToBytes();
    return true;
}

void TLineStartTable::Laid(const TTextStatus& from, const TTextStatus& to)
{
    // A line that does not advance is refused, which keeps the positions in a chain strictly
    // ascending, as the binary search in AtOrBefore needs.
    if (FText == nullptr || FChanged || to.ActPos <= from.ActPos)
        return;
    if (Extend(FKept, from, to))
        return;
    // The start state counts too, so the chain takes over with its 63rd line, when it holds 64
    // states.
    if (Extend(FGrowing, from, to) && FGrowing.Lines.size() >= size_t(LongParagraphLines)) {
        FKept = std::move(FGrowing);
        // A moved-from chain has no promised contents, so it is emptied explicitly.
        FGrowing.Clear();
    }
}

TTextStatus TLineStartTable::AtOrBefore(TFile& text, const TLineLayoutKey& key, const TTextStatus& start,
                                        int32_t pos)
{
    if (!Valid(text, key))
        return start;
    const QByteArray bytes = start.ToBytes();
    for (const TChain* chain : {&FKept, &FGrowing}) {
        if (chain->Empty() || chain->StartBytes != bytes)
            continue;
        const auto& lines = chain->Lines;
        // Finds the first start beyond pos and steps back one. With starts 100, 180 and 260, pos
        // 200 and pos 180 both give 180, while pos 90 gives start.
        const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
                                            [](int32_t p, const TTextStatus& s) { return p < s.ActPos; });
        return after == lines.begin() ? start : *(after - 1);
    }
    return start;
}
