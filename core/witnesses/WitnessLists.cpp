/*
 * Turns witness references into text and back, and tests and combines lists of them. The public
 * functions are mostly thin wrappers over templates in the unnamed namespace, so that TMs lists
 * and TBlockMs lists go through the same code. Membership, union, subtraction and intersection all
 * rest on Holds, which ignores bit 0 of the attributes, while the parser drops duplicates with the
 * exact SameMs. Nothing is kept between calls; results go to the caller's list or come back by
 * value.
 */
#include "core/witnesses/WitnessLists.h"

#include "core/tables/DefinitionTables.h"

#include <algorithm>

namespace {

// Numbers of references wrap here, so that any run of digits names a witness.
constexpr int64_t WitnessNumberModulus = 2147483647;

bool WitnessListsIsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the attribute letters of a reference end.
bool IsTerminator(char c)
{
    return c == '\0' || c == '\r' || c == ' ' || c == ',' || c == '.' || c == ';';
}

// The bit of an attribute letter (lower case only); 0 for any other byte.
uint8_t AttributeBit(char c)
{
    // The place of a letter in the table is its bit number, so "i" at place 0 gives 1 and "v" at
    // place 1 gives 2.
    for (size_t bit = 0; bit < WitnessAttributes.size(); ++bit) {
        if (WitnessAttributes[bit].Letter == c)
            return uint8_t(1u << bit);
    }
    return 0;
}

QString ReferenceText(uint32_t ms, uint8_t attr)
{
    QString text = QString::number(ms);
    // Attr 0 and 1 both write the bare number, which reads back as Attr 1.
    if (attr > 1) {
        for (size_t bit = 0; bit < WitnessAttributes.size(); ++bit) {
            if (attr & (1u << bit))
                text += QChar::fromLatin1(WitnessAttributes[bit].Letter);
        }
    }
    return text;
}

template <class T, class F>
QString JoinedText(std::span<const T> list, F toText)
{
    QString text;
    for (const T& item : list) {
        if (!text.isEmpty())
            text += u", ";
        text += toText(item);
    }
    return text;
}

// The reference that starts at the digit text[start]; end is left at its
// terminator (or the end of the text).
TMs ReadReference(QByteArrayView text, qsizetype start, qsizetype& end)
{
    // Taking the remainder at every digit keeps the product within 64 bits however long the run
    // is; 2147483648 reads as 1.
    int64_t number = 0;
    for (qsizetype i = start; i < text.size() && WitnessListsIsDigit(text[i]); ++i)
        number = (number * 10 + (text[i] - '0')) % WitnessNumberModulus;
    uint8_t attr = 0;
    // This second scan starts after the first digit and runs over the remaining digits as well, up
    // to a terminator. So "12v3" is one reference, witness 12 with "v", and the 3 starts no new
    // one.
    end = start + 1;
    for (; end < text.size() && !IsTerminator(text[end]); ++end)
        attr |= AttributeBit(text[end]);
    // Without a known letter the reference is the plain witness, which makes "5" and "5i" exactly
    // equal.
    return {uint32_t(number), attr == 0 ? uint8_t(1) : attr};
}

// A witness in either kind of list: number and attributes.
template <class T, class U>
bool Holds(std::span<const T> list, const U& item)
{
    // Compares the bare fields because no IsSameWitness overload takes a TMs first and a TBlockMs
    // second.
    return std::any_of(list.begin(), list.end(),
                       [&item](const T& entry) { return IsSameWitness(entry.Ms, entry.Attr, item.Ms, item.Attr); });
}

void Convert(const TMs& from, TMs& to) { to = from; }
// The bounds and the Done mark are lost on this way.
void Convert(const TBlockMs& from, TMs& to) { to = from.AsMs(); }
void Convert(const TMs& from, TBlockMs& to) { to = MsToBlockMs(from); }
void Convert(const TBlockMs& from, TBlockMs& to) { to = from; }

template <class T, class U>
void Unite(std::vector<T>& a, std::span<const U> b)
{
    // Each item is checked against a as it has grown so far, so a witness that b names twice is
    // added once: {5} united with {5i, 7v, 7iv} gives {5, 7v}. The span is made anew each time
    // because push_back can move the storage.
    for (const U& item : b) {
        if (Holds(std::span<const T>(a), item))
            continue;
        T entry;
        Convert(item, entry);
        a.push_back(entry);
    }
}

template <class T, class U>
void KeepWhere(std::vector<T>& a, std::span<const U> b, bool held)
{
    // With held false this subtracts b, with held true it intersects with b. An empty b therefore
    // leaves a as it is in the first case and empties it in the second.
    std::erase_if(a, [&b, held](const T& entry) { return Holds(b, entry) != held; });
}

template <class U>
bool FindBounds(std::span<const TBlockMs> blocks, const U& item, int32_t& k1, int32_t& k2)
{
    // When no block matches, k1 and k2 keep the caller's values. A match without bounds still
    // gives true, with k1 negative.
    for (const TBlockMs& block : blocks) {
        if (IsSameWitness(block.Ms, block.Attr, item.Ms, item.Attr)) {
            k1 = block.K1;
            k2 = block.K2;
            return true;
        }
    }
    return false;
}

}  // namespace

QString MsToText(const TMs& ms)
{
    return ReferenceText(ms.Ms, ms.Attr);
}

QString BlockMsToText(const TBlockMs& block)
{
    return ReferenceText(block.Ms, block.Attr);
}

QString MsArrayToText(std::span<const TMs> list)
{
    return JoinedText(list, MsToText);
}

QString BlockMsArrayToText(std::span<const TBlockMs> list)
{
    return JoinedText(list, BlockMsToText);
}

int32_t ParseMsList(QByteArrayView text, std::vector<TMs>& list)
{
    list.clear();
    qsizetype i = 0;
    while (i < text.size()) {
        // Anything before a digit is passed over, letters too, so "v12" reads as plain 12.
        if (!WitnessListsIsDigit(text[i])) {
            ++i;
            continue;
        }
        // The start is passed by value and the end by reference, so i can serve as both; it comes
        // back at the terminator, always past the first digit, and the loop moves on.
        const TMs ms = ReadReference(text, i, i);
        // The exact comparison keeps "5v" and "5iv" as two entries, although Holds takes them for
        // one witness.
        if (std::none_of(list.begin(), list.end(), [&ms](const TMs& read) { return SameMs(read, ms); }))
            list.push_back(ms);
    }
    return int32_t(list.size());
}

bool ParseMs(QByteArrayView text, TMs& ms)
{
    std::vector<TMs> list;
    // The count is taken after duplicates are dropped, so "5, 5i" passes as one reference. On
    // failure ms is left alone.
    if (ParseMsList(text, list) != 1)
        return false;
    ms = list.front();
    return true;
}

TBlockMs MsToBlockMs(const TMs& ms)
{
    return {ms.Ms, ms.Attr, -1, -1, false};
}

std::vector<TBlockMs> MsArrayToBlockMs(std::span<const TMs> list)
{
    std::vector<TBlockMs> blocks;
    blocks.reserve(list.size());
    for (const TMs& ms : list)
        blocks.push_back(MsToBlockMs(ms));
    return blocks;
}

int32_t BlockMsArrayToMs(std::span<const TBlockMs> blocks, std::vector<TMs>& list)
{
    list.clear();
    list.reserve(blocks.size());
    // Every block gives one entry, Done or not, and repeated witnesses stay; UniteMss is the way
    // to merge them.
    for (const TBlockMs& block : blocks)
        list.push_back(block.AsMs());
    return int32_t(list.size());
}

std::vector<TMs> CopyMsArray(std::span<const TMs> list)
{
    return {list.begin(), list.end()};
}

std::vector<TBlockMs> CopyBlockMsArray(std::span<const TBlockMs> blocks)
{
    return {blocks.begin(), blocks.end()};
}

bool MsInArray(std::span<const TMs> list, const TMs& ms)
{
    return Holds(list, ms);
}

bool AllMsInArray(std::span<const TMs> a, std::span<const TMs> b)
{
    // True for an empty b.
    return std::all_of(b.begin(), b.end(), [&a](const TMs& ms) { return Holds(a, ms); });
}

bool MsInBlockArray(std::span<const TBlockMs> blocks, const TMs& ms)
{
    return Holds(blocks, ms);
}

bool FindMsInBlockArray(std::span<const TBlockMs> blocks, const TMs& ms, int32_t& k1, int32_t& k2)
{
    return FindBounds(blocks, ms, k1, k2);
}

bool BlockMsInBlockArray(std::span<const TBlockMs> blocks, const TBlockMs& block)
{
    return Holds(blocks, block);
}

bool FindBlockMsInBlockArray(std::span<const TBlockMs> blocks, const TBlockMs& block, int32_t& k1, int32_t& k2)
{
    return FindBounds(blocks, block, k1, k2);
}

bool SameMsSets(std::span<const TMs> a, std::span<const TMs> b)
{
    // Order does not matter, and neither does bit 0: {5, 7v} equals {7v, 5i}.
    return a.size() == b.size() && AllMsInArray(b, a);
}

bool SameMsBlockSets(std::span<const TMs> a, std::span<const TBlockMs> b)
{
    return a.size() == b.size()
        && std::all_of(a.begin(), a.end(), [&b](const TMs& ms) { return Holds(b, ms); });
}

bool SameMs(const TMs& a, const TMs& b)
{
    return a.Ms == b.Ms && a.Attr == b.Attr;
}

bool SameBlockMs(const TBlockMs& block, const TMs& ms)
{
    return block.Ms == ms.Ms && block.Attr == ms.Attr;
}

void UniteMss(std::vector<TMs>& a, std::span<const TMs> b) { Unite(a, b); }
void UniteMss(std::vector<TMs>& a, std::span<const TBlockMs> b) { Unite(a, b); }
void UniteBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b) { Unite(a, b); }
void UniteBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b) { Unite(a, b); }

// What stays in a keeps its own attributes and bounds, nothing is taken over from b. For {5, 7v}
// and {5i}, subtracting leaves 7v and intersecting leaves 5.
void SubtractMss(std::vector<TMs>& a, std::span<const TMs> b) { KeepWhere(a, b, false); }
void SubtractMss(std::vector<TMs>& a, std::span<const TBlockMs> b) { KeepWhere(a, b, false); }
void SubtractBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b) { KeepWhere(a, b, false); }
void SubtractBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b) { KeepWhere(a, b, false); }
void IntersectMss(std::vector<TMs>& a, std::span<const TMs> b) { KeepWhere(a, b, true); }
void IntersectMss(std::vector<TMs>& a, std::span<const TBlockMs> b) { KeepWhere(a, b, true); }
void IntersectBlockMss(std::vector<TBlockMs>& a, std::span<const TMs> b) { KeepWhere(a, b, true); }
void IntersectBlockMss(std::vector<TBlockMs>& a, std::span<const TBlockMs> b) { KeepWhere(a, b, true); }
