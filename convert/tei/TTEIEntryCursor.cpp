/*
 * Scans a part once for "{W" tags and lists the readable ones, with a last word not before the
 * first.
 */
#include "convert/tei/TTEIEntryCursor.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/text/entries/TAppNotFile.h"

TTEIEntryCursor::TTEIEntryCursor(TAppNotFile& part) : Part(part)
{
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        TAppEintrag e;
        if (part.ReadEintrag(p, e, nullptr))
            Entries.push_back({p, e.W1, std::max(e.W1, e.W2), e.Flag});
    }
}
