// Witness blocks: runs of sigla tags and witness numbers (with attribute
// suffixes and comments) in the entries of an apparatus part, read into
// witness lists; and the opening and closing marks of the parts that record
// the available sources.
#include "document/text/entries/TAppFile.h"

#include "core/tables/DefinitionTables.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/references/TPartRefresh.h"

#include <limits>

namespace {

constexpr int32_t MsDigits = 10;                  // digits that make a witness number
constexpr int64_t MsModulus = 2147483647;         // numbers are taken modulo 2^31 - 1
constexpr uint8_t CR = 0x0D;
// Groups after sigla nest through their own sigla; deeper ones are not
// read, so that crafted text cannot exhaust the stack.
constexpr int32_t MaxGroupDepth = 16;
int32_t GroupDepth = 0;  // main thread only
// Plain numbers only continue a block that a siglum tag began (main
// thread only; see TAppFile::TSiglaNameWitnesses).
bool NumbersContinueOnly = false;

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// Bytes of the UTF-8 character that starts with lead (1 for a stray byte).
int32_t CharLength(uint8_t lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The current witness list of a block: an item that names a witness again
// (same number and attribute) adds only the comment it may bring.
void AddItem(std::vector<TBlockMs>& Mss, const TBlockMs& item)
{
    for (TBlockMs& m : Mss)
        if (m.Ms == item.Ms && m.Attr == item.Attr) {
            if (m.K1 < 0 && item.K1 >= 0) {
                m.K1 = item.K1;
                m.K2 = item.K2;
            }
            return;
        }
    Mss.push_back(item);
}

// Reads the part's bytes for the block grammar.
class TBlockScanner {
public:
    explicit TBlockScanner(TAppFile& part) : F(part) {}

    uint8_t At(int32_t p) { return p >= 0 && p < F.PosLast() ? F.GetChar(p) : 0; }

    bool IsFontOpening(int32_t p) { return At(p) == '{' && At(p + 1) == 'F'; }
    bool IsFontClosing(int32_t p) { return At(p) == '\\' && At(p + 1) == 'F' && At(p + 2) == '}'; }

    // Past any font span openings and closings at p; p itself when there
    // is none, or when an opening is never ended.
    int32_t SkipFontMarkup(int32_t p)
    {
        for (;;) {
            if (IsFontClosing(p)) {
                p += 3;
            } else if (IsFontOpening(p)) {
                const int32_t end = AreaScan::OpeningEnd(F, p);
                if (end < 0)
                    return p;
                p = end + 1;
            } else {
                return p;
            }
        }
    }

    int32_t SkipSpaces(int32_t p)
    {
        for (;;) {
            const int32_t q = SkipFontMarkup(p);
            if (At(q) != ' ')
                return p;
            p = q + 1;
        }
    }

    // Bytes of the separator at p; 0 when there is none.
    int32_t SeparatorLength(int32_t p)
    {
        const uint8_t c = At(p);
        if (c == ' ' || c == ',')
            return 1;
        if (c == '^') {
            const uint8_t e = At(p + 1);
            return e == '!' || e == '#' || e == '.' || e == '@' || e == '_' ? 2 : 0;
        }
        return F.IsUnicodeSiglumTrenner(p) ? 3 : 0;
    }

    // Past separators and font markup; p when neither is there.
    int32_t SkipSeparators(int32_t p)
    {
        for (;;) {
            const int32_t q = SkipFontMarkup(p);
            const int32_t n = SeparatorLength(q);
            if (n == 0)
                return p;
            p = q + n;
        }
    }

    // The ")" matching the "(" at p, nesting counted; -1 when a CR or
    // the text's end comes first.
    int32_t MatchingParenthesis(int32_t p, int32_t limit)
    {
        int32_t depth = 0;
        for (; p < limit; ++p) {
            const uint8_t c = At(p);
            if (c == CR || c == 0)
                return -1;
            if (c == '^') {
                ++p;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return p;
            }
        }
        return -1;
    }

    // The attribute whose suffix the visible text at p spells, with q the
    // suffix's last byte; 0 when none does.
    uint8_t AttributeSuffix(int32_t p, int32_t& q)
    {
        for (size_t bit = 1; bit < WitnessAttributes.size(); ++bit) {
            const std::string_view suffix = WitnessAttributes[bit].Abbreviation;
            int32_t r = p;
            size_t i = 0;
            for (; i < suffix.size(); ++i) {
                r = SkipFontMarkup(r);
                if (At(r) != uint8_t(suffix[i]))
                    break;
                if (i + 1 < suffix.size())
                    ++r;
            }
            if (!suffix.empty() && i == suffix.size()) {
                q = r;
                return uint8_t(1u << bit);
            }
        }
        return 0;
    }

    // The digits at p as a witness number; p moves past all of them.
    uint32_t ReadNumber(int32_t& p)
    {
        int64_t value = 0;
        for (int32_t n = 0; IsDigit(At(p)); ++p, ++n)
            if (n < MsDigits)
                value = value * 10 + (At(p) - '0');
        return uint32_t(value % MsModulus);
    }

    // The numbered item at p: its witness, and last its final byte.
    TBlockMs NumberItem(int32_t p, int32_t& last, int32_t limit)
    {
        TBlockMs item;
        item.Ms = ReadNumber(p);
        item.Attr = 1;
        last = p - 1;
        int32_t q = 0;
        if (const uint8_t attr = AttributeSuffix(SkipSpaces(p), q)) {
            item.Attr = attr;
            last = q;
        }
        const int32_t open = SkipFontMarkup(SkipSeparators(last + 1));
        if (At(open) == '(') {
            const int32_t close = MatchingParenthesis(open, limit);
            if (close >= 0) {
                item.K1 = open + 1;
                item.K2 = close - 1;
                last = close;
            }
        }
        return item;
    }

    TAppFile& F;
};

// The identifier of the siglum tag whose "{" is at A: its parameters up to
// the first "|".
QByteArray TagIdentifier(TAppFile& part, int32_t A, int32_t paramsEnd)
{
    const QByteArray params = paramsEnd > A + 2 ? part.GetAnsiString(A + 2, paramsEnd - 1) : QByteArray();
    const qsizetype bar = params.indexOf('|');
    return bar < 0 ? params : params.left(bar);
}

// Where an apparatus block search looks: from, to the first position not
// looked at, and the last position at which a block may still start.
struct TBlockSearch {
    int32_t From = 0;
    int32_t Limit = 0;
    int32_t StartBefore = std::numeric_limits<int32_t>::max();
};

}  // namespace

bool TAppFile::IsUnicodeSiglumTrenner(int32_t A)
{
    if (A < 0 || A + 2 >= PosLast() || GetChar(A) != 0xE2 || GetChar(A + 1) != 0x80)
        return false;
    const uint8_t c = GetChar(A + 2);
    return (c >= 0x82 && c <= 0x86) || (c >= 0x88 && c <= 0x8B);
}

namespace {

// The block grammar over a part: one scan finds the next block.
class TBlockReader {
public:
    explicit TBlockReader(TAppFile& part) : FScan(part), F(part) {}

    bool Find(const TBlockSearch& s, int32_t& B1, int32_t& B2, std::vector<TBlockMs>& Mss)
    {
        Mss.clear();
        B1 = B2 = -1;
        int32_t p = std::max(s.From, 1);
        if (!F.Pos2Flag(p).IsText())
            p = F.LeaveFlag(p, 0xFFFF);
        bool started = false;
        while (p < s.Limit) {
            if (!started && p >= s.StartBefore)
                return false;
            const uint8_t c = FScan.At(p);
            int32_t last = -1;
            if (c == '{' && FScan.At(p + 1) == 'F') {
                const int32_t end = AreaScan::OpeningEnd(F, p);
                if (end < 0)
                    break;
                p = end + 1;
                continue;
            }
            if (FScan.IsFontClosing(p)) {
                p += 3;
                continue;
            }
            if (const int32_t n = FScan.SeparatorLength(p)) {
                p += n;
                continue;
            }
            if (c == '{' && IsNumericSiglum(p)) {
                std::vector<TBlockMs> items;
                int32_t n = 0;
                F.Siglum2Mss(p, last, items, n);
                for (const TBlockMs& m : items)
                    AddItem(Mss, m);
            } else if (IsDigit(c) && (started || !NumbersContinueOnly)) {
                AddItem(Mss, FScan.NumberItem(p, last, s.Limit));
            } else if (started) {
                return true;
            } else {
                p = SkipOther(p);
                if (p < 0)
                    return false;
                continue;
            }
            if (!started)
                B1 = p;
            started = true;
            B2 = last;
            p = last + 1;
        }
        if (started)
            Mss.clear();
        B1 = B2 = -1;
        return false;
    }

private:
    bool IsNumericSiglum(int32_t p)
    {
        return FScan.At(p + 1) == 'V' && IsDigit(FScan.At(p + 2));
    }

    // Past a character that is no part of a block before the block
    // started: a whole area, an escape or one UTF-8 character; -1 when an
    // area never closes.
    int32_t SkipOther(int32_t p)
    {
        const uint8_t c = FScan.At(p);
        if (c == '{') {
            const int32_t closing = AreaScan::ClosingOf(F, p);
            return closing < 0 ? -1 : closing + 3;
        }
        if (c == '^')
            return p + 2;
        return p + CharLength(c);
    }

    TBlockScanner FScan;
    TAppFile& F;
};

}  // namespace

TAppFile::TSiglaNameWitnesses::TSiglaNameWitnesses(bool on) : FPrevious(NumbersContinueOnly)
{
    NumbersContinueOnly = on;
}

TAppFile::TSiglaNameWitnesses::~TSiglaNameWitnesses()
{
    NumbersContinueOnly = FPrevious;
}

bool TAppFile::NamesWitnessesBySigla(int32_t Tag)
{
    const int32_t closing = AreaScan::ClosingOf(*this, Tag);
    if (closing < 0)
        return false;
    const int32_t next = SearchUntil(closing + 3, PosLast(), "{W");
    const int32_t end = next >= 0 ? next : PosLast();
    for (int32_t p = SearchUntil(closing + 3, end, "{V"); p >= 0; p = SearchUntil(p + 2, end, "{V"))
        if (IsDigit(GetChar(p + 2)))
            return true;
    return false;
}

bool TAppFile::GetMssBlock(int32_t A, int32_t& B1, int32_t& B2, std::vector<TBlockMs>& Mss, int32_t& nMss,
                           int32_t SearchTo)
{
    TBlockSearch search;
    search.From = A;
    search.Limit = SearchTo < 0 ? PosLast() - 3 : std::min(SearchTo, PosLast() - 3);
    const bool found = TBlockReader(*this).Find(search, B1, B2, Mss);
    nMss = int32_t(Mss.size());
    return found;
}

// A siglum tag stands for its siglum's witnesses less its missing list; a
// parenthesised group after it either takes witnesses away (after a
// minus) or gives comments to the witnesses it names. In a minus group
// only the list before the first ";" is taken away: what follows are the
// comments that the sigla text writes after the exceptions.
void TAppFile::Siglum2Mss(int32_t A, int32_t& B, std::vector<TBlockMs>& HMss, int32_t& nMss)
{
    HMss.clear();
    nMss = 0;
    B = A;
    TBlockScanner scan(*this);
    const int32_t paramsEnd = AreaScan::OpeningEnd(*this, A);
    const int32_t closing = AreaScan::ClosingOf(*this, A);
    if (paramsEnd < 0 || closing < 0)
        return;
    B = closing + 2;
    const uint32_t id = TagIdentifier(*this, A, paramsEnd).toUInt();
    const std::vector<TSiglum>* sigla = PartRefresh::Events(*this).SiglaList();
    if (sigla != nullptr)
        for (const TSiglum& s : *sigla)
            if (s.ID == id && id != 0) {
                HMss = MsArrayToBlockMs(s.Mss);
                break;
            }
    uint32_t tagId = 0;
    std::vector<TMs> missing;
    int32_t nMissing = 0;
    GetSiglumData(A, tagId, missing, nMissing);
    SubtractBlockMss(HMss, missing);

    const int32_t open = scan.SkipFontMarkup(scan.SkipSeparators(closing + 3));
    if (scan.At(open) == '(' && GroupDepth < MaxGroupDepth) {
        const int32_t close = scan.MatchingParenthesis(open, PosLast() - 3);
        if (close >= 0) {
            ++GroupDepth;
            try {
                ApplySiglumGroup(open, close, HMss);
            } catch (...) {
                --GroupDepth;
                throw;
            }
            --GroupDepth;
            B = close;
        }
    }
    nMss = int32_t(HMss.size());
}

void TAppFile::ApplySiglumGroup(int32_t open, int32_t close, std::vector<TBlockMs>& HMss)
{
    TBlockScanner scan(*this);
    const int32_t first = scan.SkipSpaces(open + 1);
    const int32_t firstVisible = scan.SkipFontMarkup(first);
    bool minus = scan.At(firstVisible) == '-' ||
                 (scan.At(firstVisible) == '{' && scan.At(firstVisible + 1) == 'V' && scan.At(firstVisible + 2) == '-');
    const int32_t semicolon = minus ? SearchUntil(open + 1, close, ";") : -1;
    int32_t segment = open + 1;
    bool namesAny = false;
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> named;
    while (GetMssBlock(segment, b1, b2, named, n, close + 1) && b1 < close) {
        namesAny = true;
        if (minus && (semicolon < 0 || b1 < semicolon)) {
            SubtractBlockMss(HMss, named);
        } else {
            int32_t k1 = segment;
            while (k1 < b1 && (scan.At(k1) == ' ' || scan.At(k1) == ';'))
                ++k1;
            int32_t k2 = b1 - 1;
            while (k2 >= k1 && scan.At(k2) == ' ')
                --k2;
            for (TBlockMs& m : HMss)
                if (k1 <= k2 && BlockMsInBlockArray(named, m)) {
                    m.K1 = k1;
                    m.K2 = k2;
                }
        }
        segment = b2 + 1;
    }
    if (!namesAny && !minus)
        for (TBlockMs& m : HMss) {
            m.K1 = open + 1;
            m.K2 = close - 1;
        }
}

// ---- opening and closing marks ----

int32_t TAppFile::GetMssBlockAdd(int32_t K11, int32_t K12)
{
    if (K11 <= 1)
        return 0;
    int32_t p = K11 - 1;
    while (p > 1 && GetChar(p) == ' ')
        --p;
    if (GetChar(p) == '[')
        return 1;
    p = K12 + 1;
    while (p < PosLast() - 3 && GetChar(p) == ' ')
        ++p;
    return p < PosLast() - 3 && GetChar(p) == ']' ? -1 : 0;
}

int32_t TAppFile::PastLastSeparator(int32_t A, int32_t End, const QByteArray& Separator)
{
    if (End <= A || Separator.isEmpty())
        return A;
    const qsizetype cut = GetAnsiString(A, End - 1).lastIndexOf(Separator);
    return cut >= 0 ? A + int32_t(cut + Separator.size()) : A;
}

int32_t TAppFile::ReadingTextEnd(const TVariant& v)
{
    int32_t end = v.T2;
    if (!GetMssListe() || end <= v.T1 || GetChar(end - 1) != '[')
        return v.T2;
    --end;
    while (end > v.T1 && GetChar(end - 1) == ' ')
        --end;
    return end;
}

void TAppFile::UpdateMssList(int32_t A, int32_t B, std::vector<TBlockMs>& MssLst, int32_t& nMssListe, bool OnlyPlus)
{
    TBlockSearch search;
    search.Limit = PosLast() - 3;
    search.StartBefore = B;
    std::vector<TBlockMs> block;
    int32_t b1 = 0, b2 = 0;
    TBlockReader reader(*this);
    for (search.From = A; search.From < B && reader.Find(search, b1, b2, block); search.From = b2 + 1) {
        const int32_t add = GetMssBlockAdd(b1, b2);
        for (TBlockMs m : block) {
            m.K1 = m.K2 = -1;
            if (add > 0 && !BlockMsInBlockArray(MssLst, m))
                MssLst.push_back(m);
            else if (add < 0 && !OnlyPlus)
                SubtractBlockMss(MssLst, std::span<const TBlockMs>(&m, 1));
        }
    }
    nMssListe = int32_t(MssLst.size());
}

void TAppFile::GetUsedMss(std::vector<TBlockMs>& Mss, int32_t& nMss)
{
    Mss.clear();
    std::vector<TBlockMs> block;
    int32_t b1 = 0, b2 = 0, n = 0;
    for (int32_t p = 0; GetMssBlock(p, b1, b2, block, n); p = b2 + 1)
        UniteBlockMss(Mss, block);
    for (TBlockMs& m : Mss)
        m.K1 = m.K2 = -1;
    nMss = int32_t(Mss.size());
}
