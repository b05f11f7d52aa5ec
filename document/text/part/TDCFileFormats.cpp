// Formats at a position: the governing span, paragraph tag and margin tag
// of a place, and the character and paragraph formats they give.
#include "document/text/part/TDCFile.h"

#include "core/TDateiFormatBasic.h"
#include "core/format/TFontVorl.h"
#include "core/format/TMargVorl.h"
#include "core/format/TParaVorl.h"
#include "document/text/markup/TDCFileDispatcher.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t CacheReach = 1024;     // a query this far beyond the cache refreshes it
constexpr int32_t CacheBack = 511;       // the cache starts this far before the query
constexpr int32_t CommonLimit = 100000;  // longer ranges have no common format

// Ids of 0 and below stand for "no template" and are dropped; the others stay in the order of
// their first use.
void AddOnce(std::vector<int32_t>& T, int32_t id)
{
    if (id > 0 && std::find(T.begin(), T.end(), id) == T.end())
        T.push_back(id);
}

}  // namespace

// Parameters ----------------------------------------------------------------

void TDCFile::GetSchrift(int32_t N, TSchrift& S, TFontVorl* FontVorlage)
{
    // N is the place of the letter F, not of the brace: with "{F" at 10, N is 11 and the
    // parameters start at 12. The template is reset before the early returns, so an ID of -1
    // reliably says that none was read. S is not reset, because callers such as Pos2Schrift fill
    // it with the underlying format first.
    if (FontVorlage) {
        FontVorlage->Name.clear();
        FontVorlage->ID = -1;
    }
    if (N < 0)
        return;
    const int32_t end = Search(N + 1, "\\");
    if (end < 0)
        return;  // a broken opening: CleanUp removes it, a query leaves it
    S.FromString(GetAnsiString(N + 1, end - 1), DateiFormat(), FontVorlage, false);
}

void TDCFile::ReadMarginData(int32_t N, TMargin& Mrg, TMargVorl* FV)
{
    Mrg.Undefine();
    if (FV)
        FV->ID = -1;
    if (N < 0)
        return;
    const int32_t end = Search(N + 1, "\\");
    if (end >= 0)
        Mrg.FromString(GetAnsiString(N + 1, end - 1), FV, DateiFormat());
}

// Here N is the brace itself, and the content starts behind "{P\" at N + 3. A has to hold the
// default format on entry, since it comes back untouched when N is negative or no backslash
// follows.
void TDCFile::GetAbsatz(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage)
{
    if (ParaVorlage) {
        ParaVorlage->Name.clear();
        ParaVorlage->ID = -1;
    }
    if (N < 0)
        return;
    const int32_t end = Search(N + 3, "\\");
    if (end >= 0)
        A.FromString(GetAnsiString(N + 3, end - 1), true, DateiFormat(), ParaVorlage);
}

// Governing spans -----------------------------------------------------------

int32_t TDCFile::Pos2BerFlag(int32_t A)
{
    return Pos2Flag(A).Bereich();
}

// The cache holds an answer that is right for every place from
// LastSchriftPos up to where a span opens or closes; it starts no earlier
// than the closing of the last span before the query, so a place between
// that closing and the query is not given the answer of the query.
int32_t TDCFile::Pos2LastSchrift(int32_t A)
{
    // The answer is the place of the letter F, one past the brace, or -1 when no main text span
    // governs A. LastSchriftPos and LastSchriftA carry the cached answer from one call to the
    // next.
    if (A < 0)
        return -1;
    const bool cacheEmpty = LastSchriftPos < 0;
    const bool useCache = !cacheEmpty && A >= LastSchriftPos;
    // With a usable cache the search back can stop at its start: if no span opens after that, the
    // cached answer decides.
    const int32_t lower = useCache ? LastSchriftPos : 0;
    auto inMargin = [this](int32_t p) { return Pos2BerFlag(p) != TTextFlags::KindText; };

    // Starting at A + 1 takes in an opening that stands at A itself. Openings inside margins and
    // other areas are passed over, as they do not govern main text.
    int32_t opening = SearchBackUntil(A + 1, lower, "{F");
    while (opening >= 0 && inMargin(opening))
        opening = opening > lower ? SearchBackUntil(opening, lower, "{F") : -1;

    int32_t answer = -1;
    int32_t closedAt = -1;  // the closing of the last span before A, when it ended before A
    if (opening >= 0) {
        int32_t closing = SearchUntil(opening, A + 5, "\\F}");
        while (closing >= 0 && inMargin(closing))
            closing = SearchUntil(closing + 1, A + 5, "\\F}");
        // A closing exactly at A still leaves A inside the span. With the opening at 100 and the
        // closing at 140, a query at 140 gives 101 and one at 141 gives -1.
        if (closing < 0 || closing >= A)
            answer = opening + 1;
        else
            closedAt = closing;
    } else if (useCache) {
        // Nothing opened since the cache start, so the cached span still governs unless a main
        // text closing lies between. The loop runs on to the last such closing, because closedAt
        // limits how far back a new cache may start.
        answer = LastSchriftA;
        for (int32_t closing = SearchUntil(LastSchriftPos, A - 1, "\\F}"); closing >= 0;
             closing = SearchUntil(closing + 1, A - 1, "\\F}")) {
            if (!inMargin(closing)) {
                answer = -1;
                closedAt = closing;
            }
        }
    }
    // A query before the cache or at least 1024 beyond its start renews it; those in between leave
    // it alone. For A = 5000 governed from 4800, the start is max(4489, 4800) = 4800, so the cache
    // never reaches back before its own span.
    if (cacheEmpty || A < LastSchriftPos || A - LastSchriftPos >= CacheReach) {
        int32_t start = std::max(A - CacheBack, answer > 0 ? answer : 1);
        // Without a span the cache starts behind the last closing: for A = 5000 and a closing at
        // 4900 that is 4903. A closing at 4998 would give 5001, so the start is capped at A.
        if (answer < 0 && closedAt >= 0)
            start = std::max(start, std::min(closedAt + 3, A));
        LastSchriftPos = start;
        LastSchriftA = answer;
    }
    return answer;
}

int32_t TDCFile::Pos2BereichSchrift(int32_t A)
{
    // The counterpart of Pos2LastSchrift for places outside main text, without a cache. If the
    // nearest opening lies in main text, that span does not govern the area and the answer is -1.
    if (A < 0 || Pos2BerFlag(A) == TTextFlags::KindText)
        return -1;
    const int32_t opening = SearchBack(A + 1, "{F");
    if (opening < 0 || Pos2BerFlag(opening) == TTextFlags::KindText)
        return -1;
    const int32_t closing = Search(opening, "\\F}");
    return closing < 0 || closing >= A ? opening + 1 : -1;
}

int32_t TDCFile::Pos2PosSchrift(int32_t A)
{
    // Both lookups give the place of the letter; callers here need the brace, so 101 becomes 100.
    const int32_t letter = Pos2BerFlag(A) != TTextFlags::KindText ? Pos2BereichSchrift(A) : Pos2LastSchrift(A);
    return letter >= 0 ? letter - 1 : -1;
}

bool TDCFile::Pos2SchriftString(int32_t A, QByteArray& PC)
{
    PC.clear();
    const int32_t opening = Pos2PosSchrift(A);
    if (opening < 0)
        return false;
    const int32_t end = Search(opening + 1, "\\");
    if (end < 0)
        return false;
    // The closing backslash is included, so PC is a complete opening such as "{F...\" that can be
    // inserted again as it stands.
    PC = GetAnsiString(opening, end);
    return true;
}

// The format is built in layers: the paragraph's format, then that of the margin if A lies in one,
// then the governing span on top. S must be filled before GetSchrift, which writes only over what
// is there.
void TDCFile::Pos2Schrift(int32_t A, TSchrift& S, TFontVorl* FontVorlage)
{
    const int32_t flg = Pos2BerFlag(A);
    TAbsatz abs;
    Pos2AbsatzFormat(A, abs);
    GetMarginSchrift(A, flg, &abs, S);
    const int32_t span = flg != TTextFlags::KindText ? Pos2BereichSchrift(A) : Pos2LastSchrift(A);
    if (span >= 0)
        GetSchrift(span, S, FontVorlage);
    else if (FontVorlage) {
        FontVorlage->Name.clear();
        FontVorlage->ID = -1;
    }
}

// Entry 0 of the paragraph's formats serves main text and every kind other than the margins, entry
// 1 the inner and entry 2 the outer margin. Without Abs the part's default Ab is used.
void TDCFile::GetMarginSchrift(int32_t A, int32_t Flg, const TAbsatz* Abs, TSchrift& Sch)
{
    const TAbsatz& abs = Abs != nullptr ? *Abs : Ab;
    if (Flg != TTextFlags::KindInnerMargin && Flg != TTextFlags::KindOuterMargin) {
        Sch = abs.A[0].Schrift;
        return;
    }
    const bool inner = Flg == TTextFlags::KindInnerMargin;
    Sch = abs.A[inner ? 1 : 2].Schrift;
    const char* pattern = inner ? "{I" : "{O";
    // A may stand on the brace of the margin tag, which the search back from A would miss, so that
    // place is tried first. With a negative A or no tag, the paragraph's margin format is the
    // result.
    int32_t tag = A >= 0 ? SearchUntil(A, A + 1, pattern) : -1;
    if (tag < 0 && A >= 0)
        tag = SearchBack(A, pattern);
    if (tag < 0)
        return;
    TMargin mrg;
    ReadMarginData(tag + 1, mrg);
    Sch.Modify(mrg.Absatz.Schrift);
}

// The format is the same between two span tags: the ends and the place
// right at every tag in between decide.
void TDCFile::GetCommonSchrift(int32_t N, int32_t M, TSchrift& Result, bool OnlyExplicit)
{
    // A negative M asks for a single place, the one left of N, instead of a range.
    if (M < 0) {
        Pos2Schrift(Pos2LeftPos(N), Result);
    } else {
        // A range of 100000 or more returns with this undefined result, so callers must expect a
        // format in which nothing is set.
        Result.Undefine();
        if (std::abs(M - N) < CommonLimit) {
            const int32_t start = M < N ? Pos2LeftPos(M) : Pos2RightChar(N);
            const int32_t end = std::max(M, N);
            const int32_t first = Pos2RightChar(start);
            // In a very short range the character left of the end can fall before the first one;
            // last is then raised to first so that the range never runs backwards.
            const int32_t last = std::max(first, LeftChar(end));
            Pos2Schrift(start, Result);
            TSchrift other;
            Pos2Schrift(last, other);
            Result.Schnitt(other);
            Pos2Schrift(first, other);
            Result.Schnitt(other);
            int32_t previousClosingEnd = -1;
            for (int32_t p = SearchUntil(first, last, QList<QByteArray>{"{F", "\\F}"}); p >= 0;
                 p = SearchUntil(p + 1, last, QList<QByteArray>{"{F", "\\F}"})) {
                const bool closing = GetChar(p) == '\\';
                // No text lies between the two tags. The query behind the closing lands on the
                // brace of the new opening and already gets the new span's format.
                if (!closing && p == previousClosingEnd)
                    continue;  // an opening right after a closing counts once
                // This is the first place behind the tag: a closing at 80 gives 83, an opening at
                // 50 with its backslash at 55 gives 56. An opening without a backslash gives -1 +
                // 1 = 0 and is skipped below.
                const int32_t at = closing ? p + 3 : Search(p + 1, "\\") + 1;
                if (closing)
                    previousClosingEnd = p + 3;
                if (at <= 0)
                    continue;
                Pos2Schrift(at, other);
                Result.Schnitt(other);
            }
        }
    }
    // What agrees with the part's default main text format is taken out, leaving what was set on
    // top of it.
    if (OnlyExplicit)
        Result.Subtract(Ab.A[0].Schrift);
}

// Margins -------------------------------------------------------------------

int32_t TDCFile::Pos2PosMargin(int32_t A)
{
    if (A < 0)
        return -1;
    // The later of the two tags wins, and -1 for a missing kind drops out by itself. Whether the
    // area still reaches A is not checked; a caller that needs to know has to look for its end.
    return std::max(SearchBack(A + 1, "{I"), SearchBack(A + 1, "{O"));
}

// A margin at or before A has precedence over any that follows, however near. Only when there is
// none does the first one after A count: with an inner one at 40 and an outer one at 30, the
// result is 30.
int32_t TDCFile::GetRelevantMargin(int32_t A)
{
    const int32_t before = Pos2PosMargin(A);
    if (before >= 0)
        return before;
    const int32_t inner = Search(std::max(A, 0), "{I");
    const int32_t outer = Search(std::max(A, 0), "{O");
    if (outer >= 0 && (inner < 0 || outer < inner))
        return outer;
    return inner;
}

// With a negative M the margin relevant to N is read; otherwise the result is what all margin tags
// in N..M have in common. False means that no tag was found, and Mrg is then undefined.
bool TDCFile::GetMarginData(int32_t N, int32_t M, TMargin& Mrg)
{
    Mrg.Undefine();
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (N < 0)
        return false;
    if (M < 0) {
        const int32_t tag = GetRelevantMargin(N);
        if (tag < 0)
            return false;
        ReadMarginData(tag + 1, Mrg);
        return true;
    }
    bool found = false;
    for (const char* pattern : {"{I", "{O"}) {
        for (int32_t tag = SearchUntil(N, M, pattern); tag >= 0; tag = SearchUntil(tag + 1, M, pattern)) {
            TMargin one;
            ReadMarginData(tag + 1, one);
            if (found)
                Mrg.Schnitt(one);
            else
                Mrg = one;
            found = true;
        }
    }
    return found;
}

// Paragraph formats ---------------------------------------------------------

// The opening of the P area whose closing ends right before end, provided it
// lies in the same paragraph; a closing without one names no format.
int32_t TDCFile::OpeningInParagraph(int32_t end)
{
    // end lies just behind the three characters of the closing, so the search starts before them.
    // A CR LF on the way means the opening found belongs to an earlier paragraph.
    const int32_t opening = SearchBack(end - 4, "{P\\");
    if (opening < 0 || SearchUntil(opening, end - 4, "\r\n") >= 0)
        return -1;
    return opening;
}

// The P area stands among the tags before the paragraph's CR LF: after it
// only a section end may follow, and closings of areas ending there.
int32_t TDCFile::Pos2PosAbsatzFormat(int32_t A)
{
    int32_t p = ThisAbsatz(A);
    if (p <= 2)
        return -1;
    // The walk goes back from the paragraph end one tag at a time. In "{P\...\P}{S...\S}" it first
    // jumps from the end to the "{S", then meets "\P}" there and returns its opening. Other
    // closings, such as "\F}", are stepped over by their three characters, and ordinary text ends
    // the walk.
    while (p >= 4 && GetChar(p - 3) == '\\' && GetChar(p - 1) == '}') {
        const char letter = char(GetChar(p - 2));
        if (letter == 'P')
            return OpeningInParagraph(p);
        if (letter == 'S') {
            const int32_t opening = SearchBack(p - 4, "{S");
            if (opening < 0)
                return -1;
            p = opening;
        } else {
            p -= 3;
        }
    }
    return -1;
}

int32_t TDCFile::Pos2PosAllAbsatzFormat(int32_t A)
{
    // There is no walk over other tags here: the P closing has to stand directly before the end
    // that ThisAllAbsatz gives.
    const int32_t p = ThisAllAbsatz(A);
    if (p <= 2 || GetChar(p - 3) != '\\' || GetChar(p - 2) != 'P' || GetChar(p - 1) != '}')
        return -1;
    return OpeningInParagraph(p);
}

void TDCFile::Pos2AbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage)
{
    // The default is set first and the P area is read over it, so A is complete even for a
    // paragraph without one.
    A = Ab;
    if (ParaVorlage) {
        ParaVorlage->Name.clear();
        ParaVorlage->ID = -1;
    }
    const int32_t tag = Pos2PosAbsatzFormat(N);
    if (tag >= 0)
        GetAbsatz(tag, A, ParaVorlage);
}

void TDCFile::Pos2AllAbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* ParaVorlage)
{
    A = Ab;
    if (ParaVorlage) {
        ParaVorlage->Name.clear();
        ParaVorlage->ID = -1;
    }
    const int32_t tag = Pos2PosAllAbsatzFormat(N);
    if (tag >= 0)
        GetAbsatz(tag, A, ParaVorlage);
}

int32_t TDCFile::Pos2ParaVorlID(int32_t A)
{
    TAbsatz abs;
    TParaVorl vorlage;
    Pos2AllAbsatzFormat(A, abs, &vorlage);
    // A paragraph without a template reports 0 instead of the -1 used while reading.
    return std::max(vorlage.ID, 0);
}

int32_t TDCFile::TrueAbstVor(int32_t AV, int32_t A)
{
    TDateiFormatBasic* format = DateiFormat();
    const int32_t start = AbsatzBeginn(A);
    if (format == nullptr || start <= 2)
        return AV;
    int32_t abst = 0, maxAdd = 0;
    // start - 2 is the CR LF of the paragraph before, so its template is asked for first and that
    // of A second. AV stays in force for the first paragraph, without a format, or when the format
    // has no entry for the pair.
    if (format->GetParaVorlAbst(Pos2ParaVorlID(start - 2), Pos2ParaVorlID(A), abst, maxAdd))
        return abst;
    return AV;
}

int32_t TDCFile::TrueAbstNach(int32_t AN, int32_t A)
{
    TDateiFormatBasic* format = DateiFormat();
    const int32_t end = ThisAbsatz(A);
    // The next paragraph begins at end + 2, behind the CR LF. At the end of the part there is none
    // to pair with, and AN stays.
    if (format == nullptr || end + 1 > PosLast() - 5)
        return AN;
    int32_t abst = 0, maxAdd = 0;
    if (format->GetParaVorlAbst(Pos2ParaVorlID(A), Pos2ParaVorlID(end + 2), abst, maxAdd))
        return abst;
    return AN;
}

// Other position queries ----------------------------------------------------

// Among openings at one place the order E, T, R, W decides.
char TDCFile::Pos2ReferenceTyp(int32_t A)
{
    // The nearest opening at or before A decides, whether or not its area has ended by then; 0
    // means there is none of the four.
    if (A < 0)
        return 0;
    char best = 0;
    int32_t bestAt = -1;
    for (const char letter : {'W', 'R', 'T', 'E'}) {
        const char pattern[3] = {'{', letter, 0};
        const int32_t at = SearchBack(A + 1, pattern);
        if (at >= 0 && at >= bestAt) {
            best = letter;
            bestAt = at;
        }
    }
    return best;
}

bool TDCFile::IsFootnoteReference(int32_t A)
{
    if (A < 0 || GetChar(A) != '{' || GetChar(A + 1) != 'W')
        return false;
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    TAppEintrag entry;
    // The order matters: entry.W1 means something only after ReadEintrag has filled the entry, and
    // a main file that is not a TTxtFile ends the test at once.
    return text != nullptr && ReadEintrag(A, entry, nullptr) && text->IsFootnote(entry.W1);
}

QString TDCFile::SequensInContext(int32_t A)
{
    // Avoids a doubled full stop: "3." followed by a "." in the text is given as "3".
    if (Sequens.endsWith(u'.') && GetChar(Pos2RightChar(A)) == '.')
        return Sequens.chopped(1);
    return Sequens;
}

void TDCFile::GetUsedTemplates(std::vector<int32_t>& T)
{
    // T is only added to, never cleared, so one list can collect the templates of several parts.
    for (int32_t tag = Search(0, "{P\\"); tag >= 0; tag = Search(tag + 1, "{P\\")) {
        TAbsatz abs = Ab;
        TParaVorl vorlage;
        GetAbsatz(tag, abs, &vorlage);
        AddOnce(T, vorlage.ID);
    }
}

void TDCFile::GetUsedFontTemplates(std::vector<int32_t>& T)
{
    for (int32_t tag = Search(0, "{F"); tag >= 0; tag = Search(tag + 1, "{F")) {
        TSchrift s;
        TFontVorl vorlage;
        GetSchrift(tag + 1, s, &vorlage);
        AddOnce(T, vorlage.ID);
    }
}

void TDCFile::GetUsedMargTemplates(std::vector<int32_t>& T)
{
    // Both kinds are searched together, so the ids come in the order of the text and not inner
    // margins first.
    for (int32_t tag = Search(0, QList<QByteArray>{"{I", "{O"}); tag >= 0;
         tag = Search(tag + 1, QList<QByteArray>{"{I", "{O"})) {
        TMargin mrg;
        TMargVorl vorlage;
        vorlage.ID = -1;
        ReadMarginData(tag + 1, mrg, &vorlage);
        AddOnce(T, vorlage.ID);
    }
}

bool TDCFile::IsWhiteSpace(int32_t N, int32_t M)
{
    // The dispatcher gathers its verdict while it runs over the markup, so WhiteSpace may be asked
    // only after RunUntil.
    TDCFileDispatcher walker(*this);
    walker.SetA(N);
    walker.RunUntil(M);
    return walker.WhiteSpace();
}
