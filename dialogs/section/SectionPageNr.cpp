/*
 * Converts a section's page-number code to a button with its number and back. The two functions
 * hold the same code table in opposite directions, so a change to one needs its counterpart in the
 * other.
 */
#include "dialogs/section/SectionPageNr.h"

#include <cmath>

namespace SectionPageNr {

namespace {

constexpr int32_t ContinuePlusBase = -100;
// Numbers are rounded with nearbyint: an exact half goes to the even neighbour.

}  // namespace

TChoice FromCode(int32_t PageNr)
{
    if (PageNr >= 0)
        return {StartWith, QString::number(PageNr)};
    switch (PageNr) {
    case -1: return {Continue, QString()};
    case -2: return {ContinuePlus, QStringLiteral("1")};
    case -3: return {LeftPagePlus1, QString()};
    case -4: return {LeftPage, QString()};
    case -5: return {SamePage, QString()};
    case -6: return {LeftPageMinus1, QString()};
    default: break;
    }
    // Code -105 shows -(-105 + 100) = 5.
    if (PageNr < ContinuePlusBase)
        return {ContinuePlus, QString::number(-(int64_t(PageNr) - ContinuePlusBase))};
    return {};
}

int32_t ToCode(TKind kind, std::optional<double> number, int32_t Current)
{
    switch (kind) {
    case SamePage: return -5;
    case LeftPage: return -4;
    case LeftPagePlus1: return -3;
    case LeftPageMinus1: return -6;
    case Continue: return -1;
    case ContinuePlus:
        // The number 5 becomes -5 - 100 = -105. The upper limit keeps the sum within 32 bits. A
        // typed 1 is stored as -101, and FromCode shows 1 for that as well as for -2.
        if (number && *number >= 0 && *number <= MaxContinuePlus)
            return int32_t(-std::nearbyint(*number) + ContinuePlusBase);
        // A missing or unfit number still means continue + 1 here, whereas StartWith keeps the
        // current code.
        return -2;
    case StartWith:
        if (number && *number >= 0 && *number <= MaxStartWith)
            return int32_t(std::nearbyint(*number));
        return Current;
    default: return Current;
    }
}

}  // namespace SectionPageNr
