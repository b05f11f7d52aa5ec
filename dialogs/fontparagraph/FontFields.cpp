/*
 * Translates between the fields of a character format and the states of dialog controls, mostly in
 * pairs of functions, one to show and one to read back. Bit pairs and feature slots become check
 * states, underlines and stylistic sets become list or spin positions, tenths of a point become
 * text. No state is kept between calls; results are returned or written through the reference
 * handed in.
 */
#include "dialogs/fontparagraph/FontFields.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TOTFlags.h"
#include "core/format/TSchrift.h"
#include "core/numbers/LocaleNumbers.h"
#include "core/tables/DefinitionTables.h"

#include <cmath>
#include <limits>

namespace FontFields {

using FormatAlgebra::NotSetInt;

const std::array<TAttributeBox, 10> AttributeBoxes{{
    {"BItalics", u"&Italics", TSchrift::fsItalic},
    {"BBold", u"&Bold", TSchrift::fsBold},
    {"BStrikeout", u"Stri&keout", TSchrift::fsStrikeOut},
    {"BCapitals", u"&Capitals", TSchrift::fsCaps},
    {"BHidden", u"Hi&dden", TSchrift::fsHidden},
    {"BRTL", u"Right to &Left", TSchrift::fsRTL},
    {"BSmallCaps", u"S&mall Capitals", TSchrift::fsSmallCaps},
    {"BSuper", u"Sup&erscript", TSchrift::fsSuperscript},
    {"BSub", u"Subsc&ript", TSchrift::fsSubscript},
    {"BNoDiacrit", u"&No Diacritics", TSchrift::fsNoDiacritics},
}};

namespace {

uint32_t OnBit(uint32_t mask)
{
    // In two's complement ~mask + 1 is -mask, which shares just the lowest set bit with mask: for
    // binary 1100 it ends in 0100, and the result is 0100.
    return mask & (~mask + 1);  // the lowest set bit
}

}  // namespace

Qt::CheckState PairToCheckState(uint32_t flags, uint32_t mask)
{
    const uint32_t on = OnBit(mask);
    // Tested first, so a word with both bits of the pair set shows as checked.
    if (flags & on)
        return Qt::Checked;
    if (flags & mask & ~on)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

uint32_t CheckStateToPair(Qt::CheckState state, uint32_t mask)
{
    const uint32_t on = OnBit(mask);
    switch (state) {
    case Qt::Checked: return on;
    case Qt::Unchecked: return mask & ~on;
    default: return 0;
    }
}

Qt::CheckState FeatureToCheckState(uint32_t slotState)
{
    if (slotState == 1)
        return Qt::Checked;
    return slotState == 2 ? Qt::Unchecked : Qt::PartiallyChecked;
}

uint32_t CheckStateToFeature(Qt::CheckState state)
{
    if (state == Qt::Checked)
        return 1;
    return state == Qt::Unchecked ? 2 : 0;
}

std::array<Qt::CheckState, 20> FeatureStates(const TOTFlags& flags)
{
    std::array<Qt::CheckState, 20> states{};
    for (size_t i = 0; i < OpenTypeFeatures.size(); ++i)
        states[i] = FeatureToCheckState(flags.GetOTFlag(OpenTypeFeatures[i].Flg));
    return states;
}

void StoreFeatureStates(TOTFlags& flags, const std::array<Qt::CheckState, 20>& states)
{
    flags.ClearFlags();
    for (size_t i = 0; i < OpenTypeFeatures.size(); ++i)
        flags.SetOTFlag(OpenTypeFeatures[i].Flg, CheckStateToFeature(states[i]));
}

int32_t UnderlineToIndex(int32_t underline)
{
    if (underline == NotSetInt)
        return 0;
    if (underline < 0)
        return 1;
    // Style 21 gives 23, the last item; 22 and above fall back to the empty item, which reads back
    // as not set.
    return underline + 2 < UnderlineItemCount ? underline + 2 : 0;
}

int32_t IndexToUnderline(int32_t index)
{
    return index < 1 ? NotSetInt : index - 2;
}

int32_t StyleToSpin(int8_t style)
{
    return style == FormatAlgebra::NotSetShort ? -1 : style;
}

void SpinToStyle(int32_t spin, int8_t& style)
{
    if (spin >= 0)
        style = int8_t(spin);
}

QString TenthsToText(int32_t value)
{
    return value == NotSetInt ? QString() : FloatToGeneral(value / 10.0);
}

bool ReadTenths(const QString& text, int32_t minValue, int32_t maxValue, int32_t& field)
{
    if (text.trimmed().isEmpty()) {
        field = NotSetInt;
        return true;
    }
    double number = 0;
    // Set before parsing, so a text that is no number cannot leave the old value in place.
    field = NotSetInt;
    if (LocaleTextToFloat(text, number)) {
        // nearbyint rounds an exact half to the even neighbour.
        const double tenths = std::nearbyint(number * 10);
        // Keeps the cast within int32_t; NaN fails the comparison too and leaves the field not
        // set.
        if (std::fabs(tenths) < double(std::numeric_limits<int32_t>::max()))
            field = int32_t(tenths);
    }
    // A number outside the range has already been stored when false comes back.
    return field != NotSetInt && field >= minValue && field <= maxValue;
}

}  // namespace FontFields
