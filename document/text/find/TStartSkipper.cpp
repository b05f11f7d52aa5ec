/*
 * Runs over the text's bytes in held blocks and passes characters for as long as the two
 * predicates allow. Their answers are kept per character, in one table for ASCII and one for the
 * rest, so the predicates must not change their minds while a skipper lives.
 */
#include "document/text/find/TStartSkipper.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/Utf8.h"
#include "document/text/store/TFile.h"

#include <algorithm>
#include <iterator>

namespace {

// Bytes that never stand for one plain character by themselves: the
// markup's openings and escapes, and every control byte (line ends and the
// frame byte among them).
bool AlwaysStops(uint8_t b)
{
    return b < 0x20 || b == '{' || b == '\\' || b == '^';
}

bool& SkippingEnabled()
{
    static bool on = true;
    return on;
}

}  // namespace

void TStartSkipper::SetEnabled(bool on)
{
    // The switch is copied when a skipper is constructed; those that already exist keep their
    // setting.
    SkippingEnabled() = on;
}

TStartSkipper::TStartSkipper(TFile& f, std::function<bool(char32_t)> mayStart, std::function<bool(char32_t)> isWord)
    : FF(f), FBlocks(f), FMayStart(std::move(mayStart)), FIsWord(std::move(isWord)), FDirect(SkippingEnabled())
{
    // These answers are set beforehand, so MayStart is never asked about such bytes and cannot let
    // them pass.
    for (int b = 0; b < 128; ++b)
        if (AlwaysStops(uint8_t(b)))
            FAscii[b] = Stop;
}

TStartSkipper::TAnswer TStartSkipper::Ask(char32_t c)
{
    if (FMayStart(c))
        return Stop;
    return FIsWord(c) ? PassWord : PassOther;
}

TStartSkipper::TAnswer TStartSkipper::AnswerFor(char32_t c)
{
    // Characters that share a slot displace each other: U+0141 and U+0441 both fall into slot 65,
    // and the one displaced is asked about again.
    TWideAnswer& kept = FWide[c % std::size(FWide)];
    if (kept.Answer == Unknown || kept.Cp != c)
        kept = {c, Ask(c)};
    return kept.Answer;
}

int32_t TStartSkipper::Skip(int32_t p, int32_t end, bool& afterWord)
{
    const int32_t last = FF.PosLast();
    while (FDirect && p < end) {
        int32_t heldEnd = 0;
        const uint8_t* held = FBlocks.Hold(p, heldEnd);
        if (held == nullptr)
            return p;
        const int32_t first = p;  // held[0] is the byte at first
        // A character must lie wholly in the block, or the block reach the text's end.
        const int32_t safeEnd = std::min(end, heldEnd == last ? last : heldEnd - (TTextBlocks::CharBytes - 1));
        while (p < safeEnd) {
            const uint8_t b = held[p - first];
            if (b < 0x80) {
                TAnswer& answer = FAscii[b];
                if (answer == Unknown)
                    answer = Ask(b);
                if (answer == Stop)
                    return p;
                afterWord = answer == PassWord;
                ++p;
                continue;
            }
            const auto* at = reinterpret_cast<const char*>(held + (p - first));
            const TUtf8Char c = DecodeUtf8Char(at, at + std::min(TTextBlocks::CharBytes, last - p));
            // A real question mark is ASCII and was handled above, so '?' here, like the
            // replacement character, is taken as a failed decoding.
            if (c.Length != MarkupCharLen(b) || c.Cp == '?' || c.Cp == ReplacementChar)
                return p;
            const TAnswer answer = AnswerFor(c.Cp);
            if (answer == Stop)
                return p;
            afterWord = answer == PassWord;
            p += c.Length;
        }
        if (heldEnd == last)
            return p;
    }
    return p;
}
