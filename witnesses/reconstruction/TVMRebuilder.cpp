#include "witnesses/reconstruction/TVMRebuilder.h"

#include "core/formatpart/TFormatAppComm.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "core/text/PunctuationMarks.h"
#include "core/text/PlainText.h"
#include "core/text/WordChars.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/LemmaBounds.h"
#include "document/text/maintext/TTxtFile.h"

#include <QChar>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

constexpr char WordJoint = 29;
// Plain text of a reading's own text: the contents of sigla and of nested
// entries are no words of the witness.
constexpr int32_t OwnTextFlags = 0x20 | 0x40;

// Space separators and the bidirectional segment separators and white space.
bool IsWhite(char32_t c)
{
    if (c == 0)
        return false;
    const QChar::Direction d = QChar::direction(c);
    return QChar::category(c) == QChar::Separator_Space || d == QChar::DirS || d == QChar::DirWS;
}

// Bytes of the visible character at p that is no area.
int32_t CharBytes(TDCFile& F, int32_t p)
{
    const uint8_t b = F.GetChar(p);
    return b == '^' ? 2 : MarkupCharLen(b);
}

}  // namespace

TVMRebuilder::TVMRebuilder(TDatei& ADatei) : D(ADatei) {}

QByteArray TVMRebuilder::PlainText(TDCFile& F, int32_t A1, int32_t A2, bool separatorAsSpace, bool paragraphLines)
{
    if (A2 <= A1)
        return {};
    const int32_t flags = mpKeepCodes | (separatorAsSpace ? mpSeparatorAsSpace : 0);
    QByteArray plain = MarkupCodesToPlainA(F.GetPlainString(A1, A2 - 1, flags), false);
    plain.replace('\t', ' ');
    if (paragraphLines)
        return plain.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    plain.replace('\r', ' ');
    plain.replace("\n", "");
    return plain;
}

TTxtFile& TVMRebuilder::Text() const
{
    return *D.Format->TxtFile;
}

int32_t TVMRebuilder::LastWord() const
{
    TTxtFile& text = Text();
    return text.Pos2Wort(text.PosLast() - 6);
}

TVMRebuilder::TRange TVMRebuilder::Words(int32_t W1, int32_t W2) const
{
    TTxtFile& text = Text();
    int32_t A1 = 0, A2 = 0;
    text.Wort2Pos(W1, W2, A1, A2);
    if (text.GetChar(A2) == '\n')
        --A2;
    return {A1, std::min(A2, text.PosLast() - 5)};
}

void TVMRebuilder::TakeText(int32_t W1, int32_t W2, bool InVariant)
{
    if (W2 < W1)
        return;
    const TRange r = Words(W1, W2);
    OutTxt(Text(), r.start, r.end, InVariant);
}

// Numerals (Ethiopic, Roman) are no marks: they stay with the lemma's words.
TVMRebuilder::TRange TVMRebuilder::Core(int32_t W1, int32_t W2) const
{
    const TRange r = Words(W1, W2);
    int32_t end = std::max(r.start, std::min(r.end, LemmaEnd(Text(), W1, W2)));
    int32_t start = std::clamp(LemmaStart(Text(), W1, W2), r.start, end);
    const std::vector<TMark> head = Marks(r.start, start);
    for (auto m = head.rbegin(); m != head.rend() && QChar::isNumber(m->c); ++m)
        start = m->start;
    for (const TMark& m : Marks(end, r.end)) {
        if (!QChar::isNumber(m.c))
            break;
        end = m.end;
    }
    return {start, end};
}

void TVMRebuilder::TakeLemma(int32_t From, int32_t W1, int32_t W2, bool InVariant)
{
    if (W2 < From)
        return;
    const TRange r = Words(From, W2);
    OutTxt(Text(), r.start, std::max(r.start, Core(W1, W2).end), InVariant);
}

// The head's characters from its start, the tail's from its start (up to
// an area shown whole), with their positions.
std::vector<TVMRebuilder::TMark> TVMRebuilder::Marks(int32_t from, int32_t to) const
{
    TTxtFile& text = Text();
    std::vector<TMark> marks;
    for (int32_t p = from; p < to;) {
        const int32_t q = text.Pos2RightChar(p);
        if (q < p || q >= to || text.GetChar(q) == '{')
            break;
        const int32_t next = q + CharBytes(text, q);
        marks.push_back({q, next, text.GetWideCharExp(q)});
        p = next;
    }
    return marks;
}

// Marks that enclose the lemma alone: the head's last ones with the
// tail's first ones, pair by pair from the inside.
int32_t TVMRebuilder::EnclosingPairs(int32_t W1, int32_t W2) const
{
    const TRange r = Words(W1, W2), core = Core(W1, W2);
    const std::vector<TMark> head = Marks(r.start, core.start), tail = Marks(core.end, r.end);
    size_t n = 0;
    while (n < head.size() && n < tail.size() && MarksPair(head[head.size() - 1 - n].c, tail[n].c))
        ++n;
    return int32_t(n);
}

bool TVMRebuilder::TakeLemmaHead(int32_t W1, int32_t W2, bool InVariant, int32_t DropLast)
{
    const TRange r = Words(W1, W2);
    int32_t end = Core(W1, W2).start;
    if (DropLast > 0) {
        const std::vector<TMark> head = Marks(r.start, end);
        end = head.size() > size_t(DropLast) ? head[head.size() - size_t(DropLast)].start : r.start;
    }
    if (end <= r.start)
        return false;
    OutTxt(Text(), r.start, end, InVariant);
    return true;
}

void TVMRebuilder::TakeLemmaCore(int32_t W1, int32_t W2, bool InVariant)
{
    const TRange core = Core(W1, W2);
    if (!core.IsEmpty())
        OutTxt(Text(), core.start, core.end, InVariant);
}

// The marks left out are single characters, so that the markup around
// them stays whole.
bool TVMRebuilder::TakeLemmaTail(int32_t W1, int32_t W2, bool InVariant, int32_t DropRank, int32_t DropFirst,
                                 int32_t From)
{
    const TRange r = Words(W1, W2);
    int32_t from = From >= 0 ? From : Core(W1, W2).end;
    bool written = false;
    const auto out = [&](int32_t to) {
        if (from < to) {
            OutTxt(Text(), from, to, InVariant);
            written = true;
        }
    };
    if (DropRank > 0 || DropFirst > 0) {
        int32_t i = 0;
        for (const TMark& mark : Marks(from, r.end)) {
            const int32_t rank = ClauseMarkRank(mark.c);
            if (i++ < DropFirst || (rank > 0 && rank <= DropRank)) {
                out(mark.start);
                from = mark.end;
            }
        }
    }
    out(r.end);
    return written;
}

int32_t TVMRebuilder::TailRank(int32_t W) const
{
    if (W < 0)
        return 0;
    int32_t rank = 0;
    for (const TMark& mark : Marks(Core(W, W).end, Words(W, W).end))
        rank = std::max(rank, ClauseMarkRank(mark.c));
    return rank;
}

std::pair<int32_t, int32_t> TVMRebuilder::SeparatorBefore(int32_t W) const
{
    TTxtFile& text = Text();
    int32_t p1 = 0, A1 = 0, A2 = 0, q2 = 0;
    text.Wort2Pos(W - 1, p1, A1);
    if (text.GetChar(A1) == '\n')
        --A1;
    text.Wort2Pos(W, A2, q2);
    return {A1, std::min(A2, text.PosLast() - 5)};
}

// Outside readings each separator is written once; a reading set apart
// writes only the separators between its words.
void TVMRebuilder::TakeSpaceBefore(int32_t W, bool InVariant)
{
    if (FInSpan) {
        if (W > FSpanW1 && W <= FSpanW2) {
            const auto [A1, A2] = SeparatorBefore(W);
            OutTxt(Text(), A1, A2, InVariant);
        }
        return;
    }
    if (W <= 0 || W > LastWord() || (W == SpaceTaken && !InVariant))
        return;
    const auto [A1, A2] = SeparatorBefore(W);
    OutTxt(Text(), A1, A2, InVariant);
    if (!InVariant)
        SpaceTaken = W;
}

// One pass over the visible characters: leading white space moves the
// start, the run of white space after the last other character ends it.
// Markup between them stays with the text.
void TVMRebuilder::OutTrimTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant)
{
    bool leading = true;
    int32_t trailStart = -1;
    for (int32_t p = A1; p < A2;) {
        const int32_t q = F.Pos2RightChar(p);
        if (q < p || q >= A2)
            break;
        if (F.GetChar(q) == '{') {  // an area shown whole
            leading = false;
            trailStart = -1;
            const int32_t next = F.Right(q);
            if (next <= q)
                break;
            p = next;
            continue;
        }
        const bool white = IsWhite(F.GetWideCharExp(q));
        p = q + CharBytes(F, q);
        if (white && leading)
            A1 = p;
        else if (white && trailStart < 0)
            trailStart = q;
        else if (!white) {
            leading = false;
            trailStart = -1;
        }
    }
    if (trailStart >= 0)
        A2 = trailStart;
    if (A1 < A2)
        OutTxt(F, A1, A2, InVariant);
}

// A keyword is a word of its own (TFormatAppComm::StandsAlone).
bool TVMRebuilder::CutKeyword(TAppFile& App, int32_t T1, int32_t T2, const QString& plain, const QString& keyword)
{
    const QString k = keyword.trimmed();
    if (k.isEmpty())
        return false;
    qsizetype at = plain.indexOf(k, 0, Qt::CaseSensitive);
    while (at >= 0 && !TFormatAppComm::StandsAlone(plain, at, k))
        at = plain.indexOf(k, at + 1, Qt::CaseSensitive);
    if (at < 0)
        return false;
    int32_t B1 = -1, B2 = -1;
    constexpr int32_t CaseSensitive = 1;
    for (int32_t from = T1;; from = B1 + 1) {
        if (App.FindString(nullptr, from, T2, k, CaseSensitive, B1, B2) <= 0 || B1 < T1 || B2 > T2 + 1 || B2 <= B1)
            return true;  // the flag counts all the same; the ranges stay
        // A keyword in a siglum area is none: the area holds a siglum, or
        // text of a file written where a reading would take it for one.
        if (App.Pos2Flag(std::max(App.Pos2RightChar(B1), B1)).HasFlag(TTextFlags::KindSiglum))
            continue;
        if (B1 == T1 || !k.front().isLetterOrNumber() || !QChar::isLetter(App.GetPreviousWideChar(B1)))
            break;
    }
    for (size_t i = 0; i < FRanges.size(); ++i) {
        const TRange r = FRanges[i];
        if (r.start <= B1 && B2 <= r.end) {
            FRanges[i] = {r.start, B1};
            FRanges.insert(FRanges.begin() + qsizetype(i) + 1, TRange{B2, r.end});
            break;
        }
    }
    return true;
}

void TVMRebuilder::ReadKeywords(TAppFile& App, int32_t T1, int32_t T2, const QString& plain)
{
    const TFormatAppComm& comm = D.Format->AppComm;
    const auto cut = [&](const QString& k) { return CutKeyword(App, T1, T2, plain, k); };
    FCommOm = cut(comm.om);
    FCommAdd = cut(comm.add);
    FCommPraem = cut(comm.praem);
    FCommIter = cut(comm.iter);
    FCommTr = cut(comm.tr);
    FCommPos = cut(TFormatAppComm::Above) || cut(TFormatAppComm::Margin);
    FCommAcPc = cut(TFormatAppComm::BeforeCorrection) || cut(TFormatAppComm::AfterCorrection);
}

// A siglum area without an identifier is a digit of the text written as a
// siglum, no witness: it is text of the reading.
bool TVMRebuilder::IsBlank(TAppFile& App, const TRange& r) const
{
    return r.IsEmpty()
        || (App.GetPlainWideString(r.start, r.end - 1, OwnTextFlags, D.InterpunktPlus(), D.InterpunktMinus())
                .trimmed()
                .isEmpty()
            && App.SearchUntil(r.start, r.end - 1, "{V\\") < 0);
}

// A reading whose own text begins (or ends) with a mark writes its own
// marks there, not the lemma's: "dd;" for "bb," is no "dd;,".
bool TVMRebuilder::OwnMarkAt(TAppFile& App, bool atEnd) const
{
    QString own;
    for (const TRange& r : FRanges)
        if (!IsBlank(App, r))
            own += App.GetPlainWideString(r.start, r.end - 1, mpKeepCodes);
    return ReadingHasOwnMarks(own, atEnd, D.InterpunktMinus(), D.InterpunktPlus());
}

// An omission that says it has no marks leaves out the lemma's marks too.
bool TVMRebuilder::OmitsMarks(TAppFile& App) const
{
    QString rest;
    for (const TRange& r : FRanges)
        if (!r.IsEmpty())
            rest += App.GetPlainWideString(r.start, r.end - 1, mpKeepCodes);
    return rest.trimmed() == QLatin1StringView(NoMarkCode);
}

bool TVMRebuilder::HasOwnText(TAppFile& App) const
{
    return std::any_of(FRanges.begin(), FRanges.end(), [&](const TRange& r) { return !IsBlank(App, r); });
}

bool TVMRebuilder::GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET, int32_t T1, int32_t T2,
                              int32_t K1, int32_t K2, bool NotPositive)
{
    FCommAdd = FCommPraem = FCommIter = FCommOm = FCommTr = FCommPos = FCommAcPc = false;
    TAppEintrag E;
    if (!App.ReadEintrag(ET, E, nullptr))
        return false;
    const QString plain = T2 >= T1 ? App.GetPlainWideString(T1, T2, 0, D.InterpunktPlus(), D.InterpunktMinus())
                                   : QString();
    if (!NotPositive && K1 < 0 && plain.trimmed().isEmpty())
        return false;
    FRanges = {TRange{T1, T2 + 1}};
    // Keywords are words of the reading's own text, never of a siglum area.
    ReadKeywords(App, T1, T2,
                 T2 >= T1 ? App.GetPlainWideString(T1, T2, mpDropSigla, D.InterpunktPlus(), D.InterpunktMinus())
                          : QString());
    const bool ownText = HasOwnText(App);
    if (!AcceptVariant())
        return false;

    if (FCommAdd && !FCommAcPc && K1 < 0)
        Addition(App, NextTextWord, E.W1, E.W2);
    else if (FCommPraem && !FCommAcPc && K1 < 0)
        Prefix(App, NextTextWord, E.W1, E.W2);
    else if (FCommPos || FCommAcPc || FCommAdd || FCommPraem || ((FCommIter || FCommOm) && ownText) || K1 > 0)
        InNote(App, NextTextWord, E.W1, E.W2, T1, T2, K1, K2, ownText);
    else if (FCommTr && !ownText && E.W2 == E.W1 + 1)
        Transposition(NextTextWord, E.W1, E.W2);
    else
        Replacement(App, NextTextWord, W, E.W1, E.W2, ownText);
    return true;
}

// The added text follows the lemma and goes before the lemma's tail; a
// leading hyphen joins it to the lemma.
void TVMRebuilder::Addition(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2)
{
    TakeLemma(NextTextWord, W1, W2, true);
    const int32_t coreEnd = Core(W1, W2).end;
    const int32_t tailFrom = AdditionTailStart(W1, W2);
    if (tailFrom > coreEnd)
        OutTxt(Text(), coreEnd, tailFrom, true);
    bool tailTaken = !HasOwnText(App);
    if (tailTaken)
        TakeLemmaTail(W1, W2, true, 0, 0, tailFrom);
    const auto first = std::find_if(FRanges.begin(), FRanges.end(), [](const TRange& r) { return !r.IsEmpty(); });
    if (first == FRanges.end()) {
        if (!FInSpan)
            AppendText(" ");  // the separator after the lemma
    } else {
        const int32_t limit = std::min(first->end, App.PosLast() - 5);
        int32_t p = first->start;
        while (p < limit && App.GetChar(p) == ' ')
            ++p;
        if (p < limit && App.GetChar(p) == '-') {
            AppendText(QByteArray(1, WordJoint));
            first->start = p + 1;
        } else if (p + 1 < limit && App.GetChar(p) == '^' && App.GetChar(p + 1) == '+') {
            AppendText(QByteArray(1, WordJoint));
            first->start = p + 2;
        } else {
            AppendText(" ");
        }
    }
    for (const TRange& r : FRanges) {
        if (IsBlank(App, r))
            continue;
        OutTrimTxt(App, r.start, r.end, false);
        if (!std::exchange(tailTaken, true))
            TakeLemmaTail(W1, W2, true, 0, 0, tailFrom);
        TakeSpaceBefore(W2 + 1, false);
    }
    NextTextWord = W2 + 1;
}

// In a span of its own an addition follows the whole span, its marks
// included ("bb, xx"); elsewhere it goes before the lemma's tail.
int32_t TVMRebuilder::AdditionTailStart(int32_t W1, int32_t W2) const
{
    return FWholeSpan && FInSpan ? Words(W1, W2).end : Core(W1, W2).end;
}

// The prefix goes before the lemma, after its head; a trailing hyphen
// joins it to the lemma.
void TVMRebuilder::Prefix(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2)
{
    TakeText(NextTextWord, W1 - 1, true);
    const auto last = std::find_if(FRanges.rbegin(), FRanges.rend(), [](const TRange& r) { return !r.IsEmpty(); });
    if (last == FRanges.rend()) {
        if (!FInSpan)
            AppendText(" ");
        TakeLemmaHead(W1, W2, true);
    } else {
        TakeSpaceBefore(W1, false);
        TakeLemmaHead(W1, W2, true);
        const auto lastIt = last.base() - 1;
        for (auto it = FRanges.begin(); it <= lastIt; ++it) {
            if (IsBlank(App, *it))
                continue;
            TRange r = *it;
            QByteArray after = " ";
            if (it == lastIt) {
                int32_t p = r.end;
                while (p > r.start && App.GetChar(p - 1) == ' ')
                    --p;
                if (p > r.start && App.GetChar(p - 1) == '-' && !(p - 2 >= r.start && App.GetChar(p - 2) == '^')) {
                    r.end = p - 1;
                    after = QByteArray(1, WordJoint);
                } else if (p - 2 >= r.start && App.GetChar(p - 2) == '^' && App.GetChar(p - 1) == '+') {
                    r.end = p - 2;
                    after = QByteArray(1, WordJoint);
                }
            }
            OutTrimTxt(App, r.start, r.end, false);
            AppendText(after);
        }
    }
    TakeLemmaCore(W1, W2, true);
    TakeLemmaTail(W1, W2, true);
    TakeSpaceBefore(W2 + 1, false);
    NextTextWord = W2 + 1;
}

// The lemma stays and the reading goes into a note after it.
void TVMRebuilder::InNote(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2, int32_t T1, int32_t T2,
                          int32_t K1, int32_t K2, bool ownText)
{
    TakeText(NextTextWord, W1 - 1, false);
    BeginVariant();
    TakeSpaceBefore(W1, false);
    TakeText(W1, W2, false);
    EndLemma();
    TakeSpaceBefore(W2 + 1, false);
    BeginNote();
    if (ownText || FCommPos || FCommAcPc || FCommIter)
        NoteText(App, T1, T2 + 1);
    if (K1 > 0) {
        NoteLiteral(" ");
        NoteText(App, K1, K2 + 1);
    }
    EndNote();
    NextTextWord = W2 + 1;
}

// Two words change places; the marks before and after each of them stay
// where they stood.
void TVMRebuilder::Transposition(int32_t& NextTextWord, int32_t W1, int32_t W2)
{
    TakeText(NextTextWord, W1 - 1, false);
    TakeSpaceBefore(W1, false);
    TakeLemmaHead(W1, W1, false);
    TakeLemmaCore(W2, W2, false);
    TakeLemmaTail(W1, W1, false);
    TakeSpaceBefore(W2, false);
    TakeLemmaHead(W2, W2, false);
    TakeLemmaCore(W1, W1, false);
    TakeLemmaTail(W2, W2, false);
    TakeSpaceBefore(W2 + 1, false);
    NextTextWord = W2 + 1;
}

// A plain reading replaces the lemma between its head and its tail; an
// omission, and a reading without text and keywords, leave the lemma out.
void TVMRebuilder::Replacement(TAppFile& App, int32_t& NextTextWord, int32_t W, int32_t W1, int32_t W2,
                               bool ownText)
{
    TakeText(NextTextWord, W - 1, false);
    const bool spaceBefore = NextTextWord <= W;
    NextTextWord = W2 + 1;
    if (FCommIter) {
        Repetition(spaceBefore, W, W1, W2);
        return;
    }
    if (!ownText || FCommOm) {
        Omission(spaceBefore, W, W1, W2, OmitsMarks(App));
        return;
    }
    if (spaceBefore)
        TakeSpaceBefore(W, false);
    if (!OwnMarkAt(App, false))
        TakeLemmaHead(W1, W2, false);
    bool tailTaken = OwnMarkAt(App, true);
    for (const TRange& r : FRanges) {
        if (IsBlank(App, r))
            continue;
        OutTrimTxt(App, r.start, r.end, false);
        if (!std::exchange(tailTaken, true))
            TakeLemmaTail(W1, W2, false);
        TakeSpaceBefore(NextTextWord, false);
    }
}

// A repetition (never with text of its own here: that goes into a note)
// writes the lemma twice inside its head and tail, the separator between
// the two.
void TVMRebuilder::Repetition(bool spaceBefore, int32_t W, int32_t W1, int32_t W2)
{
    if (spaceBefore)
        TakeSpaceBefore(W, false);
    TakeLemmaHead(W1, W2, false);
    TakeLemmaCore(W1, W2, false);
    if (W2 + 1 <= LastWord()) {
        const auto [A1, A2] = SeparatorBefore(W2 + 1);
        OutTxt(Text(), A1, A2, false);
    } else {
        AppendText(" ");  // the last word has no separator after it to repeat
    }
    TakeLemmaCore(W1, W2, false);
    TakeLemmaTail(W1, W2, false);
    TakeSpaceBefore(W2 + 1, false);
}

// The lemma's words go, and so do the marks that enclose them alone ("b"
// in quotation marks or brackets); its other marks stay, and so do the
// separators that keep them apart from the words around. Without a head
// the separator before the lemma goes too, so that no double blank stays,
// unless it ends a paragraph; then the one after it goes, unless the tail
// needs it. Where the text before the lemma already ends in a clause mark,
// the tail's marks that are no stronger go with the lemma: "a, b, c"
// without b reads "a, c". With marksToo head and tail go as well.
void TVMRebuilder::Omission(bool spaceBefore, int32_t W, int32_t W1, int32_t W2, bool marksToo)
{
    if (FWholeSpan && FInSpan)
        return;
    const int32_t dropRank = TailRank(W - 1);
    const int32_t pairs = EnclosingPairs(W1, W2);
    if (!marksToo && int32_t(Marks(Words(W1, W2).start, Core(W1, W2).start).size()) > pairs) {
        if (spaceBefore)
            TakeSpaceBefore(W, false);
        TakeLemmaHead(W1, W2, false, pairs);
        if (TakeLemmaTail(W1, W2, false, dropRank, pairs))
            TakeSpaceBefore(W2 + 1, false);
        return;
    }
    int32_t A1 = 0, A2 = 0;
    if (W > 0)
        std::tie(A1, A2) = SeparatorBefore(W);
    if (spaceBefore && W > 0 && Text().GetChar(A1) == '\r')
        TakeSpaceBefore(W, false);
    const bool separated = W <= 0 || SpaceTaken == W;
    if ((!marksToo && TakeLemmaTail(W1, W2, false, dropRank, pairs)) || !separated)
        TakeSpaceBefore(W2 + 1, false);
}

void TVMRebuilder::SetReadingSpan(int32_t W1, int32_t W2)
{
    FInSpan = true;
    FSpanW1 = W1;
    FSpanW2 = W2;
}
