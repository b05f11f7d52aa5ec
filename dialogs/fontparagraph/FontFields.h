#pragma once

#include <QString>
#include <Qt>
#include <array>
#include <cstdint>

struct TOTFlags;

// How the font dialogs show the fields of a character format and read them
// back. Every field has a "not set" face (an empty box, no list entry, the
// indeterminate check state) that reads back as not set, so a mixed or
// partial format comes back as it went in.
namespace FontFields {

// One three-state box of an attribute pair of TSchrift::Flags.
struct TAttributeBox {
    const char* Name;     // the control's object name
    QStringView Caption;
    uint32_t Mask;        // both bits of the pair; the lower one means on
};
extern const std::array<TAttributeBox, 10> AttributeBoxes;

// On-bit: checked; off-bit alone: unchecked; neither: indeterminate.
Qt::CheckState PairToCheckState(uint32_t flags, uint32_t mask);
// The bits the state adds to a Flags word rebuilt from zero.
uint32_t CheckStateToPair(Qt::CheckState state, uint32_t mask);

// Feature slot states: 1 checked, 2 unchecked, anything else indeterminate.
Qt::CheckState FeatureToCheckState(uint32_t slotState);
uint32_t CheckStateToFeature(Qt::CheckState state);
// The states of the 20 rows of the feature list, in list order.
std::array<Qt::CheckState, 20> FeatureStates(const TOTFlags& flags);
// Clears every feature slot (the alternate and the stylistic set stay) and
// stores the rows' states.
void StoreFeatureStates(TOTFlags& flags, const std::array<Qt::CheckState, 20>& states);

// Underline list: 0 empty (not set), 1 "- None -" (-1), 2.. styles 0 to 21.
constexpr int32_t UnderlineItemCount = 24;
int32_t UnderlineToIndex(int32_t underline);
int32_t IndexToUnderline(int32_t index);

// Stylistic set spin edit: -1 shows a set that is not set; -1 read back
// leaves the set as it was.
int32_t StyleToSpin(int8_t style);
void SpinToStyle(int32_t spin, int8_t& style);

// Tenths of a point shown as points, up to 8 significant digits in the
// user's number format; not set shows empty.
QString TenthsToText(int32_t value);
// Reads a numeric box into field (tenths): empty text gives not set and
// passes; a number becomes ten times it, a half rounded to the even
// neighbour; a text that is no number gives not set. False when the field
// then lies outside min..max (not set from a text always does).
bool ReadTenths(const QString& text, int32_t minValue, int32_t maxValue, int32_t& field);

}  // namespace FontFields
