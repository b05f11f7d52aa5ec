#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How a section's first page is numbered, as the section dialog shows it:
// one of its page-number buttons, with the number of "Start With" or
// "Continue +". The section keeps it as one code (TAbschnitt::PageNr):
// n >= 0 start with n, -1 continue, -2 continue + 1, -3 left page + 1,
// -4 left page, -5 same page, -6 left page - 1, -(100 + n) continue + n.
namespace SectionPageNr {

enum TKind : int32_t {
    NoKind = -1, StartWith, Continue, ContinuePlus, LeftPagePlus1, LeftPage, SamePage, LeftPageMinus1
};

// The largest n of "Continue +" a code can carry.
inline constexpr double MaxContinuePlus = 2147483547.0;
inline constexpr double MaxStartWith = 2147483647.0;

struct TChoice {
    TKind Kind = NoKind;
    QString Number;  // the box of "Start With" or "Continue +"; empty for the others
};

// The button and number a code shows; codes from -100 to -7 check none.
TChoice FromCode(int32_t PageNr);
// The code OK stores for a button and its box's number (none when the box
// does not parse); Current when nothing is chosen or the number of "Start
// With" does not fit.
int32_t ToCode(TKind kind, std::optional<double> number, int32_t Current);

}  // namespace SectionPageNr
