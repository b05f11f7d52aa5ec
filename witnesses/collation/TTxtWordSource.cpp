#include "witnesses/collation/TTxtWordSource.h"

#include "document/text/maintext/TTxtFile.h"
#include "witnesses/collation/CollationWordText.h"

#include <algorithm>

namespace {

// The part's text ends in its closing frame; the word number there,
// counted from the last position of the text proper, is the number of
// words.
constexpr int32_t TxtWordSourceFrameBytes = 4;

}  // namespace

QString TTxtWordSource::EntryText(int32_t word)
{
    return CollationWordText(FF, word, word);
}

int32_t TTxtWordSource::WordNumberAt(int32_t pos)
{
    return FF.Pos2Wort(pos);
}

int32_t TTxtWordSource::TextEnd()
{
    return std::max(FF.PosLast() - TxtWordSourceFrameBytes, 0);
}

bool TTxtWordSource::Selection(int32_t& caret, int32_t& mark)
{
    if (!FWindow)
        return false;
    caret = FCaret;
    mark = FMark;
    return true;
}
