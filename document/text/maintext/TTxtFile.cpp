/*
 * Converts between byte positions and word numbers and keeps both valid while the text changes. A
 * conversion counts delimiters from the nearest of a few cached anchors rather than from the start
 * of the text, and leaves a new anchor behind. Insert gathers word numbers and the coming shift
 * while the text is still old, lets the base class replace the text, and reports the changed words
 * afterwards; the anchors move during the base call, through NotifyAfterInsert. Synchronisation
 * values express a word as a count of passed boundaries plus a fraction of the current stretch.
 */
#include "document/text/maintext/TTxtFile.h"

#include "core/numbers/NumberParsing.h"
#include "core/text/PlainText.h"
#include "core/text/UnicodeText.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "resources/StringTable.h"

#include <QList>
#include <cmath>
#include <cstring>

namespace {

// The same four bytes are tested in CountDelimiters, SplitAtDelimiters and IsDelimiter; if one of
// these differed, word numbers would disagree. LF is left out so that a CR LF counts once.
constexpr const char* Delimiters = " \r\t\x1d";
constexpr int32_t LongReplacement = 3069;  // replacements this long are taken to touch words
constexpr int32_t PlainMode = mpWordCharsOnly;
constexpr int32_t SyncBlock = 100000;     // "s+" starts a new block of synchronisation values

int32_t CountDelimiters(const char* bytes, int32_t count)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        n += (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\t' || bytes[i] == 29) ? 1 : 0;
    return n;
}

// Empty pieces are kept, so n delimiters give n + 1 pieces: "a  b" gives "a", "" and "b". The LF
// of a CR LF begins the following piece.
QList<QByteArray> SplitAtDelimiters(const QByteArray& s)
{
    QList<QByteArray> parts{QByteArray()};
    for (char c : s) {
        if (c == ' ' || c == '\r' || c == '\t' || c == 29)
            parts.append(QByteArray());
        else
            parts.back().append(c);
    }
    return parts;
}

int32_t CountOf(const QByteArray& s, const char* what)
{
    return int32_t(s.count(what));
}

// Restores MonitorWords when an edit that switched it off ends, also on failure.
class TMonitorWordsGuard {
public:
    // The caller chooses the value left behind, which need not be the one found on entry.
    TMonitorWordsGuard(TTxtFile& part, bool during, bool after) : FPart(part), FAfter(after)
    {
        FPart.SetMonitorWords(during);
    }
    ~TMonitorWordsGuard() { FPart.SetMonitorWords(FAfter); }
    TMonitorWordsGuard(const TMonitorWordsGuard&) = delete;
    TMonitorWordsGuard& operator=(const TMonitorWordsGuard&) = delete;

private:
    TTxtFile& FPart;
    bool FAfter;
};

}  // namespace

std::unique_ptr<TTxtFile> TTxtFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName)
{
    std::unique_ptr<TTxtFile> part(new TTxtFile(TPhysicalStore{}, AName, false));
    part->InitPhysical(ADatei);
    part->ResetAll();
    return part;
}

std::unique_ptr<TTxtFile> TTxtFile::CreateVirtual(TDateiBasic* ADatei, const char* PC)
{
    std::unique_ptr<TTxtFile> part(new TTxtFile(TVirtualStore{}));
    part->InitVirtual(ADatei, PC);
    part->ResetAll();
    return part;
}

void TTxtFile::ResetAll()
{
    // Position 1 with word 0 holds for any text, so a reset anchor is never wrong, only far away.
    WortPosArr.fill(TWortPos{});
    DropChapterCache();
    FLinePositions.clear();
    KapitelZeile = TTextStatus();
}

void TTxtFile::OnMetricChange()
{
    ResetAll();
    TAbschnittFile::OnMetricChange();
}

void TTxtFile::OnDocumentFormatChange()
{
    // Word anchors count bytes of the text, which a format change leaves alone, so only the line
    // data go.
    FLinePositions.clear();
    KapitelZeile = TTextStatus();
    TAbschnittFile::OnDocumentFormatChange();
}

QString TTxtFile::Caption() const
{
    return LoadStr(1);
}

// The section text is read whole: a cut one would lose the fields beyond
// the cut. A damaged one keeps what was read before the damage.
void TTxtFile::Pos2Abschnitt(int32_t N, TAbschnitt& A)
{
    // Starting from the part's own format gives A a usable value on each early return below.
    A = Abschnitt;
    const int32_t tag = Pos2PosAbschnitt(N);
    if (tag < 0)
        return;
    const int32_t contentStart = tag + 3;  // after "{S\"
    const int32_t contentEnd = Search(contentStart, "\\");
    // Covers a missing backslash (-1) as well as an empty tag: in "{S\\S}" the closing backslash
    // sits at contentStart itself.
    if (contentEnd <= contentStart)
        return;
    try {
        A.FromString(GetAnsiString(contentStart, contentEnd - 1));
    } catch (const EConvertError&) {
    }
}

// Word numbers --------------------------------------------------------------------

// The position after the delimiter at q, past the LF of a CR LF.
int32_t TTxtFile::AfterDelimiter(int32_t q)
{
    return (GetChar(q) == '\r' && GetChar(q + 1) == '\n') ? q + 2 : q + 1;
}

// The start of the word that contains A.
int32_t TTxtFile::WordStartBefore(int32_t A)
{
    // The search begins at A - 1, so a delimiter at A still belongs to the word it ends. In "ab
    // cd" position 3 gives 1 and position 4 gives 4. For A on the LF of a CR LF the result is A +
    // 1.
    for (int32_t q = std::min(A, PosLast()) - 1; q >= 1; --q)
        if (IsDelimiter(GetChar(q)))
            return AfterDelimiter(q);
    return 1;
}

// The start of the word after the one starting at A; PosLast - 3 at the end.
int32_t TTxtFile::NextWordStart(int32_t A)
{
    for (int32_t q = A; q <= PosLast() - 5; ++q)
        if (IsDelimiter(GetChar(q)))
            return AfterDelimiter(q);
    return PosLast() - 3;
}

int32_t TTxtFile::Pos2Wort(int32_t A)
{
    if (A <= 0)
        return 0;
    TWortPos from{0, 0};
    for (const TWortPos& anchor : WortPosArr)
        if (std::abs(anchor.Pos - A) < std::abs(from.Pos - A))
            from = anchor;
    // An anchor behind A is counted back from: with word 20 at position 100 and two delimiters in
    // 90 to 99, position 90 is in word 18.
    int32_t w = from.Wort;
    if (from.Pos < A)
        w += CountChars(from.Pos, A - 1, Delimiters);
    else if (from.Pos > A)
        w -= CountChars(A, from.Pos - 1, Delimiters);
    // No delimiter lies between the word's start and A, so w holds for the start as well and can
    // be stored with it.
    const int32_t start = WordStartBefore(A);
    if (start <= PosLast() - 5)
        StoreAnchor({start, w});
    return w;
}

int32_t TTxtFile::NearestAnchor(int32_t W) const
{
    int32_t best = 0;
    for (int32_t i = 1; i < AnchorCount; ++i)
        if (std::abs(WortPosArr[i].Wort - W) < std::abs(WortPosArr[best].Wort - W))
            best = i;
    return best;
}

void TTxtFile::Wort2Pos(int32_t W, int32_t& WP1, int32_t& WP2)
{
    W = std::max(W, 0);
    const int32_t end = PosLast() - 4;
    int32_t start = 1;
    bool found = true;
    if (W > 0) {
        TWortPos from = WortPosArr[NearestAnchor(W)];
        // The start of the text is nearer than the best anchor: for W = 10 and an anchor at word
        // 50, 10 is below 40.
        if (W < std::abs(from.Wort - W))
            from = TWortPos{};
        int32_t c = from.Wort;
        found = false;
        if (W > c) {
            // The W-th delimiter lies at or after the anchor.
            for (int32_t q = from.Pos; q <= PosLast() - 5 && !found; ++q)
                if (IsDelimiter(GetChar(q)) && ++c == W) {
                    start = AfterDelimiter(q);
                    found = true;
                }
        } else {
            // Going back from word 5, the delimiters met are numbers 5, 4, 3 and so on, and word 3
            // starts after number 3. Equality comes here too and ends at the first delimiter met.
            for (int32_t q = from.Pos - 1; q >= 1 && !found; --q)
                if (IsDelimiter(GetChar(q)) && c-- == W) {
                    start = AfterDelimiter(q);
                    found = true;
                }
        }
        // W lies beyond the last word; the result is then the end of the text, and no anchor is
        // stored for it.
        if (!found)
            start = end;
    }
    if (found && start <= PosLast() - 5)
        StoreAnchor({start, W});
    WP1 = std::min(start, end);
    // WP2 includes the delimiter that ends the word, with the LF of a CR LF: in "ab cd" word 0
    // runs from 1 to 3.
    WP2 = std::min(end, NextWordStart(WP1) - 1);
}

void TTxtFile::Wort2Pos(int32_t W1, int32_t W2, int32_t& WP1, int32_t& WP2)
{
    // The words may come in either order; WP1 is the start of the lower one and WP2 the end of the
    // higher one.
    int32_t dummy = 0;
    Wort2Pos(std::min(W1, W2), WP1, dummy);
    if (W1 == W2)
        WP2 = dummy;
    else
        Wort2Pos(std::max(W1, W2), dummy, WP2);
}

int32_t TTxtFile::Wort2Pos(int32_t W)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(W, WP1, WP2);
    return WP1;
}

int32_t TTxtFile::Wort2Pos2(int32_t W)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(W, WP1, WP2);
    return WP2;
}

// The slot is the highest one whose word is not above the new one; while
// slot 1 still holds word 0 the lower entries move down to make room.
void TTxtFile::StoreAnchor(const TWortPos& anchor)
{
    int32_t slot = 0;
    for (int32_t i = AnchorCount - 1; i >= 1; --i)
        if (WortPosArr[i].Wort <= anchor.Wort) {
            slot = i;
            break;
        }
    // Keeps the anchors ascending by word. From 0, 0, 0, 3, 7, storing 9 gives 0, 0, 3, 7, 9. Once
    // slot 0 holds a later word, the chosen slot is overwritten instead, as it also is when it
    // already has this word.
    if (slot > 0 && WortPosArr[0].Wort == 0 && WortPosArr[slot].Wort != anchor.Wort)
        for (int32_t j = 0; j < slot; ++j)
            WortPosArr[j] = WortPosArr[j + 1];
    WortPosArr[slot] = anchor;
}

bool TTxtFile::WordStartsPhrase(int32_t W)
{
    TMarkupWalker walker(*this);
    int32_t p = Wort2Pos(W);
    for (;;) {
        if (p <= 1)
            return true;
        const int32_t next = walker.Left(p);
        // Also ends the walk when Left makes no progress, which would otherwise loop forever.
        if (next >= p || next <= 1)
            return true;
        p = next;
        const int32_t at = walker.Pos2RightChar(p);
        const uint8_t b = GetChar(at);
        if (b == '\n' || (b == '\r' && GetChar(at + 1) == '\n'))
            return true;
        const TUnicodeCategory cat = GeneralCategory(uint32_t(GetWideChar(at)));
        if (cat == TUnicodeCategory::Pf)
            return true;
        // Depends on the order of the TUnicodeCategory values: those up to Lo answer false, and
        // the rest apart from Pf are stepped over to the left.
        if (cat <= TUnicodeCategory::Lo)
            return false;
    }
}

bool TTxtFile::IsFootnote(int32_t W)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(W, WP1, WP2);
    // The flag is read one byte into the word, so the word needs at least two bytes, its delimiter
    // included.
    return WP2 - WP1 >= 1 && Pos2Flag(WP1 + 1).HasFlag(TTextFlags::KindFootnote);
}

bool TTxtFile::Wort2RefWort(int32_t A, int32_t& W)
{
    // The space in such markup is itself a delimiter, so the visible character behind it already
    // belongs to a later word than A does.
    const int32_t visible = TMarkupWalker(*this).Pos2RightChar(A);
    if (A < 0 || visible < A || SearchUntil(A, visible, "{ ") < 0)
        return false;
    ++W;
    return true;
}

void TTxtFile::GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2)
{
    // A negative M stands for a single position N; otherwise the two may come in either order.
    const int32_t lo = M < 0 ? N : std::min(N, M);
    const int32_t hi = M < 0 ? N : std::max(N, M);
    W1 = Pos2Wort(lo);
    W2 = M < 0 ? W1 : Pos2Wort(hi);
    if (Wort2RefWort(lo, W1) && lo != hi)
        Wort2RefWort(hi, W2);
}

// Synchronisation values ------------------------------------------------------------

// The next boundary after from, -1 when none; k is raised by an "s+" command.
int32_t TTxtFile::NextSyncBoundary(int32_t from, uint8_t FileSync, int32_t& k)
{
    // A paragraph boundary is the position behind a CR LF, so the search can start at from; the
    // tag searches below start one further on, or they would find the tag at from again.
    if (FileSync == 1) {
        const int32_t end = Search(from, "\r\n");
        return end < 0 ? -1 : end + 2;
    }
    if (FileSync == 2)
        return Search(from + 1, "{C");
    TMarkupWalker walker(*this);
    for (int32_t q = Search(from + 1, "{Q\\"); q >= 0; q = Search(q + 1, "{Q\\")) {
        TCommandStr command;
        if (!walker.GetCommand(q + 1, command))
            continue;
        // Integer division moves to the next full block: 2 becomes 100000 and 100003 becomes
        // 200000.
        if (command.Command == "s+")
            k = (k / SyncBlock + 1) * SyncBlock;
        if (command.Command == "s" || command.Command == "s+")
            return q;
    }
    return -1;
}

void TTxtFile::DocumentSync(int32_t& Wort, double& Sync, uint8_t FileSync, bool ToSync)
{
    if (FileSync < 1 || FileSync > 3)
        return;
    const int32_t WP1 = ToSync ? Wort2Pos(Wort) : 0;
    // k counts the boundaries passed and b is the latest one. With chapter tags at 100 and 300, a
    // word at 150 gives 1 + 50 / 200 = 1.25, and 1.25 leads back to 100 + 50 = 150.
    int32_t k = 0;
    int32_t b = 0;
    for (;;) {
        int32_t raised = k;
        int32_t c = NextSyncBoundary(b, FileSync, raised);
        const bool last = c < 0 || c <= b;
        if (last)
            c = PosLast() - 5;
        const bool stop = last || (ToSync ? (WP1 < c || c >= PosLast() - 3) : Sync < raised + 1);
        if (stop) {
            // At least 1, as the last stretch can be empty and span is a divisor.
            const int32_t span = std::max(c - b, 1);
            if (ToSync) {
                Sync = raised + double(WP1 - b) / span;
            } else {
                // A value in the gap that a raised block leaves lies below raised; its negative
                // offset is held at 0, which gives the word at b.
                const double offset = std::nearbyint((Sync - raised) * span);
                Wort = Pos2Wort(b + int32_t(std::max(0.0, offset)));
            }
            return;
        }
        b = c;
        k = raised + 1;
    }
}

double TTxtFile::Wort2DocumentSync(int32_t W, uint8_t FileSync)
{
    double sync = 0;
    DocumentSync(W, sync, FileSync, true);
    return sync;
}

int32_t TTxtFile::DocumentSync2Wort(double S, uint8_t FileSync)
{
    int32_t word = 0;
    DocumentSync(word, S, FileSync, false);
    return word;
}

// Changing ---------------------------------------------------------------------------

// Whether the change alters the text of some word. Each delimiter-separated
// piece is compared on its own, so that moving a delimiter inside the range
// counts as a change of words.
bool TTxtFile::WordsTouched(int32_t N, int32_t M, const QByteArray& old, const char* PC, int32_t nOld, int32_t nNew)
{
    // Past this test both texts have equally many delimiters, so before and after have the same
    // size and can be compared by index.
    if (nOld != nNew || M - N >= LongReplacement)
        return true;
    const QString exclude = Events().InterpunktPlus();
    const QString include = Events().InterpunktMinus();
    const QList<QByteArray> before = SplitAtDelimiters(old);
    const QList<QByteArray> after = SplitAtDelimiters(QByteArray(PC));
    bool touched = false;
    // Comparing plain text lets a change of markup alone pass as no change. Turning "a b" into "ab
    // " is found, since "a" differs from "ab".
    for (qsizetype i = 0; i < before.size() && !touched; ++i)
        touched = MarkupToPlain(before[i], PlainMode, exclude, include)
                  != MarkupToPlain(after[i], PlainMode, exclude, include);
    // Typing inside a command changes no word. The text is still the old
    // one here, so the part's area-stack cache holds and spares a walk from
    // the start.
    if (touched && strpbrk(PC, "{}") == nullptr && SearchUntil(N, M, "}") < 0
        && Pos2Flag(N).HasFlag(TTextFlags::KindCommand))
        touched = false;
    return touched;
}

void TTxtFile::KeepHeaderSections(int32_t N, const QByteArray& old, const char* PC)
{
    if (HdlFile == nullptr)
        return;
    const QByteArray added(PC);
    // Works with the net number of section tags and runs before the text changes, so N still names
    // the old section. Two tags gained add two header sections after that one; a tag lost deletes
    // it.
    for (int32_t gained = CountOf(added, "{S") - CountOf(old, "{S"); gained != 0;) {
        if (gained > 0) {
            HdlFile->NeuerAbschnitt(Pos2nAbschnitt(N));
            --gained;
        } else {
            HdlFile->DelAbschnitt(Pos2nAbschnitt(N));
            ++gained;
        }
    }
}

void TTxtFile::Insert(int32_t N, int32_t M, const char* PC)
{
    // N and M themselves stay and only N + 1 to M - 1 is replaced. Empty text for an empty range
    // does nothing, and neither does a range outside the text.
    if (PC == nullptr || N < 0 || M <= N || M > PosLast() || (M == N + 1 && *PC == 0) || InsertIsIdentical(N, M, PC))
        return;
    TDocumentEvents& events = Events();
    if (FMonitorWords)
        events.TextChangedFrom(N);
    DropChapterCache();
    DropLinesFrom(N);

    const QByteArray old = GetAnsiString(N + 1, M - 1);
    const int32_t lPC = int32_t(strlen(PC));
    const int32_t nOld = CountDelimiters(old.constData(), int32_t(old.size()));
    const int32_t nNew = CountDelimiters(PC, lPC);
    const bool touched = WordsTouched(N, M, old, PC, nOld, nNew);
    int32_t W1 = 0;
    int32_t W21 = 0;
    if (FMonitorWords && (touched || nOld > 0)) {
        if (!events.UndoOperating())
            events.BeforeTextChange();
        // Must be asked while the text is old. With W1 = 40, two delimiters removed and three
        // inserted, words 40 to 42 become 40 to 43.
        W1 = Pos2Wort(N + 1);
        W21 = W1 + nOld;
    }
    // For N = 10, M = 14 and five new bytes, three bytes are replaced and DP is 2.
    const int32_t DP = lPC + N - M + 1;
    // THdlFile raises ManagingHeader during its own section changes; no header sections are added
    // or deleted from here meanwhile.
    if (events.ManagingHeader <= 0)
        KeepHeaderSections(N, old, PC);

    TAnchorShift shift;
    shift.Pending = true;
    shift.N = N;
    shift.M = M;
    shift.DP = DP;
    shift.nDiff = nNew - nOld;
    const bool anchorInRange = std::any_of(WortPosArr.begin(), WortPosArr.end(),
                                           [N, M](const TWortPos& a) { return a.Pos >= N && a.Pos <= M; });
    if (N >= 3 && anchorInRange) {
        // The word start at N - 1 lies before the replaced bytes, so it stays valid and can stand
        // in for anchors that the change destroys.
        shift.Fallback.Wort = Pos2Wort(N - 1);
        shift.Fallback.Pos = WordStartBefore(N - 1);
        shift.HasFallback = true;
    }
    int32_t E1 = 0;
    if (FMonitorWords && shift.nDiff > 0) {
        E1 = Wort2Pos2(W1);
        if (GetChar(E1) == '\n')
            --E1;
        E1 = Pos2LeftPos(E1);
    }

    // Has to be set before the base call, which may notify and so shift the anchors at once.
    FShift = shift;
    TAbschnittFile::Insert(N, M, PC);
    ShiftAnchors();  // in case no notification ran

    if (FMonitorWords && (touched || shift.nDiff != 0)) {
        // An insertion that begins with a delimiter at the end of W1 leaves
        // W1 itself as it was.
        if (shift.nDiff > 0 && N >= E1 - 1 && IsDelimiter(uint8_t(PC[0]))) {
            ++W1;
            ++W21;
        }
        events.ChangeWords({W1, W21, W21 + shift.nDiff});
    }
    if (DP != 0)
        events.PageBreakTextChange(N, DP);
}

// The anchors follow the text before anyone else asks for word numbers.
void TTxtFile::NotifyAfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    ShiftAnchors();
    TAbschnittFile::NotifyAfterInsert(N, M, lPC, PC);
}

void TTxtFile::ShiftAnchors()
{
    if (!FShift.Pending)
        return;
    const TAnchorShift s = FShift;
    // Cleared before the work, so the second call at the end of Insert cannot shift the anchors
    // twice.
    FShift.Pending = false;
    for (int32_t i = AnchorCount - 1; i >= 0; --i) {
        TWortPos& a = WortPosArr[i];
        if (a.Pos < s.N || a.Pos <= 1)
            continue;
        if (a.Pos > s.M && a.Pos + s.DP < PosLast() - 5) {
            a.Pos += s.DP;
            a.Wort += s.nDiff;
        } else if (s.HasFallback) {
            a = s.Fallback;
        } else {
            // Without a fallback the anchor is dropped: the lower ones move up, slot 0 restarts at
            // position 1, and raising i makes the loop test this slot again with its new content.
            // It ends because anchors at position 1 are skipped.
            for (int32_t j = i; j > 0; --j)
                WortPosArr[j] = WortPosArr[j - 1];
            WortPosArr[0] = TWortPos{};
            ++i;
        }
    }
}

void TTxtFile::InsertHyphenation(int32_t A, const QByteArray& HyS)
{
    const bool hasDelimiter = CountDelimiters(HyS.constData(), int32_t(HyS.size())) > 0;
    // Hyphenation without a delimiter shifts no word numbers, so Insert need not report words for
    // it; the anchors and page breaks are still moved. Monitoring is on afterwards in either case.
    TMonitorWordsGuard guard(*this, hasDelimiter && FMonitorWords, true);
    TAbschnittFile::InsertHyphenation(A, HyS);
}

void TTxtFile::CleanUpDeletedTemplates()
{
    // Changes made by the base clean-up are not reported as word changes; the earlier setting
    // returns at the end.
    TMonitorWordsGuard guard(*this, false, FMonitorWords);
    TAbschnittFile::CleanUpDeletedTemplates();
}
