#include "core/TWordDiffData.h"

#include "core/CaseMapping.h"
#include "core/Levenshtein.h"
#include "core/StringRoutines.h"
#include "core/TTextFile.h"
#include "core/UnicodeText.h"
#include "core/Utf8.h"
#include "platform/Errors.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString EmptyWord = QStringLiteral(" ");

// Rules ------------------------------------------------------------------------

// A rules file is a short hand-written list; anything larger is not one.
constexpr qint64 MaxRulesFileBytes = 4 << 20;
// Bounds of one match attempt, so that a pathological pattern (nested
// quantifiers over a long word) gives up instead of hanging the collation.
constexpr uint32_t MatchLimit = 1000000;
constexpr uint32_t DepthLimit = 10000;
constexpr uint32_t HeapLimitKib = 20 * 1024;
// Group references \0..\9 and $0..$9.
constexpr uint32_t MaxReferencedGroup = 9;

// The whole rules file as text: a byte-order mark chooses the encoding,
// without one the text is in the legacy code page. None when the file cannot
// be read or is too large to be a rules file.
std::optional<QString> ReadRulesText(const QString& rulesFile)
{
    if (QFileInfo(rulesFile).size() > MaxRulesFileBytes)
        return std::nullopt;
    try {
        const std::unique_ptr<TTextFile> file = TTextFile::Create(rulesFile);
        file->SetConvertAnsi(true);
        return file->ReadString();
    } catch (const ESilentAbort&) {
        return std::nullopt;
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

// The regular-expression form of the typed codes: a caret stays literal, the
// line codes become their characters.
QString TypedPatternToRegEx(QString pattern)
{
    pattern.replace(QStringLiteral("\\^\\^"), QStringLiteral("\\^\""));
    pattern.replace(QStringLiteral("\\^."), QStringLiteral("\\^\\."));
    pattern.replace(QStringLiteral("\\^*"), QStringLiteral("\\^\\*"));
    pattern.replace(QStringLiteral("\\^n"), QString(QChar(0x0085)));
    pattern.replace(QStringLiteral("\\^p"), QStringLiteral("\\n"));
    pattern.replace(QStringLiteral("\\^t"), QStringLiteral("\\t"));
    return pattern;
}

struct TCodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct TMatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct TMatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

struct TRule {
    std::unique_ptr<pcre2_code, TCodeDeleter> Code;
    uint32_t Groups = 0;
    QByteArray Replacement;  // UTF-8
};

// The pairs of a rules file, applied in file order; each match is replaced
// only where it lies wholly inside the word, never in its context.
class TRulesNormalisation : public TWordNormalisation {
public:
    TRulesNormalisation();
    void AddRule(const QString& pattern, const QString& replacement);
    QString Normalise(const QString& s, const QString& bef, const QString& aft) override;

private:
    QByteArray ApplyRule(const TRule& rule, const QByteArray& work, qsizetype befLength, qsizetype aftLength);

    std::vector<TRule> FRules;
    std::unique_ptr<pcre2_match_context, TMatchContextDeleter> FContext;
};

TRulesNormalisation::TRulesNormalisation() : FContext(pcre2_match_context_create(nullptr))
{
    pcre2_set_match_limit(FContext.get(), MatchLimit);
    pcre2_set_depth_limit(FContext.get(), DepthLimit);
    pcre2_set_heap_limit(FContext.get(), HeapLimitKib);
}

void TRulesNormalisation::AddRule(const QString& pattern, const QString& replacement)
{
    const QByteArray utf8 = pattern.toUtf8();
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
                                     PCRE2_MULTILINE | PCRE2_DOTALL | PCRE2_UTF, &error, &offset, nullptr);
    if (code == nullptr)
        return;  // a pattern that does not compile is skipped
    TRule rule;
    rule.Code.reset(code);
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &rule.Groups);
    rule.Replacement = replacement.toUtf8();
    FRules.push_back(std::move(rule));
}

QByteArray GroupText(const QByteArray& subject, const PCRE2_SIZE* ovector, uint32_t group)
{
    const PCRE2_SIZE start = ovector[2 * group];
    const PCRE2_SIZE end = ovector[2 * group + 1];
    if (start == PCRE2_UNSET || end < start)
        return {};
    return subject.mid(qsizetype(start), qsizetype(end - start));
}

// "\g" when the replacement uses that form for the group, else "$g".
QByteArray FillReplacement(QByteArray replacement, const QByteArray& subject, const PCRE2_SIZE* ovector,
                           uint32_t groups)
{
    for (uint32_t g = 0; g <= std::min(groups, MaxReferencedGroup); ++g) {
        const QByteArray backslash = '\\' + QByteArray::number(g);
        const QByteArray reference = replacement.contains(backslash) ? backslash : '$' + QByteArray::number(g);
        replacement.replace(reference, GroupText(subject, ovector, g));
    }
    return replacement;
}

// Each search after a match treats the rest as a new subject, as the rules
// were written for. A match that fails on a limit ends this rule.
QByteArray TRulesNormalisation::ApplyRule(const TRule& rule, const QByteArray& work, qsizetype befLength,
                                          qsizetype aftLength)
{
    std::unique_ptr<pcre2_match_data, TMatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(rule.Code.get(), nullptr));
    const qsizetype wordEnd = work.size() - aftLength;
    QByteArray done;
    QByteArray rest = work;
    qsizetype consumed = 0;
    for (;;) {
        const int rc = pcre2_match(rule.Code.get(), reinterpret_cast<PCRE2_SPTR>(rest.constData()),
                                   PCRE2_SIZE(rest.size()), 0, 0, data.get(), FContext.get());
        if (rc < 0)
            break;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        const qsizetype start = qsizetype(ovector[0]);
        const qsizetype end = qsizetype(ovector[1]);
        if (end <= start)
            break;  // an empty match would never advance
        if (consumed + start >= befLength && consumed + end <= wordEnd)
            done += rest.left(start) + FillReplacement(rule.Replacement, rest, ovector, rule.Groups);
        else
            done += rest.left(end);
        rest = rest.mid(end);
        consumed += end;
    }
    return done + rest;
}

QString TRulesNormalisation::Normalise(const QString& s, const QString& bef, const QString& aft)
{
    const qsizetype befLength = bef.toUtf8().size();
    const qsizetype aftLength = aft.toUtf8().size();
    QByteArray work = (bef + s + aft).toUtf8();
    for (const TRule& rule : FRules)
        work = ApplyRule(rule, work, befLength, aftLength);
    return QString::fromUtf8(work.mid(befLength, work.size() - befLength - aftLength));
}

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

bool Closer(const QString& x, const QString& y, int32_t than)
{
    return LevenshteinDistance(x, y) < than;
}

}  // namespace

std::unique_ptr<TWordNormalisation> LoadWordNormalisation(const QString& rulesFile)
{
    if (rulesFile.isEmpty())
        return nullptr;
    std::optional<QString> read = ReadRulesText(rulesFile);
    if (!read)
        return nullptr;
    auto rules = std::make_unique<TRulesNormalisation>();
    QString text = std::move(*read);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString& line : text.split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString pattern = TypedPatternToRegEx(tab < 0 ? line : line.left(tab));
        if (!pattern.isEmpty())
            rules->AddRule(pattern, tab < 0 ? QString() : line.mid(tab + 1));
    }
    return rules;
}

// TTextData ----------------------------------------------------------------------

TTextData::TTextData(TWordSource& AF, TWordNormalisation* ANormalization, bool SelectedOnly)
    : FF(AF), FNormalization(ANormalization)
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

void TTextData::Add(int32_t i)
{
    FLen += i;
    if (int64_t(FB) + FLen >= FCount) {
        FLen = FCount - FB;
        FFin = true;
    }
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
    const int64_t end = int64_t(FWBas) + CacheSize;
    if (i < FWBas)
        MoveCache(std::max(std::min(FWBas - CacheStep, i), 0));
    else if (i >= end)
        MoveCache(int32_t(FWBas + std::max<int64_t>(CacheStep, i - end + 1)));
    return FW[size_t(i - FWBas)];
}

void TTextData::MoveCache(int32_t newBase)
{
    const int64_t shift = int64_t(newBase) - FWBas;
    std::array<TWortRec, CacheSize> moved;
    for (int64_t k = 0; k < CacheSize; ++k) {
        const int64_t old = k + shift;
        if (old >= 0 && old < CacheSize)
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
// may lie closer to the partner than the pair itself.
bool TWordDiffData::OtherWordIsCloser(int32_t a, int32_t b, int32_t d)
{
    const int64_t n1 = FT1.Count();
    const int64_t n2 = FT2.Count();
    const QString wa = FT1.GetWort(a);
    const QString wb = FT2.GetWort(b);
    const int64_t c1 = 2 * int64_t(a) + n2 - b - n1;
    for (int64_t n = std::max<int64_t>(std::min<int64_t>(c1, a - 3), 0);
         n <= std::min<int64_t>(std::max<int64_t>(c1, a + 3), n1 - 1); ++n) {
        if (Closer(FT1.GetWort(int32_t(n)), wb, d))
            return true;
    }
    const int64_t c2 = 2 * int64_t(b) + n1 - a - n2;
    for (int64_t n = std::max<int64_t>(std::min<int64_t>(c2, b - 3), 0);
         n <= std::min<int64_t>(std::max<int64_t>(c2, b + 3), n2 - 1); ++n) {
        if (Closer(FT2.GetWort(int32_t(n)), wa, d))
            return true;
    }
    return false;
}
