#include "core/compare/TWordDiffData.h"

#include "core/text/CaseMapping.h"
#include "core/compare/Levenshtein.h"
#include "core/search/RegExNormalisation.h"
#include "core/text/StringRoutines.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString EmptyWord = QStringLiteral(" ");

// The rules of a list file, read and applied for plain words.
class TWordRules : public TWordNormalisation {
public:
    explicit TWordRules(const QString& rulesFile) : FRules(rulesFile, TNormalisationStyle::PlainWords) {}
    bool IsEmpty() const { return FRules.RegExList().isEmpty(); }
    QString Normalise(const QString& s, const QString& bef, const QString& aft) override
    {
        return FRules.Normalise(s, bef, aft);
    }

private:
    TRegExNormalisation FRules;
};

// Words ------------------------------------------------------------------------

bool IsCombiningMark(uint32_t cp)
{
    const TUnicodeCategory category = GeneralCategory(cp);
    return category == TUnicodeCategory::Mn || category == TUnicodeCategory::Mc
        || category == TUnicodeCategory::Me;
}

QString WithoutDiacritics(const QString& lower)
{
    TUCS4Array codes = StrToUcs4Array(lower);
    Ucs4ArrayDecompose(codes);
    if (codes.size() > 1)
        codes.erase(std::remove_if(codes.begin() + 1, codes.end(), IsCombiningMark), codes.end());
    return Ucs4ArrayToStr(codes);
}

// The distance is at least the difference of the lengths: most words of a
// neighbourhood are told apart without measuring it.
bool Closer(const QString& x, const QString& y, int32_t than)
{
    if (than <= 0 || std::abs(x.size() - y.size()) >= than)
        return false;
    return LevenshteinDistance(x, y) < than;
}

}  // namespace

// A file without rules normalises nothing, just as no file.
std::unique_ptr<TWordNormalisation> LoadWordNormalisation(const QString& rulesFile)
{
    if (rulesFile.isEmpty())
        return nullptr;
    auto rules = std::make_unique<TWordRules>(rulesFile);
    if (rules->IsEmpty())
        return nullptr;
    return rules;
}

// TTextData ----------------------------------------------------------------------

TTextData::TTextData(TWordSource& AF, TWordNormalisation* ANormalization, bool SelectedOnly)
    : FF(AF), FNormalization(ANormalization), FW(CacheSize)
{
    int32_t caret = 0;
    int32_t mark = -1;
    if (SelectedOnly && FF.Selection(caret, mark) && mark >= 0) {
        FB = FF.WordNumberAt(std::min(caret, mark));
        FCount = FF.WordNumberAt(std::max(caret, mark));
    } else {
        FB = 0;
        FCount = FF.WordNumberAt(FF.TextEnd());
    }
}

// A cache smaller than the window sent the comparison, which reads words
// all over the window, to the part again and again.
void TTextData::Add(int32_t i)
{
    FLen += i;
    if (int64_t(FB) + FLen >= FCount) {
        FLen = FCount - FB;
        FFin = true;
    }
    if (FW.size() < size_t(FLen) + CacheSize)
        FW.resize(size_t(FLen) + CacheSize);
}

void TTextData::Restart()
{
    FLen = 0;
    FFin = false;
}

void TTextData::Offset(int32_t i)
{
    FLen -= i;
    FB += i;
}

// The cache moves by at least half its size, so a window sliding forward
// reads each word from the part once.
TTextData::TWortRec& TTextData::Record(int32_t i)
{
    const int64_t end = int64_t(FWBas) + int64_t(FW.size());
    if (i < FWBas)
        MoveCache(std::max(std::min(FWBas - CacheStep, i), 0));
    else if (i >= end)
        MoveCache(int32_t(FWBas + std::max<int64_t>(CacheStep, i - end + 1)));
    return FW[size_t(i - FWBas)];
}

void TTextData::MoveCache(int32_t newBase)
{
    const int64_t shift = int64_t(newBase) - FWBas;
    const auto size = int64_t(FW.size());
    std::vector<TWortRec> moved(FW.size());
    for (int64_t k = 0; k < size; ++k) {
        const int64_t old = k + shift;
        if (old >= 0 && old < size)
            moved[size_t(k)] = std::move(FW[size_t(old)]);
    }
    FW = std::move(moved);
    FWBas = newBase;
}

QString TTextData::ReadWord(int32_t i)
{
    return StringReplaceMulti(FF.EntryText(i), {QStringLiteral("^-"), QStringLiteral("^!")}, {QString(), QString()});
}

QString TTextData::RawWordOrEmpty(int32_t i)
{
    return i < 0 ? QString() : ReadWord(i);
}

// The context of a word is taken from its neighbours as read, not as
// normalised: a normalised neighbour would need this word's own normalised
// form first, and the two would wait on each other for ever.
QString TTextData::GetWort(int32_t i)
{
    if (i < 0)
        return QString();
    TWortRec& rec = Record(i);
    if (!rec.W) {
        QString word = ReadWord(i);
        if (!word.isEmpty() && FNormalization != nullptr)
            word = FNormalization->Normalise(word, RawWordOrEmpty(i - 1) + u' ', u' ' + RawWordOrEmpty(i + 1));
        rec.W = word.isEmpty() ? EmptyWord : word;
    }
    return *rec.W;
}

QString TTextData::GetWortL(int32_t i)
{
    if (i < 0)
        return QString();
    const QString word = GetWort(i);
    TWortRec& rec = Record(i);
    if (!rec.WL)
        rec.WL = LowerCaseFull(word);
    return *rec.WL;
}

QString TTextData::GetWortNoDia(int32_t i)
{
    if (i < 0)
        return QString();
    const QString lower = GetWortL(i);
    TWortRec& rec = Record(i);
    if (!rec.WNoDia)
        rec.WNoDia = WithoutDiacritics(lower);
    return *rec.WNoDia;
}

QString TTextData::WortKind(int32_t i, int32_t k)
{
    switch (k) {
    case 1: return GetWortL(i);
    case 2: return GetWortNoDia(i);
    default: return GetWort(i);
    }
}

// TWordDiffData ------------------------------------------------------------------

TWordDiffData::TWordDiffData(TWordSource& AT1, TWordSource& AT2, const QString& FNNormalize, bool SelectedOnly)
    : TWordDiffData(AT1, AT2, LoadWordNormalisation(FNNormalize), SelectedOnly)
{
}

TWordDiffData::TWordDiffData(TWordSource& AT1, TWordSource& AT2,
                             std::unique_ptr<TWordNormalisation> normalization, bool SelectedOnly)
    : FNormalization(std::move(normalization)),
      FT1(AT1, FNormalization.get(), SelectedOnly),
      FT2(AT2, FNormalization.get(), SelectedOnly)
{
}

bool TWordDiffData::Equal(int32_t I1, int32_t I2)
{
    // Two empty words compare like the pair before them.
    int32_t a = 0;
    int32_t b = 0;
    for (;; --I1, --I2) {
        if (I1 < 0 || I2 < 0)
            return true;
        a = I1 + FT1.B();
        b = I2 + FT2.B();
        if (a >= FT1.Count() || b >= FT2.Count())
            return false;
        if (FT1.GetWort(a) != EmptyWord || FT2.GetWort(b) != EmptyWord)
            break;
    }
    if (FT1.GetWort(a) == FT2.GetWort(b))
        return true;
    if (FT1.GetWortL(a) == FT2.GetWortL(b))
        return !ExactFormNearby(a, b);
    if (Similarity(a, b) != TSimilarity::Similar)
        return false;
    const int32_t d = LevenshteinDistance(FT1.GetWortL(a), FT2.GetWortL(b));
    return !JoinedWordIsCloser(a, b, d) && !OtherWordIsCloser(a, b, d);
}

// A case-only match gives way to an exact one within three words.
bool TWordDiffData::ExactFormNearby(int32_t a, int32_t b)
{
    const int32_t end1 = FT1.B() + FT1.Len();
    const int32_t end2 = FT2.B() + FT2.Len();
    const QString wordA = FT1.GetWort(a);
    const QString wordB = FT2.GetWort(b);
    for (int32_t n = std::max(a - 3, 0); n <= std::min(a + 3, end1); ++n) {
        if (FT1.GetWort(n) == wordB)
            return true;
    }
    for (int32_t n = std::max(b - 3, 0); n <= std::min(b + 3, end2); ++n) {
        if (FT2.GetWort(n) == wordA)
            return true;
    }
    return false;
}

// The repetition measures the diacritic-free forms: measured on the
// lower-case forms again it could never find the words similar.
TWordDiffData::TSimilarity TWordDiffData::Similarity(int32_t a, int32_t b)
{
    const TSimilarity exact = SimilarityTest(a, b, 0);
    const bool hasDiacritics = FT1.GetWortL(a) != FT1.GetWortNoDia(a) || FT2.GetWortL(b) != FT2.GetWortNoDia(b);
    if (exact == TSimilarity::NotSimilar && hasDiacritics)
        return SimilarityTest(a, b, 2);
    return exact;
}

TWordDiffData::TSimilarity TWordDiffData::SimilarityTest(int32_t a, int32_t b, int32_t kind)
{
    const int32_t measured = kind == 2 ? 2 : 1;
    const int32_t r = SimilarDistance(FT1.WortKind(a, measured), FT2.WortKind(b, measured));
    if (r < 0)
        return TSimilarity::NotSimilar;
    const int32_t end1 = FT1.B() + FT1.Len();
    const int32_t end2 = FT2.B() + FT2.Len();
    const QString lowerA = FT1.GetWortL(a);
    const QString lowerB = FT2.GetWortL(b);
    for (int32_t n = std::max(a - 3, 0); n <= std::min(a + 3, end1); ++n) {
        if (Closer(FT1.GetWortL(n), lowerB, r))
            return TSimilarity::Refused;
    }
    for (int32_t n = std::max(b - 3, 0); n <= std::min(b + 3, end2); ++n) {
        if (Closer(FT2.GetWortL(n), lowerA, r))
            return TSimilarity::Refused;
    }
    const QString p1 = FT1.WortKind(a, kind);
    const QString p2 = FT2.WortKind(b, kind);
    if (a < end1 && Closer(p1 + FT1.WortKind(a + 1, kind), p2, r))
        return TSimilarity::Refused;
    if (b < end2 && Closer(p2 + FT2.WortKind(b + 1, kind), p1, r))
        return TSimilarity::Refused;
    return TSimilarity::Similar;
}

// A witness that writes two words of the main text as one (or the reverse)
// matches the joined form better than either part.
bool TWordDiffData::JoinedWordIsCloser(int32_t a, int32_t b, int32_t d)
{
    const QString wa = FT1.GetWortL(a);
    const QString wb = FT2.GetWortL(b);
    return (a > 0 && Closer(FT1.GetWortL(a - 1) + wa, wb, d))
        || (b > 0 && Closer(wa, FT2.GetWortL(b - 1) + wb, d))
        || (a < FT1.Count() - 1 && Closer(wa + FT1.GetWortL(a + 1), wb, d))
        || (b < FT2.Count() - 1 && Closer(wa, wb + FT2.GetWortL(b + 1), d));
}

// Near each word, in a range that reaches out to c1 (c2), no word of its text
// may lie closer to the partner than the pair itself. The range ends at the
// compared windows (but always spans three words either side): c1 lies as
// far off as the texts' lengths differ, so on long texts an unbounded range
// made every comparison cost more the longer the texts were.
bool TWordDiffData::OtherWordIsCloser(int32_t a, int32_t b, int32_t d)
{
    const int64_t n1 = FT1.Count();
    const int64_t n2 = FT2.Count();
    const QString wa = FT1.GetWort(a);
    const QString wb = FT2.GetWort(b);
    const int64_t c1 = 2 * int64_t(a) + n2 - b - n1;
    const int64_t from1 = std::max({std::min<int64_t>(c1, a - 3), int64_t(0), std::min<int64_t>(a - 3, FT1.B())});
    const int64_t to1 = std::min({std::max<int64_t>(c1, a + 3), n1 - 1,
                                  std::max<int64_t>(a + 3, int64_t(FT1.B()) + FT1.Len() - 1)});
    for (int64_t n = from1; n <= to1; ++n) {
        if (Closer(FT1.GetWort(int32_t(n)), wb, d))
            return true;
    }
    const int64_t c2 = 2 * int64_t(b) + n1 - a - n2;
    const int64_t from2 = std::max({std::min<int64_t>(c2, b - 3), int64_t(0), std::min<int64_t>(b - 3, FT2.B())});
    const int64_t to2 = std::min({std::max<int64_t>(c2, b + 3), n2 - 1,
                                  std::max<int64_t>(b + 3, int64_t(FT2.B()) + FT2.Len() - 1)});
    for (int64_t n = from2; n <= to2; ++n) {
        if (Closer(FT2.GetWort(int32_t(n)), wa, d))
            return true;
    }
    return false;
}
