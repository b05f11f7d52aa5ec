// Writes the character map's block table and its script data from the
// Unicode character database, keeping only the code points assigned by
// Unicode 12.1 and the blocks that hold at least one of them. The table
// joins the four Latin blocks up to Latin Extended-B into one row "Latin"
// from U+0020, and Cyrillic with Cyrillic Supplement into "Cyrillic"; the
// surrogate blocks are dropped. The script data are records of
//   u16 name length, name bytes, u16 run count, runs of (i32 first, u16 count)
// little-endian, one record per script in the file's order, names with
// blanks for underscores, code points below U+0020 left out. Run by the
// build:
//   GenerateUnicodeBlocks Blocks.txt Scripts.txt DerivedAge.txt output.inc
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t LastCodePoint = 0x10FFFF;
constexpr int MaxMajor = 12, MaxMinor = 1;

struct TRange {
    uint32_t first, last;
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A data line "XXXX..YYYY ; value # comment" as its range and value; false
// for comments and blank lines.
bool ReadDataLine(const std::string& line, TRange& range, std::string& value)
{
    const std::string data = Trim(line.substr(0, line.find('#')));
    const size_t semi = data.find(';');
    if (data.empty() || semi == std::string::npos)
        return false;
    const std::string codes = Trim(data.substr(0, semi));
    value = Trim(data.substr(semi + 1));
    const size_t dots = codes.find("..");
    range.first = uint32_t(std::stoul(codes.substr(0, dots), nullptr, 16));
    range.last = dots == std::string::npos ? range.first : uint32_t(std::stoul(codes.substr(dots + 2), nullptr, 16));
    return range.first <= range.last && range.last <= LastCodePoint;
}

bool UpToMaxAge(const std::string& age)
{
    const size_t dot = age.find('.');
    const int major = std::stoi(age.substr(0, dot));
    const int minor = dot == std::string::npos ? 0 : std::stoi(age.substr(dot + 1));
    return major < MaxMajor || (major == MaxMajor && minor <= MaxMinor);
}

std::vector<bool> ReadAssigned(std::istream& in)
{
    std::vector<bool> assigned(LastCodePoint + 1, false);
    std::string line, value;
    TRange r{};
    while (std::getline(in, line))
        if (ReadDataLine(line, r, value) && UpToMaxAge(value))
            for (uint32_t c = r.first; c <= r.last; ++c)
                assigned[c] = true;
    return assigned;
}

struct TBlock {
    uint32_t first, last;
    std::string name;
};

bool HoldsAssigned(const TBlock& b, const std::vector<bool>& assigned)
{
    for (uint32_t c = b.first; c <= b.last; ++c)
        if (assigned[c])
            return true;
    return false;
}

std::vector<TBlock> ReadBlocks(std::istream& in, const std::vector<bool>& assigned)
{
    static const std::set<std::string> latin = {"Basic Latin", "Latin-1 Supplement", "Latin Extended-A",
                                                "Latin Extended-B"};
    static const std::set<std::string> cyrillic = {"Cyrillic", "Cyrillic Supplement"};
    std::vector<TBlock> blocks;
    std::string line, name;
    TRange r{};
    while (std::getline(in, line)) {
        if (!ReadDataLine(line, r, name))
            continue;
        const TBlock block{r.first, r.last, name};
        if (name.find("Surrogates") != std::string::npos || !HoldsAssigned(block, assigned))
            continue;
        const bool joinLatin = latin.count(name) > 0;
        const bool joinCyrillic = cyrillic.count(name) > 0;
        if ((joinLatin || joinCyrillic) && !blocks.empty() && blocks.back().name == (joinLatin ? "Latin" : "Cyrillic"))
            blocks.back().last = r.last;
        else if (joinLatin)
            blocks.push_back({0x20, r.last, "Latin"});
        else if (joinCyrillic)
            blocks.push_back({r.first, r.last, "Cyrillic"});
        else
            blocks.push_back(block);
    }
    return blocks;
}

struct TScript {
    std::string name;
    std::vector<bool> members;
};

std::vector<TScript> ReadScripts(std::istream& in, const std::vector<bool>& assigned)
{
    std::vector<TScript> scripts;
    std::map<std::string, size_t> index;
    std::string line, value;
    TRange r{};
    while (std::getline(in, line)) {
        if (!ReadDataLine(line, r, value))
            continue;
        for (char& ch : value)
            if (ch == '_')
                ch = ' ';
        for (uint32_t c = std::max<uint32_t>(r.first, 0x20); c <= r.last; ++c) {
            if (!assigned[c])
                continue;
            auto it = index.find(value);
            if (it == index.end()) {
                it = index.emplace(value, scripts.size()).first;
                scripts.push_back({value, std::vector<bool>(LastCodePoint + 1, false)});
            }
            scripts[it->second].members[c] = true;
        }
    }
    return scripts;
}

std::vector<TRange> Runs(const std::vector<bool>& members)
{
    std::vector<TRange> runs;
    for (uint32_t c = 0; c <= LastCodePoint; ++c) {
        if (!members[c])
            continue;
        if (!runs.empty() && runs.back().last + 1 == c && runs.back().last - runs.back().first + 1 < 0xFFFF)
            runs.back().last = c;
        else
            runs.push_back({c, c});
    }
    return runs;
}

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void PutI32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

// Records of at most 65535 runs; a longer list goes on in records with an
// empty name.
std::vector<uint8_t> EncodeScripts(const std::vector<TScript>& scripts, size_t& runCount)
{
    std::vector<uint8_t> out;
    runCount = 0;
    for (const TScript& s : scripts) {
        const std::vector<TRange> runs = Runs(s.members);
        runCount += runs.size();
        size_t done = 0;
        do {
            const std::string name = done == 0 ? s.name : std::string();
            const size_t count = std::min<size_t>(runs.size() - done, 0xFFFF);
            PutU16(out, uint32_t(name.size()));
            out.insert(out.end(), name.begin(), name.end());
            PutU16(out, uint32_t(count));
            for (size_t i = done; i < done + count; ++i) {
                PutI32(out, runs[i].first);
                PutU16(out, runs[i].last - runs[i].first + 1);
            }
            done += count;
        } while (done < runs.size());
    }
    return out;
}

void WriteInclude(std::ostream& out, const std::vector<TBlock>& blocks, const std::vector<uint8_t>& scripts,
                  size_t scriptCount, size_t runCount)
{
    out << "// Generated by GenerateUnicodeBlocks; do not edit.\n";
    out << "// " << blocks.size() << " blocks, " << scriptCount << " scripts, " << runCount << " runs.\n";
    out << "static const TUnicodeBlockRow GeneratedBlockRows[] = {\n";
    for (const TBlock& b : blocks) {
        char codes[40];
        std::snprintf(codes, sizeof codes, "0x%04X, 0x%04X", b.first, b.last);
        out << "    {" << codes << ", \"" << b.name << "\"},\n";
    }
    out << "};\n";
    out << "static const unsigned char GeneratedScriptData[] = {";
    for (size_t i = 0; i < scripts.size(); ++i)
        out << (i % 20 == 0 ? "\n    " : " ") << unsigned(scripts[i]) << ",";
    out << "\n};\n";
    out << "static constexpr int GeneratedScriptRuns = " << runCount << ";\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: GenerateUnicodeBlocks Blocks.txt Scripts.txt DerivedAge.txt output.inc\n";
        return 2;
    }
    std::ifstream blocksIn(argv[1]), scriptsIn(argv[2]), ageIn(argv[3]);
    if (!blocksIn || !scriptsIn || !ageIn) {
        std::cerr << "GenerateUnicodeBlocks: cannot read the Unicode data files\n";
        return 1;
    }
    const std::vector<bool> assigned = ReadAssigned(ageIn);
    const std::vector<TBlock> blocks = ReadBlocks(blocksIn, assigned);
    const std::vector<TScript> scripts = ReadScripts(scriptsIn, assigned);
    size_t runCount = 0;
    const std::vector<uint8_t> data = EncodeScripts(scripts, runCount);
    std::ofstream out(argv[4]);
    WriteInclude(out, blocks, data, scripts.size(), runCount);
    if (!out) {
        std::cerr << "GenerateUnicodeBlocks: cannot write " << argv[4] << "\n";
        return 1;
    }
    return 0;
}
