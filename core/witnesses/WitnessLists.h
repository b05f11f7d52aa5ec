#pragma once

#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TMs.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// Witness references as text and sets of them. A list is a vector (its own
// count) of TMs or TBlockMs; lists are small, so every operation is a plain
// scan. Membership and the set operations follow IsSameWitness; SameMs and
// SameBlockMs compare exactly. Where a second operand may be either kind of
// list, each kind has its overload.

// The number, then the letters of the attribute bits when Attr > 1
// (12 with Attr 3 is "12iv").
QString MsToText(const TMs& ms);
QString BlockMsToText(const TBlockMs& block);
QString MsArrayToText(std::span<const TMs> list);  // joined by ", "
QString BlockMsArrayToText(std::span<const TBlockMs> list);

// Reads every reference of text into list (emptied first): a number, then
// attribute letters up to the next blank, CR, ",", ".", ";" or NUL; exact
// duplicates dropped. Gives the count.
int32_t ParseMsList(QByteArrayView text, std::vector<TMs>& list);
// True, and ms set, when text holds exactly one reference.
bool ParseMs(QByteArrayView text, TMs& ms);

TBlockMs MsToBlockMs(const TMs& ms);  // no bounds, not done
std::vector<TBlockMs> MsArrayToBlockMs(std::span<const TMs> list);
int32_t BlockMsArrayToMs(std::span<const TBlockMs> blocks, std::vector<TMs>& list);
std::vector<TMs> CopyMsArray(std::span<const TMs> list);
std::vector<TBlockMs> CopyBlockMsArray(std::span<const TBlockMs> blocks);

bool MsInArray(std::span<const TMs> list, const TMs& ms);
bool AllMsInArray(std::span<const TMs> a, std::span<const TMs> b);  // every one of b in a
bool MsInBlockArray(std::span<const TBlockMs> blocks, const TMs& ms);
// The bounds of the first block found.
bool FindMsInBlockArray(std::span<const TBlockMs> blocks, const TMs& ms, int32_t& k1, int32_t& k2);
bool BlockMsInBlockArray(std::span<const TBlockMs> blocks, const TBlockMs& block);
bool FindBlockMsInBlockArray(std::span<const TBlockMs> blocks, const TBlockMs& block, int32_t& k1, int32_t& k2);
bool SameMsSets(std::span<const TMs> a, std::span<const TMs> b);
bool SameMsBlockSets(std::span<const TMs> a, std::span<const TBlockMs> b);
bool SameMs(const TMs& a, const TMs& b);
bool SameBlockMs(const TBlockMs& block, const TMs& ms);

// In place on a; the order of a's entries is kept. Unite appends, in b's
// order, what a does not hold yet; a reference becoming a block gets no
// bounds and is not done.
void UniteMss(std::vector<TMs>& a, std::span<const TMs> b);
void UniteMss(std::vector<TMs>& a, std::span<const TBlockMs> b);
void UniteBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b);
void UniteBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b);
void SubtractMss(std::vector<TMs>& a, std::span<const TMs> b);
void SubtractMss(std::vector<TMs>& a, std::span<const TBlockMs> b);
void SubtractBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b);
void SubtractBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b);
void IntersectMss(std::vector<TMs>& a, std::span<const TMs> b);
void IntersectMss(std::vector<TMs>& a, std::span<const TBlockMs> b);
void IntersectBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b);
void IntersectBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b);
