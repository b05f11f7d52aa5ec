#pragma once

#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TSiglum.h"

#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <span>

// Constellation expressions: rules over the witnesses of a block that say
// when a group siglum may stand for them. An expression is a list of items
// (witness references, and parenthesised expressions counting as one item)
// that matches when all items are present, or when the count of present
// items compares with a number or a percentage of the items ("<", "<=",
// "=", ">", ">="); "!" negates, "&" and "|" join the rest of the text with
// equal precedence, grouping to the right. A witness item is present when a
// block entry that is not Done has its number and shares an attribute bit.
// Malformed text is read leniently: unknown characters are passed over and
// a missing number reads as 0.

// Parentheses nested deeper than this are refused rather than followed.
constexpr int32_t MaxConstellationDepth = 64;

// A rule whose parentheses nest deeper than MaxConstellationDepth.
class EConstellationTooDeep : public EQrxError {
public:
    EConstellationTooDeep() : EQrxError("constellation nested too deeply") {}
};

// Evaluates expr from the 1-based position pos (negative: 1) up to the
// position len (negative: the whole text). Throws EConstellationTooDeep.
bool MatchConstellation(std::span<const TBlockMs> mss, QByteArrayView expr, int32_t len = -1, int32_t pos = -1);

// The rules text for the group thresholds of an older siglum: its witnesses
// in groups, each group closed by a witness whose byte in thresholds is not
// 0, with ">=" that byte "%"; then a line ">=" Factor "%". A witness beyond
// the end of thresholds has the byte 0.
QByteArray ConstellationToText(const TSiglum& sig, QByteArrayView thresholds);
