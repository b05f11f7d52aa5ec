/*
 * Translates between stored preference values and what the controls show. Conversions to a control
 * accept any stored value, and typed numbers are trimmed, parsed and clamped, with the old value
 * kept when parsing fails.
 */
#include "dialogs/preferences/PreferenceConversions.h"

#include "core/tables/DefinitionTables.h"

#include <algorithm>
#include <array>

namespace {

// Stored days of the items, in item order.
constexpr std::array<int32_t, 7> UpdateFrequencyItemDays = {0, 1, 7, 30, 182, 365, -1};
constexpr int32_t UpdateNeverItem = 6;

// A typed number; false for anything that is no whole number of 32 bits.
bool ReadPreferenceNumber(const QString& text, int32_t& value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        value = int32_t(number);
    return ok;
}

}  // namespace

// Hand-stored intervals fall into the bucket of the next longer item.
int32_t UpdateFrequencyItem(int32_t days)
{
    if (days < 0)
        return UpdateNeverItem;
    if (days == 0)
        return 0;
    if (days == 1)
        return 1;
    if (days <= 7)
        return 2;
    if (days <= 31)
        return 3;
    if (days <= 182)
        return 4;
    return 5;
}

int32_t UpdateFrequencyDays(int32_t item)
{
    // An index outside the table, such as -1 for no selection, counts as never.
    if (item < 0 || item >= int32_t(UpdateFrequencyItemDays.size()))
        return UpdateFrequencyItemDays[UpdateNeverItem];
    return UpdateFrequencyItemDays[size_t(item)];
}

int32_t MaxTextFoundFromText(const QString& text, int32_t oldValue)
{
    int32_t value = oldValue;
    if (!ReadPreferenceNumber(text, value))
        return oldValue;
    return std::clamp(value, MinTextFound, MaxTextFound);
}

int32_t AutoRecoverIntervalFromText(const QString& text, int32_t oldValue)
{
    int32_t value = oldValue;
    if (!ReadPreferenceNumber(text, value))
        return oldValue;
    return std::clamp(value, MinAutoRecoverInterval, MaxAutoRecoverInterval);
}

bool TransparencyBoxOn(int32_t toolWndTransparency)
{
    return toolWndTransparency < 1;
}

// The round trip keeps only on or off: a stored -5 shows as on and comes back as 0.
int32_t ToolWndTransparencyOf(bool boxOn)
{
    return boxOn ? 0 : 1;
}

int32_t OTAlternatesRow(int32_t value)
{
    for (size_t row = 0; row < OpenTypeAlternates.size(); ++row)
        if (int32_t(OpenTypeAlternates[row].Flag) == value)
            return int32_t(row);
    return -1;
}
