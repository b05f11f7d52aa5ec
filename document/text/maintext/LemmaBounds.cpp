#include "document/text/maintext/LemmaBounds.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/PlainText.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDocumentEvents.h"

#include <algorithm>

namespace {

// Word characters and punctuation codes, sigla dropped, as a lemma's text
// is read: what is left of a character decides.
constexpr int32_t LemmaBoundsPlainFlags = mpWordCharsOnly | mpDropSigla | mpKeepPunctCodes;
constexpr uint8_t LemmaBoundsWordJoint = 29;

bool LemmaBoundsMarkOnly(TTxtFile& text, int32_t from, int32_t to)
{
    const TDocumentEvents& events = text.Events();
    return text.GetPlainString(from, to - 1, LemmaBoundsPlainFlags, events.InterpunktPlus(), events.InterpunktMinus())
        .isEmpty();
}

// The end of words W1..W2, before the paragraph end that closes them.
int32_t LemmaBoundsWordsEnd(TTxtFile& text, int32_t W1, int32_t W2, int32_t& WP1)
{
    int32_t WP2 = 0;
    text.Wort2Pos(W1, W2, WP1, WP2);
    return text.GetChar(WP2) == '\n' && text.GetChar(WP2 - 1) == '\r' ? WP2 - 1 : WP2;
}

}  // namespace

// A word joint ends the search: what stands after it is a word of its own.
// An area that the walk passes whole (a section's tag at the text's end)
// belongs to the tail.
int32_t LemmaEnd(TTxtFile& text, int32_t W1, int32_t W2)
{
    int32_t WP1 = 0;
    int32_t end = LemmaBoundsWordsEnd(text, W1, W2, WP1);
    while (end > WP1) {
        int32_t q = text.LeftChar(end);
        if (q >= end)
            q = text.Left(end);
        if (q < WP1 || q >= end || text.GetChar(q) == LemmaBoundsWordJoint || !LemmaBoundsMarkOnly(text, q, end))
            break;
        end = q;
    }
    return end;
}

int32_t LemmaStart(TTxtFile& text, int32_t W1, int32_t W2)
{
    int32_t WP1 = 0;
    LemmaBoundsWordsEnd(text, W1, W2, WP1);
    const int32_t end = LemmaEnd(text, W1, W2);
    int32_t p = WP1;
    while (p < end) {
        const uint8_t b = text.GetChar(p);
        if (b == '{' || b == '\\' || b == LemmaBoundsWordJoint || b == '\r' || b == '\n')
            break;
        const int32_t next = p + (b == '^' ? 2 : MarkupCharLen(b));
        if (next > end || !LemmaBoundsMarkOnly(text, p, next))
            break;
        p = next;
    }
    return p;
}
