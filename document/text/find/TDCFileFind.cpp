#include "core/TPreferences.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/search/RegEx.h"
#include "core/search/RegExNormalisation.h"
#include "core/search/RegExRanges.h"
#include "core/search/SearchCodes.h"
#include "core/text/Cp1252Text.h"
#include "core/text/PlainText.h"
#include "core/text/UnicodeText.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "document/text/find/TStartSkipper.h"
#include "document/text/find/TTextSearchServices.h"
#include "platform/TEscapeCheck.h"

#include <QStringList>
#include <algorithm>

namespace {

// Wildcard codes of the marked-up search text (control characters).
constexpr char32_t CodeAny = 1, CodeNonWord = 2, CodeNumber = 3, CodeLetter = 4, CodeUpper = 5, CodeLower = 6,
                   CodeEntry = 7, CodeReference = 8, CodeObject = 11, CodeFootnote = 12, CodeSiglum = 14,
                   CodeWhite = 15;

bool IsWildcard(char32_t c)
{
    return (c >= 1 && c <= 8) || c == 11 || c == 12 || c == 14 || c == 15;
}

// What the walk meets: a character, a caret escape, a paragraph end, a
// lone CR, or an atomic area passed as one unit.
struct TUnit {
    enum TKind : uint8_t { Char, Escape, CrLf, Cr, Area };
    TKind Kind = Char;
    char32_t Cp = 0;    // the character, the escape's letter, the area's code
    int32_t Start = 0;  // first byte
    int32_t End = 0;    // byte after it
};

char32_t AreaCode(TDCFile& f, uint8_t letter, int32_t at)
{
    switch (letter) {
    case ' ': return CodeFootnote;
    case 'L': return CodeObject;
    case 'V': return CodeSiglum;
    case 'W': return f.IsFootnoteReference(at + 1) ? CodeFootnote : CodeEntry;
    default: return CodeReference;  // R, T, N
    }
}

// The unit at or after p, skipping the tags of transparent areas and whole
// paragraph formats and section ends; false at the text's end.
bool ReadUnit(TDCFile& f, int32_t p, int32_t limit, TUnit& u)
{
    while (p < limit) {
        const uint8_t b = f.GetChar(p);
        if (b == '\\' && f.GetChar(p + 2) == '}') {
            p += 3;
        } else if (b == '{') {
            const uint8_t letter = f.GetChar(p + 1);
            if (IsAtomicArea(letter) || letter == 'P' || letter == 'S') {
                const int32_t closing = AreaScan::ClosingOf(f, p);
                if (closing < 0)
                    return false;
                if (letter == 'P' || letter == 'S') {
                    p = closing + 3;
                    continue;
                }
                u = {TUnit::Area, AreaCode(f, letter, p), p, closing + 3};
                return true;
            }
            const int32_t end = ParamsEnd(f, p + 2);
            if (end < 0)
                return false;
            p = end + 1;
        } else if (b == '\n') {
            ++p;
        } else if (b == PartMarkup::FrameByte) {
            return false;
        } else if (b == '^') {
            u = {TUnit::Escape, char32_t(f.GetChar(p + 1)), p, p + 2};
            return true;
        } else if (b == '\r') {
            const bool crlf = f.GetChar(p + 1) == '\n';
            u = {crlf ? TUnit::CrLf : TUnit::Cr, '\r', p, p + (crlf ? 2 : 1)};
            return true;
        } else {
            u = {TUnit::Char, f.GetWideChar(p), p, p + std::max(1, MarkupCharLen(b))};
            return true;
        }
    }
    return false;
}

bool IsWordCp(char32_t c)
{
    if (c == ' ' || c == '\r' || c == '\t' || c == '\n' || c == 29)
        return false;
    return QChar::isLetterOrNumber(c);
}

bool IsWordUnit(const TUnit& u)
{
    return u.Kind == TUnit::Char && IsWordCp(u.Cp);
}

// The options that make two characters equal: case folding, diacritics
// removed, Windows-1252 for the C1 controls, special characters normalised.
class TFolding {
public:
    explicit TFolding(int32_t flags) : FCase((flags & 1) == 0), FDiacritics((flags & 2) != 0) {}

    // Kept per character value, as a walk folds the same few over and over.
    QList<uint32_t> Fold(char32_t c) const
    {
        TKept& kept = FKept[c % std::size(FKept)];
        if (!kept.Set || kept.Cp != c)
            kept = {c, true, FoldAnew(c)};
        return kept.Folded;
    }

private:
    struct TKept {
        char32_t Cp = 0;
        bool Set = false;
        QList<uint32_t> Folded;
    };

    QList<uint32_t> FoldAnew(char32_t c) const
    {
        if (c >= 0x80 && c <= 0x9F)
            c = AnsiCharToWide(uint8_t(c));
        c = NormalizeSpecialChar(c);
        QString s = QString::fromUcs4(&c, 1);
        if (FDiacritics) {
            s = s.normalized(QString::NormalizationForm_D);
            s.removeIf([](QChar ch) { return ch.isMark(); });
            if (s.isEmpty())
                s = QString::fromUcs4(&c, 1);
        }
        if (FCase)
            s = s.toCaseFolded();
        return s.toUcs4();
    }

    bool FCase, FDiacritics;
    mutable TKept FKept[128];
};

// One element of the pattern: a character, a caret escape or a wildcard.
struct TPatternElem {
    enum TKind : uint8_t { Char, Escape, Code };
    TKind Kind;
    char32_t Cp;
};

std::vector<TPatternElem> ParsePattern(const QString& txt, const TFolding& folding, bool wholeWord)
{
    std::vector<TPatternElem> elems;
    const QList<uint32_t> cps = txt.toUcs4();
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == '^' && i + 1 < cps.size()) {
            elems.push_back({TPatternElem::Escape, cps[++i]});
        } else if (IsWildcard(c)) {
            elems.push_back({TPatternElem::Code, c});
        } else if (c == '\r' || c == '\n' || c == '\t') {
            elems.push_back({TPatternElem::Char, c});
        } else {
            for (const uint32_t f : folding.Fold(c))
                elems.push_back({TPatternElem::Char, f});
        }
    }
    if (wholeWord)
        elems.push_back({TPatternElem::Code, CodeNonWord});
    return elems;
}

bool CodeMatchesChar(char32_t code, char32_t c)
{
    switch (code) {
    case CodeAny: return true;
    case CodeNonWord: return !IsWordCp(c);
    case CodeNumber: return QChar::isNumber(c);
    case CodeLetter: return QChar::isLetter(c);
    case CodeUpper: return QChar::isUpper(c);
    case CodeLower: return QChar::isLower(c);
    case CodeWhite: return c == ' ' || c == '\t' || IsUnicodeWhiteSpace(c);
    default: return false;
    }
}

bool CodeMatchesEscape(char32_t code, char32_t letter)
{
    static const QByteArray spaces = "!.:=_s#@";
    switch (code) {
    case CodeAny: return true;
    case CodeNonWord: return spaces.contains(char(letter));
    case CodeWhite: return spaces.contains(char(letter));
    default: return false;
    }
}

// Matches a pattern against the units from one start.
class TTextMatcher {
public:
    TTextMatcher(TDCFile& f, std::vector<TPatternElem> pattern, const TFolding& folding, int32_t flags,
                 int32_t last)
        : FF(f), FPattern(std::move(pattern)), FFolding(folding), FSkipMarks((flags & 8) != 0), FLast(last)
    {
    }

    // False when no match can begin with the plain character c.
    bool MayStartWith(char32_t c) const
    {
        const TUnit u{TUnit::Char, c, 0, 0};
        return Match(u, 0) >= 0;
    }

    // True when the whole pattern matches from the unit at start; B2 gets
    // the end (a trailing boundary code: the boundary's start).
    bool MatchAt(const TUnit& start, int32_t& B2) const
    {
        size_t k = 0;
        TUnit u = start;
        int32_t end = start.Start;
        for (;;) {
            if (k >= FPattern.size()) {
                B2 = end;
                return true;
            }
            const bool more = u.Start <= FLast;
            if (!more) {
                const bool boundaryLeft = k + 1 == FPattern.size() && FPattern[k].Kind == TPatternElem::Code
                    && FPattern[k].Cp == CodeNonWord;
                B2 = end;
                return boundaryLeft;
            }
            const int32_t taken = Match(u, k);
            if (taken < 0)
                return false;
            if (taken > 0 && k + size_t(taken) == FPattern.size() && FPattern.back().Kind == TPatternElem::Code
                && FPattern.back().Cp == CodeNonWord && u.Kind != TUnit::Area) {
                B2 = u.Start;
                return true;
            }
            k += size_t(taken);
            end = u.End;
            if (!ReadUnit(FF, u.End, FF.PosLast() - 5, u))
                u.Start = INT32_MAX;
        }
    }

private:
    // Pattern elements the unit takes from k (0: the unit is skipped); -1
    // on a mismatch.
    int32_t Match(const TUnit& u, size_t k) const
    {
        const TPatternElem& p = FPattern[k];
        const bool nextIsLf = k + 1 < FPattern.size() && FPattern[k + 1].Kind == TPatternElem::Char
            && FPattern[k + 1].Cp == '\n';
        switch (u.Kind) {
        case TUnit::Area:
            if (p.Kind != TPatternElem::Code)
                return -1;
            return p.Cp == u.Cp || p.Cp == CodeAny || p.Cp == CodeNonWord
                    || (p.Cp == CodeFootnote && u.Cp == CodeFootnote)
                ? 1
                : -1;
        case TUnit::CrLf:
            if (p.Kind == TPatternElem::Code)
                return p.Cp == CodeNonWord || p.Cp == CodeWhite ? 1 : -1;
            return p.Kind == TPatternElem::Char && p.Cp == '\r' && nextIsLf ? 2 : -1;
        case TUnit::Cr:
            if (p.Kind == TPatternElem::Code)
                return p.Cp == CodeNonWord || p.Cp == CodeWhite ? 1 : -1;
            return p.Kind == TPatternElem::Char && p.Cp == '\r' && !nextIsLf ? 1 : -1;
        case TUnit::Escape:
            if (p.Kind == TPatternElem::Escape && p.Cp == u.Cp)
                return 1;
            if (u.Cp == '!' || u.Cp == '-')
                return 0;
            return p.Kind == TPatternElem::Code && CodeMatchesEscape(p.Cp, u.Cp) ? 1 : -1;
        case TUnit::Char:
            break;
        }
        if (p.Kind == TPatternElem::Code)
            return CodeMatchesChar(p.Cp, u.Cp) ? 1 : -1;
        if ((u.Cp == 0x200C || u.Cp == 0x200D) && !(p.Kind == TPatternElem::Char && p.Cp == u.Cp))
            return 0;
        const QList<uint32_t> folded = FFolding.Fold(u.Cp);
        if (FSkipMarks && folded.size() == 1 && QChar::isMark(folded[0])
            && !(p.Kind == TPatternElem::Char && p.Cp == folded[0]))
            return 0;
        if (folded.isEmpty())
            return 0;
        size_t j = k;
        for (const uint32_t c : folded) {
            if (j >= FPattern.size())
                break;  // the pattern ends inside a character that folds to several
            if (FPattern[j].Kind != TPatternElem::Char || FPattern[j].Cp != c)
                return -1;
            ++j;
        }
        return int32_t(j - k);
    }

    TDCFile& FF;
    std::vector<TPatternElem> FPattern;
    TFolding FFolding;
    bool FSkipMarks;
    int32_t FLast;  // units starting after it are not read
};

// The byte after the character that starts at p.
int32_t UnitEnd(TDCFile& f, int32_t p)
{
    TUnit u;
    return ReadUnit(f, p, f.PosLast() - 4, u) ? u.End : p + 1;
}

// The first unit of a window at or after part position at; the window's
// length when none is. pos holds one entry more than the window's units.
int32_t FirstUnitAt(const std::vector<int32_t>& pos, int32_t at)
{
    return int32_t(std::lower_bound(pos.begin(), pos.end() - 1, at) - pos.begin());
}

// A search of FW stops when the user presses Esc; without FW it runs on.
class TStopCheck {
public:
    explicit TStopCheck(const void* FW) : FActive(FW != nullptr) {}
    bool Active() const { return FActive; }
    bool Stopped() { return FActive && FPoller.Pressed(); }

private:
    bool FActive;
    TEscapePoller FPoller;
};

}  // namespace

// Text ------------------------------------------------------------------------

int32_t TDCFile::FindString(const void* FW, int32_t A, int32_t B, const QString& Txt, int32_t Flags, int32_t& B1,
                            int32_t& B2)
{
    B1 = B2 = -1;
    const bool wholeWord = (Flags & 4) != 0;
    const TFolding folding(Flags);
    std::vector<TPatternElem> pattern = ParsePattern(Txt, folding, wholeWord);
    if (pattern.empty() || A < 0)
        return 0;
    const int32_t last = B < 1 ? PosLast() - 6 : std::min(B, PosLast() - 6);
    const TTextMatcher matcher(*this, std::move(pattern), folding, Flags, last);
    TStopCheck stop(FW);
    bool afterWord = false;
    TUnit u;
    if (A > 1) {
        TUnit before;
        const int32_t prev = Left(Pos2LeftPos(A));
        afterWord = prev < A && ReadUnit(*this, prev, PosLast() - 5, before) && before.Start < A && IsWordUnit(before);
    }
    // Characters that cannot begin a match are passed in blocks; what the
    // walk would have learnt from them is only whether the last was a word's.
    // A search that Esc may stop looks at it after every block, and the
    // blocks begin at one character and double up to 64 KB: a short search
    // looks early, a long one still often.
    TStartSkipper skipper(
        *this, [&matcher](char32_t c) { return matcher.MayStartWith(c); }, IsWordCp);
    const int32_t skipEnd = std::min(last + 1, PosLast() - 5);
    constexpr int64_t LongestStretch = 1 << 16;
    int64_t stretch = stop.Active() ? 1 : INT32_MAX;
    for (int32_t p = Pos2LeftPos(std::max(A, 1));;) {
        const int32_t passed = skipper.Skip(p, int32_t(std::min<int64_t>(skipEnd, p + stretch)), afterWord);
        if (passed != p) {
            p = passed;
            stretch = std::min(stretch * 2, std::max(stretch, LongestStretch));
            if (stop.Stopped())
                return -1;
            continue;
        }
        if (!ReadUnit(*this, p, PosLast() - 5, u) || u.Start > last)
            break;
        if (stop.Stopped())
            return -1;
        const bool startAllowed = !wholeWord || (Flags & 0x20) != 0 || !afterWord;
        int32_t end = -1;
        if (u.Start >= A && startAllowed && matcher.MatchAt(u, end) && end <= PosLast() - 5) {
            B1 = u.Start;
            B2 = end;
            return 1;
        }
        afterWord = IsWordUnit(u);
        p = u.End;
    }
    return 0;
}

int32_t TDCFile::FindString(int32_t A, int32_t B, const QString& Txt)
{
    int32_t B1 = -1, B2 = -1;
    return FindString(nullptr, A, B, Txt, 0, B1, B2) > 0 ? B1 : -1;
}

int32_t TDCFile::CountString(int32_t A, int32_t B, const QString& Txt)
{
    int32_t count = 0;
    int32_t B1 = -1, B2 = -1;
    while (FindString(nullptr, A, B, Txt, 0, B1, B2) > 0 && B2 > A) {
        ++count;
        A = B2;
    }
    return count;
}

// Regular expressions ----------------------------------------------------------

int32_t TDCFile::FindRegExPattern(const void* FW, int32_t A, int32_t SearchUntil, const QString& Pattern,
                                  int32_t& B1, int32_t& B2, TRegExRangesArray* Ranges, bool EmptyAtA)
{
    B1 = B2 = -1;
    if (Ranges != nullptr)
        Ranges->Clear();
    TRegEx regEx;
    if (!regEx.TryCompile(Pattern) || A < 0)
        return 0;
    const int32_t L = std::clamp(Preferences().MaxTextFound, 20, 65535);
    // A look-behind sees L characters before A, and "^" and "\b" at least
    // the one before, as they would in the whole text.
    const int32_t preRoll = Pattern.contains(u"(?<") ? L : 1;
    int32_t from = std::max(A, 1);
    for (int32_t k = 0; k < preRoll && from > 1; ++k)
        from = Left(from);
    TGetStringWithPos walker(*this, HasCaseCodes(Pattern, true));
    walker.KeepBlocks();  // nothing changes the text during the find
    TStopCheck stop(FW);
    QString text;
    std::vector<int32_t> pos;
    int32_t stopAt = from;
    walker.Search(stopAt, 3 * L, text, pos);
    TRegExSubject subject(text);
    // The scan goes on where one search of the whole text would: from A,
    // then after each match passed over, after an empty one not with an
    // empty one at the same place. The text before the scan's place is
    // only context; starting the scan there took matches that overlapped
    // A and lost the ones they covered.
    int32_t scanAt = A;  // a part position
    bool emptyAtScan = EmptyAtA;
    for (;;) {
        const bool ended = text.size() < 3 * L;
        int32_t searchFrom = FirstUnitAt(pos, scanAt);
        bool emptyHere = emptyAtScan;
        int32_t resumeUnit = -1;  // where the next window goes on
        while (searchFrom <= subject.Length() && regEx.Match(subject, searchFrom, false, emptyHere)) {
            const TRegExRange r = regEx.Range(0);
            const int32_t s = r.Start;
            const int32_t e = r.Start + r.Length;
            if (e >= subject.Length() && !ended) {
                resumeUnit = s;  // the next window decides
                break;
            }
            searchFrom = e;
            emptyHere = e > s;
            if (r.Length > L || (s > 0 && s < subject.Length() && pos[size_t(s)] == pos[size_t(s - 1)]))
                continue;
            // After the text's last paragraph end no text can stand.
            if (ended && s == subject.Length() && s > 0 && text[s - 1] == u'\n')
                break;
            const int32_t b1 = pos[size_t(std::min(s, subject.Length()))];
            const int32_t b2 = e > s ? UnitEnd(*this, pos[size_t(e - 1)]) : b1;
            if (SearchUntil >= 0 && b2 > SearchUntil + 1)
                return 0;
            // An empty match is one place, also where tags stand before it.
            B1 = Pos2LeftPos(b1);
            B2 = e > s ? b2 : B1;
            if (Ranges != nullptr)
                FillRegExRanges(regEx, pos, *Ranges);
            return 1;
        }
        if (ended)
            return 0;
        if (stop.Stopped())
            return -1;
        // Without a match cut by the window's end, a match (at most L
        // units) that this window could not hold begins in its last L
        // units. The next window keeps L units before the scan's place as
        // context; the units it shares with this one are not walked again.
        if (resumeUnit < 0)
            resumeUnit = std::max(searchFrom, subject.Length() - L);
        scanAt = pos[size_t(resumeUnit)];
        emptyAtScan = resumeUnit != searchFrom || emptyHere;
        const int32_t drop = std::min<int32_t>(std::max(L, resumeUnit - L), int32_t(pos.size()) - 1);
        if (walker.Slide(drop, stopAt, 3 * L, text, pos)) {
            subject.MoveOn(drop, text);
        } else {
            stopAt = pos[size_t(drop)];
            text.clear();
            pos.clear();
            walker.Search(stopAt, 3 * L, text, pos);
            subject = TRegExSubject(text);
        }
    }
}

void TDCFile::FillRegExRanges(const TRegEx& regEx, const std::vector<int32_t>& pos, TRegExRangesArray& Ranges)
{
    // Group 0, the whole match, comes first: a replacement's "$1" is the
    // first capture group.
    const int32_t lang = Ab.A[0].Schrift.Lang;
    for (int32_t g = 0; g <= regEx.CaptureCount(); ++g) {
        const TRegExRange r = regEx.Range(g);
        if (!r.IsSet() || r.Length == 0) {
            Ranges.Add(QByteArray(), lang);
            continue;
        }
        const int32_t start = pos[size_t(r.Start)];
        const int32_t end = UnitEnd(*this, pos[size_t(r.Start + r.Length - 1)]);
        Ranges.Add(GetFormatAnsiString(start, end - 1), lang);
    }
    for (const auto& [name, index] : regEx.GroupNames())
        Ranges.AddName(name, index);
}

int32_t TDCFile::FindStringRegEx(const void* FW, int32_t A, int32_t SearchUntil, const QString& Txt, int32_t Flags,
                                 int32_t& B1, int32_t& B2, TRegExRangesArray* Ranges, bool EmptyAtA)
{
    const bool caseSensitive = (Flags & 1) != 0;
    const QString pattern = (caseSensitive ? QString() : u"(?i)"_qs) + MarkupToRegEx(Txt, caseSensitive);
    // The groups window follows every search into the program's ranges, so
    // a search that found nothing, or could not finish, takes the groups of
    // the last match away.
    const auto showGroups = [Ranges] {
        if (Ranges == &RegExRanges())
            TextSearchServices().ShowRegExGroups();
    };
    int32_t r = 0;
    try {
        r = FindRegExPattern(FW, A, SearchUntil, pattern, B1, B2, Ranges, EmptyAtA);
    } catch (const ERegExTooComplex&) {
        showGroups();
        throw;
    }
    showGroups();
    return r;
}

// Replacing ----------------------------------------------------------------------

void TDCFile::SearchAndDo(int32_t N, int32_t M, const QList<QByteArray>& PCs,
                          const std::function<void(TDCFile&, int32_t, void*)>& Proc, void* Param)
{
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (N < 0)
        return;
    if (M < 0)
        M = N;
    // Each next search ends before the occurrence just handled, so a
    // routine that leaves it in place cannot hold the loop.
    for (int32_t end = M; end >= N;) {
        const int32_t found = SearchBackUntil(end, N, PCs);
        if (found < 0)
            break;
        Proc(*this, found, Param);
        end = found - 1;
    }
}

void TDCFile::RegExReplace(int32_t N, int32_t M, const QString& Patterns)
{
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (N < 0)
        return;
    if (M < 0)
        M = PosLast() - 5;
    SetMark(M);
    const QStringList lines = QString(Patterns).replace(u"\r\n"_qs, u"\n"_qs).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString typed = tab < 0 ? line : line.left(tab);
        if (typed.isEmpty())
            continue;
        const QString pattern = u"(?i)"_qs + SearchCodesToRegEx(typed, false, true);
        const QByteArray replacement = tab < 0 ? QByteArray() : SearchCodesToMarkupA(line.mid(tab + 1).toUtf8(), false);
        ReplaceAll(N, M, pattern, replacement);
    }
    ReleaseMark(M);
}

// Every match in from..M (a mark) replaced, each search going on after the
// replacement just made: after an empty match not with an empty match at
// the same place, which is not the place one byte further where a tag
// stands between.
void TDCFile::ReplaceAll(int32_t from, int32_t& M, const QString& pattern, const QByteArray& replacement)
{
    TRegExRangesArray ranges;
    int32_t B1 = -1, B2 = -1;
    bool emptyAtFrom = true;
    while (from <= M && FindRegExPattern(nullptr, from, M, pattern, B1, B2, &ranges, emptyAtFrom) > 0) {
        if (B2 < B1)
            B2 = B1;
        const QByteArray text = ranges.GroupReplacement(replacement);
        const int32_t before = PosLast();
        ExpAndInsString(B1 - 1, B2, text, 1, false);
        from = B1 + PosLast() - before + (B2 - B1);
        emptyAtFrom = B2 > B1;
    }
}

void TDCFile::RegExTransform(int32_t N, int32_t M, const QString& FileName)
{
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (N < 0 || M <= N)
        return;
    const QString plain = GetPlainWideString(N, M - 1, mpKeepCodesAndSeparator);
    TRegExNormalisation normalisation(FileName);
    const QString result = normalisation.Normalise(plain, QString(), QString());
    if (result == plain)
        return;
    ExpAndInsString(N - 1, M, StrToMarkup(result, false), 0, true);
    if (D != nullptr)
        D->SetUndo(1171, false);
}
