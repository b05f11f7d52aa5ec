#include "document/text/maintext/LemmaEnd.h"

#include "core/text/PlainText.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDocumentEvents.h"

namespace {

// Word characters and punctuation codes, sigla dropped, as a lemma's text
// is read: what is left of the trailing characters decides.
constexpr int32_t LemmaEndPlainFlags = mpWordCharsOnly | mpDropSigla | mpKeepPunctCodes;
constexpr uint8_t LemmaEndWordJoint = 29;

}  // namespace

// A word joint ends the search: what stands after it is a word of its own.
int32_t LemmaEnd(TTxtFile& text, int32_t W1, int32_t W2)
{
    int32_t WP1 = 0, WP2 = 0;
    text.Wort2Pos(W1, W2, WP1, WP2);
    int32_t end = text.GetChar(WP2) == '\n' && text.GetChar(WP2 - 1) == '\r' ? WP2 - 1 : WP2;
    const TDocumentEvents& events = text.Events();
    const QString plus = events.InterpunktPlus(), minus = events.InterpunktMinus();
    while (end > WP1) {
        const int32_t q = text.LeftChar(end);
        if (q < WP1 || q >= end || text.GetChar(q) == LemmaEndWordJoint
            || !text.GetPlainString(q, end - 1, LemmaEndPlainFlags, plus, minus).isEmpty())
            break;
        end = q;
    }
    return end;
}
