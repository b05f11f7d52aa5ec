/*
 * Finds a format's template by a linear scan in which the first entry with the id wins. The
 * pointer leads into the format's own store, so it must not be kept across a change of that store.
 */
#include "document/text/part/TemplateLookup.h"

namespace {

template <class TVorl>
const TVorl* FindIn(const std::vector<TVorl>& store, int32_t id)
{
    for (const TVorl& vorlage : store)
        if (vorlage.ID == id)
            return &vorlage;
    return nullptr;
}

}  // namespace

const TFontVorl* FindFontVorl(TDateiFormatBasic* format, int32_t id)
{
    return format != nullptr && id > 0 ? FindIn(format->FontVorl, id) : nullptr;
}

const TParaVorl* FindParaVorl(TDateiFormatBasic* format, int32_t id)
{
    return format != nullptr && id > 0 ? FindIn(format->ParaVorl, id) : nullptr;
}

const TMargVorl* FindMargVorl(TDateiFormatBasic* format, int32_t id)
{
    return format != nullptr && id >= 0 ? FindIn(format->MargVorl, id) : nullptr;
}
