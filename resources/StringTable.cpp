#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct TStringEntry {
    int32_t id;
    const char16_t* text;
};

// Sorted by id.
constexpr TStringEntry Strings[] = {
    {11, u"Please stand by..."},
    {19, u"File Error"},
    {88, u"File not found or used by another application."},
};

}  // namespace

QString LoadStr(int32_t id)
{
    const auto found = std::lower_bound(std::begin(Strings), std::end(Strings), id,
                                        [](const TStringEntry& e, int32_t key) { return e.id < key; });
    if (found == std::end(Strings) || found->id != id)
        return QString();
    return QString::fromUtf16(found->text);
}
