/*
 * Keeps on, off and not-set states of OpenType features packed as bit pairs in two words, with the
 * alternate and the style as separate numbers beside them. The combining operations handle the two
 * numbers by their own not-set values and the states a word at a time. The text form uses entries
 * that start with "t": writing leaves out what is not set or equals the reference, and reading
 * merges each feature entry into the present state.
 */
#include "core/format/TOTFlags.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"

using namespace FormatAlgebra;

namespace {

// Features 16..19 live in word 1; its other fields are never used.
constexpr uint32_t UsedBits[2] = {0xFFFFFFFFu, 0x000000FFu};

// Word 1 is named by the bytes C3 A1 ("á" in UTF-8); older texts named
// word n by the single byte E0 + n.
constexpr char WordOnePrefix[] = "\xC3\xA1";

}  // namespace

void TOTFlags::Undefine()
{
    Flags[0] = Flags[1] = 0;
    FAlternate = NotSetSmall;
    FStyle = NotSetShort;
}

void TOTFlags::ClearFlags()
{
    Flags[0] = Flags[1] = 0;
}

bool TOTFlags::IsUndefined() const
{
    // Only the features count: a record holding just a style or an alternate is still undefined
    // here, which is why TSchrift::IsDefined asks for those two itself.
    return (Flags[0] & UsedBits[0]) == 0 && (Flags[1] & UsedBits[1]) == 0;
}

bool TOTFlags::Equals(const TOTFlags& otf) const
{
    return FAlternate == otf.FAlternate && FStyle == otf.FStyle && Flags[0] == otf.Flags[0]
        && Flags[1] == otf.Flags[1];
}

void TOTFlags::Modify(const TOTFlags& otf)
{
    FormatAlgebra::Modify(FStyle, otf.FStyle, NotSetShort);
    FormatAlgebra::Modify(FAlternate, otf.FAlternate, NotSetSmall);
    // Masking keeps stray bits of the other record's second word from entering this one.
    for (int w = 0; w < 2; ++w)
        Flags[w] = ModifyWord(Flags[w], otf.Flags[w] & UsedBits[w]);
}

void TOTFlags::NoUndefined(const TOTFlags& otf)
{
    FormatAlgebra::NoUndefined(FStyle, otf.FStyle, NotSetShort);
    FormatAlgebra::NoUndefined(FAlternate, otf.FAlternate, NotSetSmall);
    for (int w = 0; w < 2; ++w)
        Flags[w] = NoUndefinedWord(Flags[w], otf.Flags[w] & UsedBits[w]);
}

void TOTFlags::Schnitt(const TOTFlags& otf)
{
    FormatAlgebra::Schnitt(FStyle, otf.FStyle, NotSetShort);
    FormatAlgebra::Schnitt(FAlternate, otf.FAlternate, NotSetSmall);
    for (int w = 0; w < 2; ++w)
        Flags[w] = SchnittWord(Flags[w], otf.Flags[w]);
}

void TOTFlags::Subtract(const TOTFlags& otf)
{
    FormatAlgebra::Subtract(FStyle, otf.FStyle, NotSetShort);
    FormatAlgebra::Subtract(FAlternate, otf.FAlternate, NotSetSmall);
    for (int w = 0; w < 2; ++w)
        Flags[w] = SubtractWord(Flags[w], otf.Flags[w]);
}

void TOTFlags::TransferChanges(const TOTFlags& orig, const TOTFlags& ref, const TOTFlags& origRef)
{
    Transfer(FStyle, orig.FStyle, ref.FStyle, origRef.FStyle, NotSetShort);
    Transfer(FAlternate, orig.FAlternate, ref.FAlternate, origRef.FAlternate, NotSetSmall);
    for (int w = 0; w < 2; ++w)
        Flags[w] = TransferWord(Flags[w], orig.Flags[w], ref.Flags[w], origRef.Flags[w]);
}

QByteArray TOTFlags::ToString(const TOTFlags* sb) const
{
    QByteArray text;
    if (FStyle != NotSetShort && (!sb || FStyle != sb->FStyle))
        text += "ts" + QByteArray::number(FStyle) + '|';
    if (FAlternate != NotSetSmall && (!sb || FAlternate != sb->FAlternate))
        text += "ta" + QByteArray::number(FAlternate) + '|';
    for (int w = 0; w < 2; ++w) {
        const uint32_t word = Flags[w] & UsedBits[w];
        // Feature 0 on and feature 1 off make 1 + 8, written as "t9"; when the reference has
        // feature 0 on too, only "t8" is left.
        const uint32_t differing = sb ? SetFields(word ^ sb->Flags[w]) : 0xFFFFFFFFu;
        const uint32_t value = word & differing;
        if (value != 0)
            text += QByteArray("t") + (w == 0 ? "" : WordOnePrefix) + QByteArray::number(value) + '|';
    }
    if (text.endsWith('|'))
        text.chop(1);
    return text;
}

void TOTFlags::FromString(QByteArrayView text)
{
    for (FormatEntries::TEntryWalker walker(text); !walker.AtEnd(); walker.NextEntry()) {
        if (FormatEntries::UpperKey(walker.Key()) == 'T')
            ReadEntry(FormatEntries::UpToBar(walker.At().sliced(1)));
    }
}

void TOTFlags::ReadEntry(QByteArrayView value)
{
    if (value.isEmpty())
        return;
    const auto first = uint8_t(value[0]);
    if (first == 's' || first == 'a') {
        // A missing or unreadable number counts as 0, which means none and not "not set".
        const int32_t number = FormatEntries::ReadInt(value.sliced(1)).value_or(0);
        if (first == 's')
            FStyle = int8_t(number);
        else
            FAlternate = int16_t(number);
        return;
    }
    int32_t word = 0;
    if (first == 0xC3 && value.size() >= 2) {
        // The bytes C3 A1 give A1 - A0 = 1, as the older single byte E1 does below. Other second
        // bytes can give a word outside 0 and 1, which is dropped before the merge.
        word = uint8_t(value[1]) - 0xA0;
        value = value.sliced(2);
    } else if (first >= 0xE0 && first <= 0xEF) {
        word = first - 0xE0;
        value = value.sliced(1);
    }
    const std::optional<uint32_t> states = FormatEntries::ReadUInt(value);
    if (!states || word < 0 || word > 1)
        return;
    Flags[word] = ModifyWord(Flags[word], *states & UsedBits[word]);
}

uint32_t TOTFlags::GetOTFlag(int32_t n) const
{
    if (n < 0 || n >= FeatureCount)
        return 0;
    // Feature 17 sits in word 1 at bit 2, so a word of 8 yields state 2, off.
    return (Flags[n / 16] >> (2 * (n % 16))) & 3u;
}

void TOTFlags::SetOTFlag(int32_t n, uint32_t state)
{
    if (n < 0 || n >= FeatureCount)
        return;
    const int shift = 2 * (n % 16);
    // The old pair is cleared first, since or-ing 1 onto 2 would leave 3.
    Flags[n / 16] = (Flags[n / 16] & ~(3u << shift)) | ((state & 3u) << shift);
}
