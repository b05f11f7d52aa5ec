#include "layout/hyphenation/THyphDictionary.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

// The engine reads lines into a buffer of this many bytes: a longer line
// is skipped whole, and a charset line is cut after 19 bytes.
constexpr size_t LineBuffer = 100;
constexpr size_t CharsetBuffer = 20;
// States with at least this many transitions get a row of 256 targets.
constexpr int32_t DenseFrom = 8;
// Words up to this many bytes are hyphenated in buffers on the stack.
constexpr int32_t StackWord = 96;

bool IsDigitByte(uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

int32_t NumberAfter(std::string_view line, size_t prefix)
{
    return int32_t(std::atoi(std::string(line.substr(prefix)).c_str()));
}

// The engine counts the three-letter ligatures U+FB03 and U+FB04 (third
// UTF-8 byte) as two characters at the start of a word.
int32_t LigatureExtra(uint8_t c)
{
    return c == 0x83 || c == 0x84 ? 1 : 0;
}

bool IsLigatureAt(const uint8_t* word, int32_t n, int32_t j)
{
    return j + 2 < n && word[j] == 0xEF && word[j + 1] == 0xAC;
}

// A buffer on the stack for short words, on the heap for long ones.
class TBuffer {
public:
    explicit TBuffer(int32_t size)
    {
        if (size > StackWord + 4) {
            FHeap.resize(size_t(size));
            FData = FHeap.data();
        }
    }
    uint8_t* Data() { return FData; }

private:
    uint8_t FStack[StackWord + 4];
    std::vector<uint8_t> FHeap;
    uint8_t* FData = FStack;
};

}  // namespace

// Collects one level's patterns into a trie of their words, then links each
// state to its longest proper suffix that is a state.
class THyphDictionary::TLevelBuilder {
public:
    TLevelBuilder() : FNodes(1) { FRoot.fill(-1); }

    void AddLine(std::string_view line, TLevel& level);
    void Finish(TLevel& level);

private:
    struct TNode {
        int32_t FirstChild = -1;
        int32_t Next = -1;  // next sibling
        int32_t Match = -1;  // into FMatches
        uint8_t MatchLength = 0;
        uint8_t Letter = 0;
    };

    int32_t FindChild(int32_t state, uint8_t c) const;
    int32_t StateOf(std::string_view word);
    void AddPattern(std::string_view line);
    static void SetNoHyphen(std::string_view line, TLevel& level);

    std::vector<TNode> FNodes;  // the states; 0 is the root
    std::array<int32_t, 256> FRoot;
    std::vector<uint8_t> FMatches;
};

void THyphDictionary::TLevelBuilder::AddLine(std::string_view line, TLevel& level)
{
    if (StartsWith(line, "LEFTHYPHENMIN"))
        level.MinBefore = NumberAfter(line, 13);
    else if (StartsWith(line, "RIGHTHYPHENMIN"))
        level.MinAfter = NumberAfter(line, 14);
    else if (StartsWith(line, "COMPOUNDLEFTHYPHENMIN"))
        level.CompoundMinBefore = NumberAfter(line, 21);
    else if (StartsWith(line, "COMPOUNDRIGHTHYPHENMIN"))
        level.CompoundMinAfter = NumberAfter(line, 22);
    else if (StartsWith(line, "NOHYPHEN"))
        SetNoHyphen(line, level);
    else
        AddPattern(line);
}

// "NOHYPHEN -,'": strings next to which no break is made. The line's last
// byte (its line end) is dropped; a comma at the start is part of the
// first string.
void THyphDictionary::TLevelBuilder::SetNoHyphen(std::string_view line, TLevel& level)
{
    std::string_view list = line.substr(8);
    while (!list.empty() && (list.front() == ' ' || list.front() == '\t'))
        list.remove_prefix(1);
    if (!list.empty())
        list.remove_suffix(1);
    level.NoHyphen.clear();
    size_t end = list.size();
    for (size_t k = list.size(); k-- > 1;) {
        if (list[k] == ',') {
            level.NoHyphen.insert(level.NoHyphen.begin(), std::string(list.substr(k + 1, end - k - 1)));
            end = k;
        }
    }
    level.NoHyphen.insert(level.NoHyphen.begin(), std::string(list.substr(0, end)));
    std::erase_if(level.NoHyphen, [](const std::string& s) { return s.empty(); });
}

int32_t THyphDictionary::TLevelBuilder::FindChild(int32_t state, uint8_t c) const
{
    if (state == 0)
        return FRoot[c];
    for (int32_t child = FNodes[size_t(state)].FirstChild; child >= 0; child = FNodes[size_t(child)].Next)
        if (FNodes[size_t(child)].Letter == c)
            return child;
    return -1;
}

int32_t THyphDictionary::TLevelBuilder::StateOf(std::string_view word)
{
    int32_t state = 0;
    for (const char ch : word) {
        const uint8_t c = uint8_t(ch);
        const int32_t found = FindChild(state, c);
        if (found >= 0) {
            state = found;
            continue;
        }
        const int32_t next = int32_t(FNodes.size());
        FNodes.push_back(TNode{});
        FNodes.back().Letter = c;
        FNodes.back().Next = FNodes[size_t(state)].FirstChild;
        FNodes[size_t(state)].FirstChild = next;
        if (state == 0)
            FRoot[c] = next;
        state = next;
    }
    return state;
}

// "x1a4m3": digits are the values between the letters, a missing digit 0.
// A replacement ("/...") is cut off: its pattern breaks like any other.
// A later pattern of the same letters replaces the earlier values.
void THyphDictionary::TLevelBuilder::AddPattern(std::string_view line)
{
    if (const size_t slash = line.find('/'); slash != std::string_view::npos)
        line = line.substr(0, slash);
    std::string word;
    std::string values(1, 0);
    for (const char c : line) {
        if (uint8_t(c) <= ' ')
            break;
        if (IsDigitByte(uint8_t(c))) {
            values.back() = char(c - '0');
        } else {
            word.push_back(c);
            values.push_back(0);
        }
    }
    size_t zeros = 0;
    while (zeros < values.size() && values[zeros] == 0)
        ++zeros;
    TNode& node = FNodes[size_t(StateOf(word))];
    node.Match = int32_t(FMatches.size());
    node.MatchLength = uint8_t(std::min<size_t>(values.size() - zeros, 255));
    FMatches.insert(FMatches.end(), values.begin() + std::ptrdiff_t(zeros),
                    values.begin() + std::ptrdiff_t(zeros + node.MatchLength));
}

void THyphDictionary::TLevelBuilder::Finish(TLevel& level)
{
    const size_t count = FNodes.size();
    level.States.assign(count, TState{});
    level.Trans.clear();
    level.Trans.reserve(count);
    for (size_t s = 0; s < count; ++s) {
        TState& state = level.States[s];
        state.FirstTrans = int32_t(level.Trans.size());
        for (int32_t child = FNodes[s].FirstChild; child >= 0; child = FNodes[size_t(child)].Next)
            level.Trans.emplace_back(FNodes[size_t(child)].Letter, child);
        state.TransCount = int32_t(level.Trans.size()) - state.FirstTrans;
        if (s != 0 && FNodes[s].Match >= 0) {
            state.Match = FNodes[s].Match;
            state.MatchLength = FNodes[s].MatchLength;
        }
    }
    // States with many transitions look them up in a row of their own.
    level.DenseTrans.clear();
    for (TState& state : level.States) {
        if (state.TransCount < DenseFrom)
            continue;
        state.Dense = int32_t(level.DenseTrans.size() / 256);
        level.DenseTrans.resize(level.DenseTrans.size() + 256, 0);
        int32_t* row = level.DenseTrans.data() + size_t(state.Dense) * 256;
        for (int32_t t = state.FirstTrans; t < state.FirstTrans + state.TransCount; ++t)
            row[level.Trans[size_t(t)].first] = level.Trans[size_t(t)].second;
    }
    level.Matches = std::move(FMatches);
    for (size_t c = 0; c < 256; ++c)
        level.RootTrans[c] = std::max(FRoot[c], 0);
    // Breadth first: a state's fallback is known before its children's.
    std::vector<int32_t> queue;
    queue.reserve(count);
    for (int32_t child = FNodes[0].FirstChild; child >= 0; child = FNodes[size_t(child)].Next) {
        level.States[size_t(child)].Fallback = 0;
        queue.push_back(child);
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t s = queue[head];
        for (int32_t child = FNodes[size_t(s)].FirstChild; child >= 0; child = FNodes[size_t(child)].Next) {
            const uint8_t c = FNodes[size_t(child)].Letter;
            int32_t target = 0;
            for (int32_t f = level.States[size_t(s)].Fallback; f >= 0; f = level.States[size_t(f)].Fallback) {
                if (const int32_t found = FindChild(f, c); found >= 0) {
                    target = found;
                    break;
                }
            }
            level.States[size_t(child)].Fallback = target;
            queue.push_back(child);
        }
    }
    FNodes.clear();
    FNodes.shrink_to_fit();
}

THyphDictionary::THyphDictionary(std::string_view fileText)
{
    Load(fileText);
}

void THyphDictionary::Load(std::string_view text)
{
    std::deque<std::string_view> lines;
    // The charset line as the engine's short buffer reads it; what does
    // not fit is read as the next line.
    {
        const size_t end = std::min({text.find('\n') == std::string_view::npos ? text.size() : text.find('\n') + 1,
                                     CharsetBuffer - 1, text.size()});
        const std::string_view first = text.substr(0, end);
        FCharset = std::string(first.substr(0, first.find_first_of("\r\n")));
        text.remove_prefix(end);
    }
    FUtf8 = FCharset == "UTF-8";
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end);
        if (line.size() - (line.back() == '\n' ? 1 : 0) < LineBuffer - 1)
            lines.push_back(line);
    }

    TLevelBuilder first;
    bool nextLevel = false;
    while (!lines.empty()) {
        const std::string_view line = lines.front();
        lines.pop_front();
        if (StartsWith(line, "NEXTLEVEL")) {
            nextLevel = true;
            break;
        }
        if (line.front() != '%')
            first.AddLine(line, FLevels[0]);
    }
    first.Finish(FLevels[0]);

    TLevelBuilder second;
    if (nextLevel) {
        for (const std::string_view line : lines) {
            if (StartsWith(line, "NEXTLEVEL"))
                break;
            if (line.front() != '%')
                second.AddLine(line, FLevels[1]);
        }
    } else {
        AddDefaultCompoundLevel(second);
    }
    second.Finish(FLevels[1]);

    if (nextLevel) {
        FLevels[0].Next = &FLevels[1];
        FTop = &FLevels[0];
        return;
    }
    // Without compound patterns the file's patterns are the syllable level
    // below the default compound level, which takes the file's minimums.
    TLevel& top = FLevels[1];
    const TLevel& file = FLevels[0];
    top.Next = &file;
    top.MinBefore = file.MinBefore;
    top.MinAfter = file.MinAfter;
    top.CompoundMinBefore = file.CompoundMinBefore != 0 ? file.CompoundMinBefore
                                                        : (file.MinBefore != 0 ? file.MinBefore : 3);
    top.CompoundMinAfter = file.CompoundMinAfter != 0 ? file.CompoundMinAfter : (file.MinAfter != 0 ? file.MinAfter : 3);
    FTop = &top;
}

// Hyphens and apostrophes (in UTF-8 also the en dash and the right single
// quotation mark) end the parts of a compound.
void THyphDictionary::AddDefaultCompoundLevel(TLevelBuilder& level)
{
    TLevel& target = FLevels[1];
    if (FUtf8) {
        level.AddLine("NOHYPHEN ',\xe2\x80\x93,\xe2\x80\x99,-\n", target);
        level.AddLine("1-1\n", target);
        level.AddLine("1'1\n", target);
        level.AddLine("1\xe2\x80\x93" "1\n", target);
        level.AddLine("1\xe2\x80\x99" "1\n", target);
    } else {
        level.AddLine("NOHYPHEN ',-\n", target);
        level.AddLine("1-1\n", target);
        level.AddLine("1'1\n", target);
    }
}

void THyphDictionary::MatchPatterns(const TLevel& level, const uint8_t* prepared, int32_t length, uint8_t* values)
{
    int32_t state = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t c = prepared[i];
        for (;;) {
            if (state == 0) {
                state = level.RootTrans[c];
                break;
            }
            const TState& s = level.States[size_t(state)];
            if (s.Dense >= 0) {
                if (const int32_t next = level.DenseTrans[size_t(s.Dense) * 256 + c]; next != 0) {
                    state = next;
                    break;
                }
                state = s.Fallback;
                continue;
            }
            const auto* t = level.Trans.data() + s.FirstTrans;
            const auto* end = t + s.TransCount;
            while (t != end && t->first != c)
                ++t;
            if (t != end) {
                state = t->second;
                break;
            }
            state = s.Fallback;
        }
        if (state == 0)
            continue;
        const TState& s = level.States[size_t(state)];
        if (s.Match < 0)
            continue;
        const uint8_t* match = level.Matches.data() + s.Match;
        const int32_t offset = i + 1 - int32_t(s.MatchLength);
        for (int32_t k = std::max(0, -offset); k < s.MatchLength; ++k)
            values[offset + k] = std::max(values[offset + k], match[k]);
    }
}

// hyphens[q]: the value between byte q and byte q + 1 of the word (UTF-8:
// the break after a character sits on its last byte).
void THyphDictionary::Hyph(const TLevel& level, const uint8_t* word, int32_t n, uint8_t* hyphens,
                           int32_t compoundMinBefore, int32_t compoundMinAfter, bool wordStart, bool wordEnd) const
{
    if (n <= 0)
        return;
    TBuffer preparedBuffer(n + 3);
    TBuffer valuesBuffer(n + 3);
    uint8_t* prepared = preparedBuffer.Data();
    uint8_t* values = valuesBuffer.Data();
    prepared[0] = '.';
    for (int32_t i = 0; i < n; ++i)
        prepared[i + 1] = IsDigitByte(word[i]) ? '.' : word[i];
    prepared[n + 1] = '.';
    std::fill(values, values + n + 3, uint8_t(0));
    MatchPatterns(level, prepared, n + 2, values);
    for (int32_t q = 0; q + 1 < n; ++q)
        hyphens[q] = values[q + 1];
    hyphens[n - 1] = 0;
    if (level.Next == nullptr)
        return;

    // Each part between compound breaks is hyphenated anew on this level;
    // its last inner flag stays the compound level's.
    int32_t begin = 0;
    for (int32_t i = 0; i < n; ++i) {
        if ((hyphens[i] & 1) == 0 && !(begin > 0 && i + 1 == n))
            continue;
        if (i - begin > 0) {
            const int32_t length = i - begin + 1;
            TBuffer partBuffer(length + 3);
            uint8_t* part = partBuffer.Data();
            Hyph(level, prepared + begin + 1, length, part, compoundMinBefore, compoundMinAfter,
                 begin > 0 ? false : wordStart, (hyphens[i] & 1) != 0 ? false : wordEnd);
            std::copy(part, part + std::max(0, i - begin - 1), hyphens + begin);
            // The engine puts the word's own byte back after the part, so
            // that a digit there is a digit for the next part's minimum.
            if (i + 1 < n)
                prepared[i + 2] = word[i + 1];
        }
        begin = i + 1;
    }
    if (begin != 0)
        return;
    Hyph(*level.Next, word, n, hyphens, compoundMinBefore, compoundMinAfter, wordStart, wordEnd);
    if (!wordStart)
        ClearStart(word, n, hyphens, compoundMinBefore);
    if (!wordEnd)
        ClearEnd(word, n, hyphens, compoundMinAfter);
}

// Clears the breaks among the first count characters; leading digits and
// ligatures count as the engine counts them.
void THyphDictionary::ClearStart(const uint8_t* word, int32_t n, uint8_t* hyphens, int32_t count) const
{
    int32_t i = 1;
    if (FUtf8 && IsLigatureAt(word, n, 0))
        i += LigatureExtra(word[2]);
    for (int32_t j = 0; j < n && IsDigitByte(word[j]); ++j)
        --i;
    for (int32_t j = 0; i < count && j < n; ++i) {
        do {
            hyphens[j] = 0;
            ++j;
            if (FUtf8 && IsLigatureAt(word, n, j))
                i += LigatureExtra(word[j + 2]);
        } while (FUtf8 && j < n && (word[j] & 0xC0) == 0x80);
    }
}

void THyphDictionary::ClearEnd(const uint8_t* word, int32_t n, uint8_t* hyphens, int32_t count) const
{
    int32_t i = 0;
    for (int32_t j = n - 1; j > 0 && IsDigitByte(word[j]); --j)
        --i;
    for (int32_t j = n - 1; j > 0 && i < count; --j) {
        hyphens[j] = 0;
        if (!FUtf8 || (word[j] & 0xC0) == 0xC0 || (word[j] & 0x80) == 0)
            ++i;
    }
}

void THyphDictionary::ClearNoHyphen(const TLevel& level, std::string_view word, uint8_t* hyphens) const
{
    for (const std::string& no : level.NoHyphen) {
        for (size_t at = word.find(no); at != std::string_view::npos; at = word.find(no, at + 1)) {
            hyphens[at + no.size() - 1] = 0;
            if (at >= 1)
                hyphens[at - 1] = 0;
        }
    }
}

void THyphDictionary::Hyphenate(std::string_view word, int32_t minBefore, int32_t minAfter,
                                std::vector<uint8_t>& flags) const
{
    const int32_t n = int32_t(word.size());
    flags.assign(size_t(n), 0);
    if (n == 0)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    uint8_t* hyphens = flags.data();
    Hyph(*FTop, bytes, n, hyphens, FTop->CompoundMinBefore, FTop->CompoundMinAfter, true, true);
    ClearStart(bytes, n, hyphens, minBefore > 0 ? minBefore : 2);
    ClearEnd(bytes, n, hyphens, minAfter > 0 ? minAfter : 2);
    ClearNoHyphen(*FTop, word, hyphens);
    if (!FUtf8)
        return;
    // One flag per character: the flag of its last byte.
    int32_t c = -1;
    for (int32_t i = 0; i < n; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            ++c;
        hyphens[std::max(c, 0)] = hyphens[i];
    }
    flags.resize(size_t(c + 1));
}
