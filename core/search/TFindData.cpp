#include "core/search/TFindData.h"

#include "core/format/FormatEntries.h"

#include <optional>

using FormatEntries::TEntryWalker;
using FormatEntries::UpperKey;

void TFindData::AssignFrom(const TSearchData& f)
{
    TSearchData::AssignFrom(f);
    if (const auto* find = dynamic_cast<const TFindData*>(&f)) {
        Flags = find->Flags;
        TextType = find->TextType;
    }
}

void TFindData::Undefine()
{
    TSearchData::Undefine();
    Flags = 0;
    TextType = 0;
}

QByteArray TFindData::ToString() const
{
    return TSearchData::ToString() + "|L" + QByteArray::number(Flags) + "|S" + QByteArray::number(TextType);
}

// The pattern's own entries never hold a bare "L" or "S" key, so a second
// pass over the same text finds only the options.
void TFindData::FromString(QByteArrayView pc)
{
    TSearchData::FromString(pc);
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const char key = UpperKey(walker.Key());
        if (key != 'L' && key != 'S')
            continue;
        const std::optional<int32_t> value = FormatEntries::ReadInt(FormatEntries::UpToBar(walker.At().sliced(1)));
        if (!value)
            continue;
        switch (key) {
        case 'L': Flags = *value; break;
        case 'S': TextType = uint8_t(*value); break;  // a Byte keeps the low eight bits
        default: break;
        }
    }
}
