#include "document/text/store/TPairTally.h"

void TPairTally::Feed(const char* bytes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, ++FBytes) {
        const char b = bytes[i];
        // A pair starting at the very first byte is not counted.
        if (FBytes >= 2) {
            if (FLast == '\r' && b == '\n')
                ++FCounts[ParagraphEnd];
            else if (FLast == '{' && b == 'W')
                ++FCounts[EntryOpening];
            else if (FLast == '{' && b == 'S')
                ++FCounts[SectionOpening];
        }
        FLast = b;
    }
}
