/*
 * Turns strings into sort keys whose plain byte order is the collation order, using the weights of
 * a table file. The constructor has TReader parse the file: the elements go into FRuns, an entry
 * is an index into it, and an entry with NodeFlag leads to a node for sequences of several code
 * points. GetSortString decomposes the text, collects its elements, applies the table's choice for
 * variable elements and writes the weights level by level. Entry 0 means "not listed" throughout,
 * and reading and lookup both rely on it.
 */
#include "reference/TCollate.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace {

constexpr char32_t MaxCodePoint = 0x10FFFF;
// One block for each 256 code points: 0x10FF + 1 = 0x1100 blocks.
constexpr uint32_t BlockCount = (MaxCodePoint >> 8) + 1;
// One above the largest 16-bit weight, so it cannot be mistaken for a variable primary.
constexpr uint32_t FourthMarker = 0x10000;  // the fourth level of a non-variable element

// Sixteen bits for each weight, the primary highest: 1C47, 0020, 0002 become 0x1C4700200002. An
// element of 0 is ignored on every level.
constexpr uint64_t MakeElement(uint32_t p, uint32_t s, uint32_t t)
{
    return (uint64_t(p) << 32) | (uint64_t(s) << 16) | uint64_t(t);
}
constexpr uint32_t Primary(uint64_t e) { return uint32_t(e >> 32) & 0xFFFF; }
constexpr uint32_t Secondary(uint64_t e) { return uint32_t(e >> 16) & 0xFFFF; }
constexpr uint32_t Tertiary(uint64_t e) { return uint32_t(e) & 0xFFFF; }

// Blanks and control characters both count as blank around a line.
QByteArray TrimLine(const QByteArray& line)
{
    // The cast to uint8_t matters: where char is signed, bytes from 0x80 up would count as
    // negative and be trimmed as blanks.
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && uint8_t(line[first]) <= ' ')
        ++first;
    while (last > first && uint8_t(line[last - 1]) <= ' ')
        --last;
    return line.mid(first, last - first);
}

std::optional<uint32_t> ParseHex(const QByteArray& text, uint32_t max)
{
    const QByteArray t = TrimLine(text);
    // Eight hex digits are the most that 32 bits hold. The caller's max then narrows the range, so
    // 110000 fails as a code point.
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint32_t value = t.toUInt(&ok, 16);
    if (!ok || value > max)
        return std::nullopt;
    return value;
}

// "[.1C47.0020.0002]" or "[*0209.0020.0002]", a fourth weight ignored;
// none when the text holds something else.
struct TParsedElements {
    std::vector<uint64_t> Elements;
    uint32_t MaxVariable = 0;
};
std::optional<TParsedElements> ParseElements(const QByteArray& text)
{
    TParsedElements result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && uint8_t(text[i]) <= ' ')
            ++i;
        // An empty text is a success with no elements. Such a sequence is listed but adds no
        // weights, unlike an unlisted one, which gets implicit weights.
        if (i == n)
            return result;
        if (text[i] != '[' || i + 1 >= n || (text[i + 1] != '.' && text[i + 1] != '*'))
            return std::nullopt;
        const bool variable = text[i + 1] == '*';
        const qsizetype close = text.indexOf(']', i);
        if (close < 0)
            return std::nullopt;
        const QList<QByteArray> weights = text.mid(i + 2, close - i - 2).split('.');
        if (weights.size() < 3 || weights.size() > 4)
            return std::nullopt;
        uint32_t w[3];
        for (int k = 0; k < 3; ++k) {
            const std::optional<uint32_t> value = ParseHex(weights[k], 0xFFFF);
            if (!value)
                return std::nullopt;
            w[k] = *value;
        }
        // One element too many rejects the entire text rather than cutting it short.
        if (int32_t(result.Elements.size()) == TCollate::MaxElementsPerEntry)
            return std::nullopt;
        result.Elements.push_back(MakeElement(w[0], w[1], w[2]));
        // Only elements marked "*" raise the limit up to which primaries count as variable.
        if (variable)
            result.MaxVariable = std::max(result.MaxVariable, w[0]);
        i = close + 1;
    }
}

// A primary weight: the classic two bytes (p div 255)+1, (p mod 255)+1 for
// 510 ... 64769; below and above, three bytes after 02 or FF, which the
// classic form leaves free. No byte is 0, and every first byte is above the
// level separator 01.
void AppendPrimary(QByteArray& key, uint32_t p)
{
    constexpr uint32_t LowEnd = 510, HighStart = 64770;
    // Examples: 0x1C47 is 7239 = 28 * 255 + 99 and gives 1D 64; 509 gives 02 02 FF; 65535 leaves
    // 765 and gives FF 04 01. The two-byte form runs from 03 01 to FE FF, between the two
    // prefixes, so byte order stays weight order.
    if (p < LowEnd) {
        key.append(char(2));
    } else if (p >= HighStart) {
        key.append(char(0xFF));
        p -= HighStart;
    }
    key.append(char(p / 255 + 1));
    key.append(char(p % 255 + 1));
}

// A secondary or tertiary weight: the byte w+1 for 1 ... 253, else FF and
// three base-255 digits of w-254.
void AppendMinor(QByteArray& key, uint32_t w)
{
    // BuildKey leaves out zero weights, so the first byte is at least 2 and stays above the
    // separator 01. 0x20 gives 21, 253 gives FE, and 254 gives FF 01 01 01.
    if (w <= 253) {
        key.append(char(w + 1));
        return;
    }
    const uint32_t v = w - 254;
    key.append(char(0xFF));
    key.append(char(v / 65025 + 1));
    key.append(char(v / 255 % 255 + 1));
    key.append(char(v % 255 + 1));
}

std::vector<char32_t> Decomposed(const QString& S)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        throw EQrxError("ICU canonical decomposition is unavailable");
    // This constructor only refers to the characters of S without copying them, so S must stay
    // unchanged until normalize has run.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(S.utf16()), int32_t(S.size()));
    const icu::UnicodeString text = nfd->normalize(source, status);
    if (U_FAILURE(status))
        throw EQrxError("ICU canonical decomposition failed");
    std::vector<char32_t> result;
    result.reserve(size_t(text.length()));
    const UChar* units = text.getBuffer();
    const int32_t length = text.length();
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Moves i on by one or two units, so a surrogate pair becomes one code point. An unpaired
        // surrogate comes through as its own value.
        U16_NEXT(units, i, length, c);
        result.push_back(char32_t(c));
    }
    return result;
}

}  // namespace

// Reads a table file into the working table (one entry per code point)
// and the contraction nodes, then keeps the compact table.
class TCollate::TReader {
public:
    // The 0 pushed here occupies index 0 of FRuns. NewRun can therefore never return 0, which is
    // what lets 0 stand for "not listed".
    explicit TReader(TCollate& C) : FC(C), FWork(size_t(MaxCodePoint) + 1, 0) { FC.FRuns.push_back(0); }

    void Read(const QByteArray& content)
    {
        qsizetype start = 0;
        while (start < content.size()) {
            qsizetype end = content.indexOf('\n', start);
            // The last line may lack its line feed.
            if (end < 0)
                end = content.size();
            Line(content.mid(start, end - start));
            start = end + 1;
        }
        // These steps need the finished table: a later line can still change an entry, add a range
        // or raise FMaxVariable.
        Compact();
        SettleImplicitRanges();
        SettleFourthLevelForm();
    }

private:
    // The working entry of a code point, or a pair's value in a node.
    struct TSlot {
        // A slot is held by indexes, not by pointer, because adding a node or a pair can move the
        // vectors' contents. For the same reason a reference from Ref must not be kept across such
        // an addition.
        int32_t Node;  // -1: the working entry of Cp
        size_t Pair;
        char32_t Cp;
    };
    TEntry& Ref(const TSlot& slot)
    {
        return slot.Node < 0 ? FWork[slot.Cp] : FC.FNodes[size_t(slot.Node)].Next[slot.Pair].second;
    }

    void Line(QByteArray line)
    {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        line = TrimLine(line);
        if (line.isEmpty())
            return;
        // Directives are lowered to ignore case, which also puts the stored version in lower case.
        if (line.startsWith('@'))
            Directive(line.mid(1).toLower());
        else
            Entry(line);
    }

    void Directive(const QByteArray& text)
    {
        qsizetype blank = 0;
        while (blank < text.size() && uint8_t(text[blank]) > ' ')
            ++blank;
        const QByteArray name = text.left(blank);
        const QByteArray value = TrimLine(text.mid(blank));
        if (name == "version") {
            FC.FVersion = value;
        } else if (name == "variable") {
            // An unknown word leaves the choice as it was.
            if (value == "blanked")
                FC.FVariableChoice = TVariable::Blanked;
            else if (value == "non-ignorable")
                FC.FVariableChoice = TVariable::NonIgnorable;
            else if (value == "shifted")
                FC.FVariableChoice = TVariable::Shifted;
            else if (value == "shift-trimmed")
                FC.FVariableChoice = TVariable::ShiftTrimmed;
        } else if (name == "backwards") {
            bool ok = false;
            const int level = value.toInt(&ok);
            // Levels count from 1 in the file and from 0 in the array: "2" reverses the secondary
            // weights.
            if (ok && level >= 1 && level <= 4)
                FC.FBackwards[size_t(level - 1)] = true;
        } else if (name == "implicitweights") {
            ImplicitWeights(value);
        }
    }

    // "17000..18aff; fb00": the range's implicit weights take that base.
    void ImplicitWeights(const QByteArray& value)
    {
        const qsizetype semicolon = value.indexOf(';');
        const qsizetype dots = value.indexOf("..");
        // Both marks must be there, the dots first, or the lengths taken below would be wrong. A
        // malformed range is skipped without an error.
        if (semicolon < 0 || dots < 0 || dots > semicolon)
            return;
        const std::optional<uint32_t> first = ParseHex(value.left(dots), MaxCodePoint);
        const std::optional<uint32_t> last = ParseHex(value.mid(dots + 2, semicolon - dots - 2), MaxCodePoint);
        const std::optional<uint32_t> base = ParseHex(value.mid(semicolon + 1), 0xFFFF);
        if (!first || !last || !base || *last < *first)
            return;
        // The third value is the origin for counting. It starts as the range's own first code
        // point, and SettleImplicitRanges may lower it.
        FC.FImplicitRanges.push_back({*first, *last, *first, uint16_t(*base)});
    }

    void Entry(const QByteArray& line)
    {
        const qsizetype semicolon = line.indexOf(';');
        if (semicolon < 0)
            return;
        std::vector<char32_t> sequence;
        for (const QByteArray& item : TrimLine(line.left(semicolon)).split(' ')) {
            // Several blanks in a row make empty items, which are passed over. A bad code point or
            // too long a sequence, by contrast, drops the line.
            if (TrimLine(item).isEmpty())
                continue;
            const std::optional<uint32_t> cp = ParseHex(item, MaxCodePoint);
            if (!cp || int32_t(sequence.size()) == MaxSequenceLength)
                return;
            sequence.push_back(*cp);
        }
        const std::optional<TParsedElements> parsed = ParseElements(line.mid(semicolon + 1));
        if (sequence.empty() || !parsed)
            return;
        // Reached only for accepted lines. ApplyVariableWeighting treats every nonzero primary up
        // to this maximum as variable, so the table must keep its variable primaries below all the
        // others.
        FC.FMaxVariable = uint16_t(std::max<uint32_t>(FC.FMaxVariable, parsed->MaxVariable));
        Store(sequence, NewRun(parsed->Elements));
    }

    TEntry NewRun(const std::vector<uint64_t>& elements)
    {
        // A run is its element count followed by the elements, and its index points at the count.
        // The first run with two elements takes indexes 1 to 3, and the next starts at 4.
        const TEntry index = TEntry(FC.FRuns.size());
        FC.FRuns.push_back(elements.size());
        FC.FRuns.insert(FC.FRuns.end(), elements.begin(), elements.end());
        return index;
    }

    // Walks the nodes from the first code point's entry, making nodes where
    // the path goes on; a later line for the same sequence replaces an
    // earlier one.
    void Store(const std::vector<char32_t>& sequence, TEntry value)
    {
        TSlot slot{-1, 0, sequence[0]};
        for (size_t k = 1; k < sequence.size(); ++k) {
            const TEntry current = Ref(slot);
            int32_t node;
            // Suppose A is listed with run 5 and "A B" comes next. A's slot becomes a node whose
            // Own is 5, and B is added under it with the new run. If "A B C" follows, B's slot
            // turns into a node in the same way.
            if (current & NodeFlag) {
                node = int32_t(current & ~NodeFlag);
            } else {
                node = int32_t(FC.FNodes.size());
                FC.FNodes.push_back(TNode{current, {}});
                // Ref is called afresh, since the push_back above may have moved the slot.
                Ref(slot) = NodeFlag | TEntry(node);
            }
            auto& next = FC.FNodes[size_t(node)].Next;
            auto found = std::find_if(next.begin(), next.end(),
                                      [&](const auto& pair) { return pair.first == sequence[k]; });
            if (found == next.end()) {
                // The 0 stays if the sequence goes on and no line lists this prefix by itself. It
                // then becomes the new node's Own and marks a mere stage on the way.
                next.emplace_back(sequence[k], 0);
                found = next.end() - 1;
            }
            slot = TSlot{node, size_t(found - next.begin()), 0};
        }
        const TEntry current = Ref(slot);
        // A slot that already leads to longer sequences must keep its node, so the value goes into
        // Own. Overwriting the slot would lose those sequences.
        if (current & NodeFlag)
            FC.FNodes[current & ~NodeFlag].Own = value;
        else
            Ref(slot) = value;
    }

    // Whole blocks of 256 slots for every block the table lists a code point of.
    void Compact()
    {
        FC.FBlockBase.assign(BlockCount, 0);
        // Slot 0 is a filler, so that real blocks start at 1 and a block base of 0 can mean that
        // nothing in the block is listed.
        FC.FSlots.assign(1, 0);
        for (uint32_t block = 0; block < BlockCount; ++block) {
            const auto first = FWork.begin() + block * 256;
            if (std::all_of(first, first + 256, [](TEntry e) { return e == 0; }))
                continue;
            FC.FBlockBase[block] = uint32_t(FC.FSlots.size());
            FC.FSlots.insert(FC.FSlots.end(), first, first + 256);
        }
    }

    // The second weight of a range counts from the first code point of all
    // ranges that share its base (one script's ranges form one sequence).
    void SettleImplicitRanges()
    {
        // If 17000..187FF and 18800..18AFF share a base, both get the origin 17000, and 18800
        // counts as 0x1800 instead of 0. Only First is read from the other ranges, so the order of
        // the ranges does not matter.
        for (TImplicitRange& range : FC.FImplicitRanges)
            for (const TImplicitRange& other : FC.FImplicitRanges)
                if (other.Base == range.Base)
                    range.Origin = std::min(range.Origin, other.First);
    }

    // The short fourth-level form writes q+1 in two bytes; it serves only
    // when no variable weight gives a zero byte there or reaches FF FF.
    void SettleFourthLevelForm()
    {
        const uint32_t maxVariable = FC.FMaxVariable;
        // The second element of an implicit weight is at least 0x8000. This test and the one on
        // the bases keep implicit elements from counting as variable, as their primaries are not
        // among the runs checked below.
        bool fits = maxVariable < 0x8000;
        for (const TImplicitRange& range : FC.FImplicitRanges)
            fits = fits && range.Base > maxVariable;
        // Starts behind the filler and hops from count to count. Nothing but whole runs may be put
        // into FRuns, or this walk loses its place.
        for (size_t i = 1; fits && i < FC.FRuns.size(); i += FC.FRuns[i] + 1) {
            for (size_t k = 1; k <= FC.FRuns[i]; ++k) {
                const uint32_t q = Primary(FC.FRuns[i + k]) + 1;
                // Here q is the primary plus 1. 0209 gives 02 0A and passes; 02FF gives 03 00,
                // whose zero byte rules the short form out for the entire table. The test q > 1
                // passes over elements without a primary.
                if (q > 1 && q - 1 <= maxVariable && ((q & 0xFF) == 0 || (q >> 8) == 0 || q >= 0xFFFF))
                    fits = false;
            }
        }
        FC.FShortFourthLevel = fits;
    }

    TCollate& FC;
    std::vector<TEntry> FWork;  // per code point, while reading
};

TCollate::TCollate(const QString& FileName)
{
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        throw ESilentAbort();
    // Asks for one byte above the limit, so a file that has grown since the size check is still
    // noticed.
    const QByteArray content = file.read(MaxFileBytes + 1);
    if (content.size() > MaxFileBytes || file.error() != QFileDevice::NoError)
        throw ESilentAbort();
    TReader(*this).Read(content);
}

// Counts the elements in use, not the capacity the vectors have reserved.
size_t TCollate::TableBytes() const
{
    size_t bytes = FRuns.size() * sizeof(uint64_t) + FBlockBase.size() * sizeof(uint32_t) +
                   FSlots.size() * sizeof(TEntry) + FNodes.size() * sizeof(TNode);
    for (const TNode& node : FNodes)
        bytes += node.Next.size() * sizeof(node.Next[0]);
    return bytes;
}

TCollate::TEntry TCollate::Lookup(char32_t cp) const
{
    if (cp > MaxCodePoint)
        return 0;
    // U+1234 is slot 0x34 of block 0x12. The result is 0, a run index or, with NodeFlag, a node
    // index, and the caller must tell them apart.
    const uint32_t base = FBlockBase[cp >> 8];
    return base == 0 ? 0 : FSlots[base + (cp & 0xFF)];
}

const TCollate::TEntry* TCollate::FindNext(const TNode& node, char32_t cp)
{
    for (const auto& pair : node.Next)
        if (pair.first == cp)
            return &pair.second;
    return nullptr;
}

void TCollate::AppendEntry(TEntry value, std::vector<TElement>& L) const
{
    // The value must be a run index without NodeFlag. A run with count 0 appends nothing.
    const size_t count = FRuns[value];
    L.insert(L.end(), FRuns.begin() + ptrdiff_t(value) + 1, FRuns.begin() + ptrdiff_t(value + count) + 1);
}

// Unlisted code points: the table's own ranges first, then the unified
// ideographs of the core blocks, the other unified ideographs, and the rest.
void TCollate::AppendImplicit(char32_t cp, std::vector<TElement>& L) const
{
    for (const TImplicitRange& range : FImplicitRanges) {
        if (cp >= range.First && cp <= range.Last) {
            L.push_back(MakeElement(range.Base, 0x20, 0x02));
            // With the origin 17000, code point 18800 gives 0x1800 | 0x8000 = 9800. The set top
            // bit keeps this primary from being 0, and its zero lower weights leave the secondary
            // and tertiary levels to the first element.
            L.push_back(MakeElement(((cp - range.Origin) & 0x7FFF) | 0x8000, 0, 0));
            return;
        }
    }
    uint32_t base = 0xFBC0;
    if (u_hasBinaryProperty(UChar32(cp), UCHAR_UNIFIED_IDEOGRAPH)) {
        const UBlockCode block = ublock_getCode(UChar32(cp));
        base = block == UBLOCK_CJK_UNIFIED_IDEOGRAPHS || block == UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS ? 0xFB40
                                                                                                    : 0xFB80;
    }
    // The code point is split over two primaries, its upper bits here and its lower 15 below.
    // U+4E00 gives FB40 and CE00, U+20000 gives FB84 and 8000.
    L.push_back(MakeElement(base + (cp >> 15), 0x20, 0x02));
    L.push_back(MakeElement((cp & 0x7FFF) | 0x8000, 0, 0));
}

// The longest listed sequence at each place; then unblocked combining marks
// further on that extend it (a mark is blocked by a skipped one of the same
// or a higher combining class). Matched code points are taken out.
void TCollate::CollectElements(const std::vector<char32_t>& text, std::vector<TElement>& L) const
{
    const size_t n = text.size();
    // Marks matched ahead of their turn are flagged here instead of being erased, so indexes stay
    // valid. Every walk must go through nextLive, or such a mark would be weighed twice.
    std::vector<bool> taken(n, false);
    auto nextLive = [&](size_t j) {
        while (j < n && taken[j])
            ++j;
        return j;
    };
    for (size_t i = nextLive(0); i < n; i = nextLive(i + 1)) {
        const TEntry first = Lookup(text[i]);
        taken[i] = true;
        if (first == 0) {
            AppendImplicit(text[i], L);
            continue;
        }
        if (!(first & NodeFlag)) {
            AppendEntry(first, L);
            continue;
        }
        const TNode* node = &FNodes[first & ~NodeFlag];
        // Own can be 0 if the code point only begins longer sequences. In that case best stays 0
        // unless a match follows.
        TEntry best = node->Own;
        const TNode* bestNode = node;
        size_t bestEnd = i;
        for (size_t j = nextLive(i + 1); j < n && node != nullptr; j = nextLive(j + 1)) {
            const TEntry* value = FindNext(*node, text[j]);
            if (value == nullptr)
                break;
            if (*value & NodeFlag) {
                node = &FNodes[*value & ~NodeFlag];
                // Only a stage with an entry of its own moves best on. With A and "A B C" listed,
                // the text "A B D" falls back to A, and B is weighed afresh in the outer loop.
                if (node->Own != 0) {
                    best = node->Own;
                    bestNode = node;
                    bestEnd = j;
                }
            } else {
                node = nullptr;
                if (*value != 0) {
                    best = *value;
                    bestNode = nullptr;
                    bestEnd = j;
                }
            }
        }
        for (size_t j = i; j <= bestEnd; ++j)
            taken[j] = true;
        uint8_t skippedClass = 0;
        // Say the table lists a letter with a ring above, and the text has the letter, a dot below
        // (class 220) and the ring (class 230). The dot does not extend the match and is skipped;
        // the ring's class is higher, so it joins. The dot stays live and is weighed next.
        for (size_t k = nextLive(bestEnd + 1); k < n && bestNode != nullptr; k = nextLive(k + 1)) {
            const uint8_t cc = u_getCombiningClass(UChar32(text[k]));
            // A code point of class 0 ends the search, as nothing behind it can combine with this
            // match.
            if (cc == 0)
                break;
            const TEntry* value = cc > skippedClass ? FindNext(*bestNode, text[k]) : nullptr;
            const TEntry own = value == nullptr ? 0 : (*value & NodeFlag) ? FNodes[*value & ~NodeFlag].Own : *value;
            // A mark that only leads towards a longer sequence has no entry and is treated as
            // skipped, so it too blocks later marks of its class or lower.
            if (own == 0) {
                skippedClass = std::max(skippedClass, cc);
                continue;
            }
            taken[k] = true;
            best = own;
            // The next mark must extend the sequence just found, so the search continues from its
            // node. At a sequence without continuation it ends.
            bestNode = (*value & NodeFlag) ? &FNodes[*value & ~NodeFlag] : nullptr;
        }
        // A contraction's first code point without an entry of its own,
        // its continuation missing: weighed as an unlisted code point.
        if (best == 0)
            AppendImplicit(text[i], L);
        else
            AppendEntry(best, L);
    }
}

// Variable elements, and the primary ignorables that follow one, lose their
// weights; under the shifting options the variable primary moves to the
// fourth level. Returns that level's values (0 none, FourthMarker for an
// element that keeps its weights).
std::vector<uint32_t> TCollate::ApplyVariableWeighting(std::vector<TElement>& L) const
{
    const bool shifting = FVariableChoice == TVariable::Shifted || FVariableChoice == TVariable::ShiftTrimmed;
    std::vector<uint32_t> Q;
    // An empty result means that BuildKey writes no fourth level. Blanked returns an empty one
    // too, but only after clearing elements in L.
    if (FVariableChoice == TVariable::NonIgnorable)
        return Q;
    if (shifting)
        Q.assign(L.size(), 0);
    bool afterVariable = false;
    for (size_t i = 0; i < L.size(); ++i) {
        const uint32_t p = Primary(L[i]);
        if (p != 0 && p <= FMaxVariable) {
            // The primary must be saved before the next statement clears the element.
            if (shifting)
                Q[i] = p;
            L[i] = 0;
            afterVariable = true;
        } else if (p == 0 && afterVariable) {
            // An accent after a blanked space goes with it. The flag stays set, so several accents
            // in a row are all cleared, until an element with a primary above the variable range
            // follows.
            L[i] = 0;
        } else {
            if (p != 0)
                afterVariable = false;
            // An element already 0 on all levels gets no marker and so leaves no trace on the
            // fourth level.
            if (shifting && L[i] != 0)
                Q[i] = FourthMarker;
        }
    }
    // Values 0209, marker, marker shrink to 0209. A text without variable elements ends up with no
    // fourth level.
    if (FVariableChoice == TVariable::ShiftTrimmed)
        while (!Q.empty() && (Q.back() == FourthMarker || Q.back() == 0))
            Q.pop_back();
    return Q;
}

QByteArray TCollate::BuildKey(const std::vector<TElement>& L, const std::vector<uint32_t>& Q) const
{
    // Zero weights are dropped here, so an ignorable element leaves no gap in the level that it
    // skips.
    std::vector<uint32_t> levels[3];
    for (const TElement e : L) {
        const uint32_t weights[3] = {Primary(e), Secondary(e), Tertiary(e)};
        for (int level = 0; level < 3; ++level)
            if (weights[level] != 0)
                levels[level].push_back(weights[level]);
    }
    QByteArray key;
    // Only an estimate to save reallocations; the key may grow beyond it.
    key.reserve(qsizetype(L.size() * 5 + 4));
    for (int level = 0; level < 3; ++level) {
        if (FBackwards[size_t(level)])
            std::reverse(levels[level].begin(), levels[level].end());
        // The separator is lower than any weight's first byte, so a text whose weights run out
        // first sorts first. It is written for empty levels as well: an empty string gives 01 01,
        // and the element 1C47, 0020, 0002 gives 1D 64 01 21 01 03.
        if (level > 0)
            key.append(char(1));
        for (const uint32_t w : levels[level]) {
            if (level == 0)
                AppendPrimary(key, w);
            else
                AppendMinor(key, w);
        }
    }
    bool separated = false;
    for (const uint32_t q : Q) {
        if (q == 0)
            continue;
        // The separator waits for the first value actually written, so a fourth level of zeros
        // adds nothing.
        if (!separated)
            key.append(char(1));
        separated = true;
        // FF FF sorts above every variable value in both forms: the short form is chosen only if
        // it stays below, and in the other form a leading FF is followed by at most 04.
        if (q == FourthMarker) {
            key.append(char(0xFF));
            key.append(char(0xFF));
        } else if (FShortFourthLevel) {
            // 0209 is written as 02 0A here, but as 03 0C by AppendPrimary. The form is fixed per
            // table, so keys of one table agree with each other; keys built from different tables
            // must not be compared.
            key.append(char((q + 1) >> 8));
            key.append(char((q + 1) & 0xFF));
        } else {
            AppendPrimary(key, q);
        }
    }
    return key;
}

QByteArray TCollate::GetSortString(const QString& S) const
{
    std::vector<TElement> L;
    // Decomposing first gives composed and decomposed spellings of a text the same key.
    CollectElements(Decomposed(S), L);
    // Changes L in place, so it has to run before BuildKey reads the weights.
    const std::vector<uint32_t> Q = ApplyVariableWeighting(L);
    return BuildKey(L, Q);
}
