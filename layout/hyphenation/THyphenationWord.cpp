// The service's word: finding it around the asked positions, its text and
// the position of each code unit, the cluster rule, the mechanism's marks
// and the minimum letter counts; and the cache that keeps it.
#include "layout/hyphenation/THyphenation.h"

#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/hyphenation/WordLanguage.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

bool IsWhiteSpace(char32_t c)
{
    const UCharDirection direction = u_charDirection(UChar32(c));
    return u_charType(UChar32(c)) == U_SPACE_SEPARATOR || direction == U_WHITE_SPACE_NEUTRAL ||
           direction == U_SEGMENT_SEPARATOR;
}

bool IsPunctuation(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK) != 0;
}

// Letters, digits and combining marks make up a word.
bool IsWordCharacter(char32_t c)
{
    constexpr uint32_t Word = U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK |
                              U_GC_ND_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK;
    return (U_GET_GC_MASK(UChar32(c)) & Word) != 0;
}

// Marks and modifier letters attach to what comes before them.
bool IsAttaching(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK | U_GC_LM_MASK)) != 0;
}

// Markup that ends a word: footnote marks, margin text, objects, header
// references, commands, cross references, sigla and entries.
bool OpensWordBreakingArea(uint8_t letter)
{
    switch (letter) {
    case ' ': case 'I': case 'O': case 'L': case 'N': case 'Q': case 'R': case 'V': case 'W':
        return true;
    default:
        return false;
    }
}

// Whether the next visible character at a belongs to a word, with nothing
// between that ends one.
bool IsWordPosition(TDCFile& F, int32_t a)
{
    const int32_t c = F.Pos2RightChar(a);
    if (c >= F.PosLast() - 4)
        return false;
    const char32_t ch = F.GetWideChar(c);
    if (ch == '\r' || IsWhiteSpace(ch) || IsPunctuation(ch))
        return false;
    if (ch == '^') {
        const uint8_t escaped = F.GetChar(c + 1);
        if (escaped == '_' || escaped == '.' || escaped == ',')
            return false;
    }
    if (c - a > 2)
        for (int32_t p = a; p < c; ++p)
            if (F.GetChar(p) == '{' && OpensWordBreakingArea(F.GetChar(p + 1)))
                return false;
    return true;
}

uint8_t RenderingOf(TDCFile& F)
{
    const auto* format = dynamic_cast<const TDateiFormat*>(F.GetDateiFormat());
    return format != nullptr ? format->LocalRendering() : 0;
}

}  // namespace

void THyphenation::GetHyphenation(TDCFile& F, int32_t Min, int32_t Max, THyphArray& H)
{
    ++FQueries;
    H.clear();
    DropWordIfStale();
    if (!(SFile == &F && SMin <= Min && Max <= SMax))
        FindWord(F, Min, Max);
    Collect(Min, Max, H);
}

int32_t THyphenation::GetHyphenationPos(TDCFile& F, int32_t Min, int32_t Max)
{
    THyphArray h;
    GetHyphenation(F, Min, Max, h);
    return h.empty() ? -1 : h.back();
}

bool THyphenation::IsHyphenationPos(TDCFile& F, int32_t A)
{
    THyphArray h;
    GetHyphenation(F, A, A, h);
    return std::find(h.begin(), h.end(), A) != h.end();
}

bool THyphenation::IsAutoHyphenationPos(TDCFile& F, int32_t A)
{
    return IsHyphenationPos(F, A) && Auto && !Manuell;
}

// A cached word whose part changed points into other text; one whose part
// went points nowhere. Either is dropped before anything reads it.
void THyphenation::DropWordIfStale()
{
    if (SFile != nullptr && (FPartChanged || FWatched == nullptr))
        DropWord();
}

void THyphenation::DropWord()
{
    Unwatch();
    SFile = nullptr;
    SMin = 0;
    SMax = -1;
    FWord.clear();
    CP.clear();
    HPos.clear();
    Auto = false;
    Manuell = false;
}

void THyphenation::Watch(TDCFile& F)
{
    Unwatch();
    FWatched = &F;
    F.SetChangeWatch(FPartChanged);
    F.SetGoneWatch(FWatched);
}

void THyphenation::Unwatch()
{
    if (FWatched != nullptr) {
        FWatched->RemoveChangeWatch(FPartChanged);
        FWatched->RemoveGoneWatch(FWatched);
        FWatched = nullptr;
    }
    FPartChanged = false;
}

void THyphenation::FindWord(TDCFile& F, int32_t Min, int32_t Max)
{
    DropWord();
    Auto = false;
    SMin = WordStart(F, Min);
    SMax = WordEnd(F, Max);
    SFile = &F;
    Watch(F);
    ReadWord(F);
    ApplyClusterRule(RenderingOf(F));
    HPos.assign(FWord.size(), 0);
    if (FWord.size() < 2)
        return;
    MarkBreaks(F, Min);
    ApplyMinimumCounts(F);
}

// Steps left over word characters of the same areas.
int32_t THyphenation::WordStart(TDCFile& F, int32_t Min)
{
    int32_t a = F.CorrectCharBegin(Min);
    const TTextFlags noted = F.Pos2Flag(a);
    const int32_t leftmost = F.Pos2LeftPos(a);
    TTextFlags flags = leftmost == a ? noted : F.Pos2Flag(leftmost);
    a = leftmost;
    const int32_t first = F.Pos2RightChar(1);
    while (a > first && IsWordPosition(F, a) && flags.Equals(noted)) {
        const int32_t left = F.Left(a, &flags);
        if (left >= a)
            break;
        a = left;
    }
    // Stopped on a character of other areas: the word starts after it.
    if (!flags.Equals(noted))
        a = F.Pos2RightChar(F.Right(a));
    return a;
}

int32_t THyphenation::WordEnd(TDCFile& F, int32_t Max)
{
    int32_t b = F.CorrectCharBegin(std::min(Max, F.PosLast() - 5));
    const TTextFlags noted = F.Pos2Flag(b);
    TTextFlags flags = noted;
    while (b < F.PosLast() && IsWordPosition(F, b)) {
        const int32_t right = F.Right(b, &flags);
        if (right <= b || !flags.Equals(noted))
            break;  // a character of other areas stays outside
        b = right;
    }
    return b;
}

// The word characters of SMin..SMax with the position of each unit; a
// break before a letter that follows an opening bracket or "<" is placed
// before that bracket.
void THyphenation::ReadWord(TDCFile& F)
{
    int32_t pending = -1;
    for (int32_t e = SMin; e <= SMax && e < F.PosLast() - 4;) {
        // Areas that end a word are passed whole, other markup is entered.
        const bool wordEnd = F.GetChar(e) == '{' && OpensWordBreakingArea(F.GetChar(e + 1));
        const int32_t c = wordEnd ? e : F.Pos2RightChar(e);
        if (c != e) {
            e = c;
            continue;
        }
        if (F.GetChar(e) != '{')  // fields and other areas shown whole are part of the word
            pending = ReadCharacter(F, e, pending);
        const int32_t next = F.Right(e);
        if (next <= e)
            break;
        e = next;
    }
}

// The character at e: a word character is appended with its position (or
// the pending bracket's); the answer is the new pending position.
int32_t THyphenation::ReadCharacter(TDCFile& F, int32_t e, int32_t pending)
{
    if (F.GetChar(e) == '^') {
        Manuell = Manuell || F.GetChar(e + 1) == '-';
        return pending;
    }
    const char32_t c = F.GetWideChar(e);
    if (c == '<' || u_charType(UChar32(c)) == U_START_PUNCTUATION)
        return e;
    if (!IsWordCharacter(c))
        return pending;
    if (QChar::requiresSurrogates(c)) {
        FWord.push_back(QChar::highSurrogate(c));
        FWord.push_back(QChar::lowSurrogate(c));
        CP.push_back(pending >= 0 ? pending : e);
        CP.push_back(-1);
    } else {
        FWord.push_back(char16_t(c));
        CP.push_back(pending >= 0 ? pending : e);
    }
    return -1;
}

// Classic drawing: no break before a mark or modifier letter. Shaped
// drawing: breaks only at grapheme cluster boundaries.
void THyphenation::ApplyClusterRule(uint8_t rendering)
{
    if (rendering == 0) {
        for (size_t i = 0; i < FWord.size(); ++i) {
            char32_t c = FWord[i];
            if (QChar::isHighSurrogate(FWord[i]) && i + 1 < FWord.size())
                c = QChar::surrogateToUcs4(FWord[i], FWord[i + 1]);
            if (IsAttaching(c))
                CP[i] = -1;
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return;
    const icu::UnicodeString text(false, reinterpret_cast<const UChar*>(FWord.data()), int32_t(FWord.size()));
    clusters->setText(text);
    for (size_t i = 0; i < FWord.size(); ++i)
        if (!clusters->isBoundary(int32_t(i)))
            CP[i] = -1;
}

void THyphenation::MarkBreaks(TDCFile& F, int32_t Min)
{
    for (size_t i = 0; i < FWord.size(); ++i)
        HPos[i] = CP[i] >= 0 ? 1 : 0;
    const int32_t lang = FWordLanguage.At(F, Min);
    if (lang != FLang || ActDefinition == nullptr) {
        ActDefinition = &GetHyphenationDefinition(lang);
        FLang = lang;
    }
    THyphenationDefinition& definition = *ActDefinition;
    const auto [minBefore, minAfter] = MinimumCounts(F);
    definition.Hyphenate(FWord.data(), uint32_t(FWord.size()), HPos.data(), minBefore, minAfter);
    // Read after the call: a binding that failed on this word already
    // leaves the language without automatic hyphenation.
    Auto = definition.Auto();
}

// The active definition's counts, else the document's.
std::pair<int32_t, int32_t> THyphenation::MinimumCounts(TDCFile& F) const
{
    const auto* format = dynamic_cast<const TDateiFormat*>(F.GetDateiFormat());
    int32_t minBefore = ActDefinition->MinBefore();
    int32_t minAfter = ActDefinition->MinAfter();
    if (minBefore <= 0)
        minBefore = format != nullptr ? format->Silbentrennung.MinLettersBefore : 0;
    if (minAfter <= 0)
        minAfter = format != nullptr ? format->Silbentrennung.MinLettersAfter : 0;
    return {minBefore, minAfter};
}

// A break before unit i needs i >= MinBefore and n - i >= MinAfter.
void THyphenation::ApplyMinimumCounts(TDCFile& F)
{
    const int32_t n = int32_t(FWord.size());
    const auto [minBefore, minAfter] = MinimumCounts(F);
    for (int32_t i = 0; i < std::clamp(minBefore, 0, n); ++i)
        HPos[size_t(i)] = 0;
    for (int32_t i = std::max(0, n - minAfter + 1); i < n; ++i)
        HPos[size_t(i)] = 0;
}

void THyphenation::Collect(int32_t Min, int32_t Max, THyphArray& H) const
{
    for (size_t i = 0; i < HPos.size(); ++i) {
        if (HPos[i] == 0 || CP[i] < Min)
            continue;
        if (CP[i] > Max)
            break;
        H.push_back(CP[i]);
    }
}
