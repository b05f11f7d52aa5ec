#include "witnesses/reconstruction/TVMRebuilder.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/PlainText.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/LemmaEnd.h"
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

QByteArray TVMRebuilder::PlainText(TDCFile& F, int32_t A1, int32_t A2, bool separatorAsSpace)
{
    if (A2 <= A1)
        return {};
    const int32_t flags = mpKeepCodes | (separatorAsSpace ? mpSeparatorAsSpace : 0);
    QByteArray plain = MarkupCodesToPlainA(F.GetPlainString(A1, A2 - 1, flags), false);
    plain.replace('\t', ' ').replace('\r', ' ');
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

void TVMRebuilder::TakeLemma(int32_t From, int32_t W1, int32_t W2, bool InVariant)
{
    if (W2 < From)
        return;
    const TRange r = Words(From, W2);
    const int32_t end = std::max(r.start, std::min(r.end, LemmaEnd(Text(), W1, W2)));
    OutTxt(Text(), r.start, end, InVariant);
}

bool TVMRebuilder::TakeLemmaTail(int32_t W1, int32_t W2, bool InVariant)
{
    const TRange r = Words(W1, W2);
    const int32_t start = std::max(r.start, LemmaEnd(Text(), W1, W2));
    if (start >= r.end)
        return false;
    OutTxt(Text(), start, r.end, InVariant);
    return true;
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

// Outside readings each separator is written once.
void TVMRebuilder::TakeSpaceBefore(int32_t W, bool InVariant)
{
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

bool TVMRebuilder::CutKeyword(TAppFile& App, int32_t T1, int32_t T2, const QString& plain, const QString& keyword)
{
    const QString k = keyword.trimmed();
    if (k.isEmpty() || !plain.contains(k, Qt::CaseSensitive))
        return false;
    int32_t B1 = -1, B2 = -1;
    constexpr int32_t CaseSensitive = 1;
    if (App.FindString(nullptr, T1, T2, k, CaseSensitive, B1, B2) <= 0 || B1 < T1 || B2 > T2 + 1 || B2 <= B1)
        return true;  // the flag counts all the same; the ranges stay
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
    FCommPos = cut(QStringLiteral("sl.")) || cut(QStringLiteral("mg."));
    FCommAcPc = cut(QStringLiteral("ac.")) || cut(QStringLiteral("pc."));
}

bool TVMRebuilder::IsBlank(TAppFile& App, const TRange& r) const
{
    return r.IsEmpty()
        || App.GetPlainWideString(r.start, r.end - 1, OwnTextFlags, D.InterpunktPlus(), D.InterpunktMinus())
               .trimmed()
               .isEmpty();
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
    ReadKeywords(App, T1, T2, plain);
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
    bool tailTaken = !HasOwnText(App);
    if (tailTaken)
        TakeLemmaTail(W1, W2, true);
    const auto first = std::find_if(FRanges.begin(), FRanges.end(), [](const TRange& r) { return !r.IsEmpty(); });
    if (first == FRanges.end()) {
        AppendText(" ");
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
            TakeLemmaTail(W1, W2, true);
        TakeSpaceBefore(W2 + 1, false);
    }
    NextTextWord = W2 + 1;
}

// The prefix goes before the lemma; a trailing hyphen joins it to the lemma.
void TVMRebuilder::Prefix(TAppFile& App, int32_t& NextTextWord, int32_t W1, int32_t W2)
{
    TakeText(NextTextWord, W1 - 1, true);
    const auto last = std::find_if(FRanges.rbegin(), FRanges.rend(), [](const TRange& r) { return !r.IsEmpty(); });
    if (last == FRanges.rend()) {
        AppendText(" ");
    } else {
        TakeSpaceBefore(W1, false);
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
    TakeText(W1, W2, true);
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

// Two words change places; what stood after each of them (punctuation and
// separator) stays where it stood.
void TVMRebuilder::Transposition(int32_t& NextTextWord, int32_t W1, int32_t W2)
{
    TakeText(NextTextWord, W1 - 1, false);
    TakeSpaceBefore(W1, false);
    TakeLemma(W2, W2, W2, false);
    TakeLemmaTail(W1, W1, false);
    TakeSpaceBefore(W2, false);
    TakeLemma(W1, W1, W1, false);
    TakeLemmaTail(W2, W2, false);
    TakeSpaceBefore(W2 + 1, false);
    NextTextWord = W2 + 1;
}

// A plain reading replaces the lemma, and the lemma's tail follows it; an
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
        Omission(spaceBefore, W, W1, W2);
        return;
    }
    if (spaceBefore)
        TakeSpaceBefore(W, false);
    bool tailTaken = false;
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
// writes the lemma twice, the separator between the two, then the tail.
void TVMRebuilder::Repetition(bool spaceBefore, int32_t W, int32_t W1, int32_t W2)
{
    if (spaceBefore)
        TakeSpaceBefore(W, false);
    TakeLemma(W1, W1, W2, false);
    if (W2 + 1 <= LastWord()) {
        const auto [A1, A2] = SeparatorBefore(W2 + 1);
        OutTxt(Text(), A1, A2, false);
    } else {
        AppendText(" ");  // the last word has no separator after it to repeat
    }
    TakeLemma(W1, W1, W2, false);
    TakeLemmaTail(W1, W2, false);
    TakeSpaceBefore(W2 + 1, false);
}

// The lemma's words go, its tail stays after the text before them. The
// separator before them goes too, so that no double blank stays, unless it
// ends a paragraph; then the one after them goes, unless the tail needs it.
void TVMRebuilder::Omission(bool spaceBefore, int32_t W, int32_t W1, int32_t W2)
{
    int32_t A1 = 0, A2 = 0;
    if (W > 0)
        std::tie(A1, A2) = SeparatorBefore(W);
    if (spaceBefore && W > 0 && Text().GetChar(A1) == '\r')
        TakeSpaceBefore(W, false);
    const bool separated = W <= 0 || SpaceTaken == W;
    if (TakeLemmaTail(W1, W2, false) || !separated)
        TakeSpaceBefore(W2 + 1, false);
}
