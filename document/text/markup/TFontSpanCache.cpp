#include "document/text/markup/TFontSpanCache.h"

#include <algorithm>
#include <cstring>

namespace font_span_cache_detail {

// The last tag that ends before A, from the one that ends before keptA:
// after keptA only tags that end at or after it are sought; before it the
// kept one holds while it ends before A.
int32_t LastTagFrom(TFile& text, int32_t A, const char* tag, int32_t keptA, int32_t kept)
{
    const int32_t length = int32_t(strlen(tag));
    if (A >= keptA)
        return std::max(kept, text.SearchBackUntil(A - 1, std::max(keptA - length + 1, 0), tag));
    if (kept < 0 || kept + length <= A)
        return kept;
    return text.SearchBack(A - 1, tag);
}

}  // namespace font_span_cache_detail

TFontSpanCache& TFontSpanCache::Current()
{
    static TFontSpanCache cache;
    return cache;
}

void TFontSpanCache::LastTags(TFile& text, int32_t A, int32_t& opening, int32_t& closing)
{
    using font_span_cache_detail::LastTagFrom;
    const TTags* kept = FTags.Valid(text);
    if (kept != nullptr && kept->A >= 1) {
        opening = LastTagFrom(text, A, "{F", kept->A, kept->Opening);
        closing = LastTagFrom(text, A, "\\F}", kept->A, kept->Closing);
    } else {
        opening = text.SearchBack(A - 1, "{F");
        closing = text.SearchBack(A - 1, "\\F}");
    }
    FTags.Keep(text) = {A, opening, closing};
}
