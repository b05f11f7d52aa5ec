#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "core/format/TFontVorl.h"
#include "core/markup/MarkupTrimming.h"
#include "core/text/PlainText.h"
#include "document/text/markup/FragmentMarkup.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "platform/TAppContext.h"

#include <QIODevice>
#include <cstring>

using namespace FragmentMarkup;

namespace {

constexpr char SpanOpen[] = "{F\\";
constexpr char SpanClose[] = "\\F}";
// A file is inserted in pieces of about this size, each ending with a line
// feed, so that no piece splits a character or a tag of a marked-up file.
constexpr int32_t FilePieceBytes = 50000;

bool ContainsBefore(const QByteArray& s, const char* what, const char* before)
{
    const qsizetype at = s.indexOf(what);
    if (at < 0)
        return false;
    const qsizetype other = s.indexOf(before);
    return other < 0 || at < other;
}

// Spans take no part in this: they are fitted by their own steps.
std::string LettersOf(const TTextFlags& flags)
{
    std::string letters;
    for (int32_t n = 0; n < flags.LevelCount(); ++n)
        if (const char letter = TTextFlags::FlagToAlpha(flags.GetLevel(n)))
            letters.push_back(letter);
    return letters;
}

// Drops the opening and closing of every span that holds no text, only
// tags; the tags inside stay.
void RemoveTextlessSpans(QByteArray& s)
{
    for (bool removed = true; removed;) {
        removed = false;
        const std::vector<TToken> tokens = Tokenize(s);
        for (size_t k = 0; k < tokens.size() && !removed; ++k) {
            if (tokens[k].Kind != TToken::Opening || tokens[k].Letter != 'F')
                continue;
            size_t c = k + 1;
            while (c < tokens.size() && tokens[c].Kind != TToken::Text
                   && !(tokens[c].Letter == 'F' && tokens[c].Kind != TToken::Text))
                ++c;
            if (c >= tokens.size() || tokens[c].Kind != TToken::Closing || tokens[c].Letter != 'F')
                continue;
            s.remove(tokens[c].Start, tokens[c].Length);
            s.remove(tokens[k].Start, tokens[k].Length);
            removed = true;
        }
    }
}

// The opening bytes ("{F" + parameters + "\") of the span whose "{" is at
// A; empty for A < 0.
QByteArray SpanOpeningBytes(TDCFile& f, int32_t A)
{
    if (A < 0)
        return QByteArray();
    const int32_t end = f.Search(A + 1, "\\");
    return end < 0 ? QByteArray(SpanOpen) : f.GetAnsiString(A, end);
}

// With Flags bit 1 and no span at N, the span of the character before N,
// unless an entry ends between them: text typed after a formatted word
// takes its format, but not across the end of an entry.
int32_t SpanToContinue(TDCFile& f, int32_t N, int32_t Flags)
{
    const int32_t atN = f.Pos2PosSchrift(N);
    if (atN >= 0 || (Flags & 2) == 0 || N <= 1)
        return atN;
    int32_t p = N;
    while (p >= 3 && f.GetChar(p) == '}' && f.GetChar(p - 2) == '\\') {
        if (f.GetChar(p - 1) == 'W')
            return -1;
        p -= 3;
    }
    return f.Pos2PosSchrift(p);
}

// The opening of an own span of the fragment written as the span at N
// (may be none) overridden by its own attributes, relative to the
// character format of the paragraph or margin at N.
QByteArray AdjustedSpanOpening(TDCFile& f, int32_t N, const QByteArray& spanN, const QByteArray& own)
{
    auto params = [](const QByteArray& opening) { return opening.mid(2, opening.size() - 3); };
    TSchrift s;
    s.Undefine();
    TFontVorl fvN, fvOwn;
    if (!spanN.isEmpty())
        s.FromString(params(spanN), f.DateiFormat(), &fvN, false);
    TSchrift ownSchrift;
    ownSchrift.Undefine();
    ownSchrift.FromString(params(own), f.DateiFormat(), &fvOwn, false);
    s.Modify(ownSchrift);
    TAbsatz abs;
    f.Pos2AbsatzFormat(N, abs);
    TSchrift paragraph;
    f.GetMarginSchrift(N, f.Pos2BerFlag(N), &abs, paragraph);
    QByteArray text;
    s.ToString(f.DateiFormat(), &paragraph, fvOwn.ID > 0 ? fvOwn.ID : fvN.ID, text);
    return QByteArray("{F") + text + '\\';
}

// The span in force at N is closed before the fragment's own spans, the
// plain text before them stays in it (adjusting, all its plain text does),
// and the text after M finds the span it was in before.
void FitSpans(TDCFile& f, int32_t N, int32_t M, QByteArray& S, int32_t Flags, bool AdjustInternalFont)
{
    const int32_t realN = f.Pos2PosSchrift(N);
    const int32_t openN = SpanToContinue(f, N, Flags);
    const int32_t openM = M - 1 > N ? f.Pos2PosSchrift(M - 1) : realN;
    const QByteArray spanN = SpanOpeningBytes(f, openN);
    enum { None, AtN, Own } current = realN >= 0 ? AtN : None;
    bool sawOwn = false;
    QByteArray out;
    out.reserve(S.size() + 2 * spanN.size() + 8);
    for (const TToken& t : Tokenize(S)) {
        const QByteArray bytes = TokenBytes(S, t);
        if (t.Kind == TToken::Opening && t.Letter == 'F') {
            if (current == AtN)
                out += SpanClose;
            out += AdjustInternalFont ? AdjustedSpanOpening(f, N, spanN, bytes) : bytes;
            current = Own;
            sawOwn = true;
        } else if (t.Kind == TToken::Closing && t.Letter == 'F') {
            out += bytes;
            current = None;
        } else {
            if (current == None && openN >= 0 && (AdjustInternalFont || !sawOwn)) {
                out += spanN;
                current = AtN;
            }
            out += bytes;
        }
    }
    const bool continues = current == AtN && openM >= 0 && openM == realN && openN == realN;
    if (!continues) {
        if (current == AtN)
            out += SpanClose;
        if (openM >= 0)
            out += SpanOpeningBytes(f, openM);
    }
    S = out;
}

// A fragment that ends with a paragraph format in mid-paragraph takes the
// rest of the paragraph along, so the format lands before the paragraph
// end (in place of the one there) in the same single change.
void CarryParagraphFormat(TDCFile& f, int32_t& M, QByteArray& S)
{
    int32_t start = -1;
    if (!EndsWithParagraphFormat(S, &start))
        return;
    const int32_t end = f.ThisAbsatz(M);
    if (end < M || end >= f.PosLast() - 1)
        return;
    QByteArray rest = end > M ? f.GetAnsiString(M, end - 1) : QByteArray();
    const QByteArray section = "{S\\\\S}";
    const bool hasSection = rest.endsWith(section);
    if (hasSection)
        rest.chop(section.size());
    if (const qsizetype old = rest.lastIndexOf("{P\\"); old >= 0 && rest.endsWith("\\P}"))
        rest.truncate(old);
    const QByteArray format = S.mid(start);
    S.truncate(start);
    S += rest + format + (hasSection ? section : QByteArray());
    M = end;
}

// A span of the target that opens right at N or closes right at M would
// be left empty by the closing put in front of the fragment or the
// re-opening put after it: the edge moves over the tag instead.
void AvoidEmptySpansAtEdges(TDCFile& f, int32_t& N, int32_t& M, QByteArray& S)
{
    if (S.startsWith(SpanClose) && N > 0 && f.GetChar(N) == '\\') {
        const int32_t opening = f.Pos2PosSchrift(N);
        if (opening >= 0 && f.Search(opening + 1, "\\") == N) {
            S.remove(0, 3);
            N = opening - 1;
        }
    }
    const std::vector<TToken> tokens = Tokenize(S);
    if (!tokens.empty() && tokens.back().Kind == TToken::Opening && tokens.back().Letter == 'F'
        && f.GetAnsiString(M, M + 2) == SpanClose) {
        S.chop(tokens.back().Length);
        M += 3;
    }
}

// The fragment's first span continues the equal span that closes at N,
// and its last span the equal span that opens at M: the tags between go.
void JoinEqualNeighbours(TDCFile& f, int32_t& N, int32_t& M, QByteArray& S)
{
    const QByteArray firstOpening = S.startsWith("{F") ? S.left(S.indexOf('\\') + 1) : QByteArray();
    if (!firstOpening.isEmpty() && N >= 3 && f.GetAnsiString(N - 2, N) == SpanClose
        && SpanOpeningBytes(f, f.Pos2PosSchrift(N - 2)) == firstOpening) {
        S.remove(0, firstOpening.size());
        N -= 3;
    }
    const qsizetype last = S.lastIndexOf("{F");
    if (last < 0 || !S.endsWith(SpanClose))
        return;
    const QByteArray lastOpening = S.mid(last, S.indexOf('\\', last) - last + 1);
    if (f.GetAnsiString(M, M + int32_t(lastOpening.size()) - 1) == lastOpening) {
        S.chop(3);
        M += int32_t(lastOpening.size());
    }
}

}  // namespace

// Out of the part -------------------------------------------------------------

QByteArray TDCFile::GetFormatString(int32_t N, int32_t M)
{
    if (N < 0 || M < N)
        return QByteArray();
    QByteArray pc = GetAnsiString(N, M);
    const uint8_t kindN = Pos2BerFlag(N);
    const bool inMarginN = kindN != TTextFlags::KindText;
    // A range that begins with a span's closing holds the end of that span,
    // not its text: it is read as starting outside.
    const bool atClosing = pc.startsWith(SpanClose);
    const int32_t letter = atClosing ? -1 : inMarginN ? Pos2BereichSchrift(N) : Pos2LastSchrift(N);
    if (letter < 0) {
        if (pc.contains(SpanClose) && ContainsBefore(pc, SpanClose, "{F"))
            pc.prepend(SpanOpen);
    } else if (!pc.startsWith("{F")) {
        if (ContainsBefore(pc, "{F", SpanClose))
            pc.insert(pc.indexOf("{F"), SpanClose);
        const int32_t end = Search(letter, "\\");
        if (end >= 0)
            pc.prepend(GetAnsiString(letter - 1, end));
    }
    if (pc.lastIndexOf("{F") > pc.lastIndexOf(SpanClose))
        pc += SpanClose;
    if (kindN == TTextFlags::KindInnerMargin && pc.contains("\\I}"))
        pc.prepend("{I\\");
    if (kindN == TTextFlags::KindOuterMargin && pc.contains("\\O}"))
        pc.prepend("{O\\");
    const uint8_t kindM = Pos2BerFlag(M);
    if (kindM == TTextFlags::KindInnerMargin && pc.contains("{I"))
        pc += "\\I}";
    if (kindM == TTextFlags::KindOuterMargin && pc.contains("{O"))
        pc += "\\O}";
    return pc;
}

std::unique_ptr<TDCFile> TDCFile::CreateVirtualFrom(TDCFile& AF, int32_t N, int32_t M)
{
    std::unique_ptr<TDCFile> part = CreateVirtual(AF.D, AF.GetFormatAnsiString(N, M).constData());
    part->Ab = AF.Ab;
    return part;
}

QByteArray TDCFile::GetPlainString(int32_t N, int32_t M, int32_t Flg, const QString& IUP, const QString& IUM)
{
    if (N < 0 || M < N)
        return QByteArray();
    return MarkupToPlain(GetAnsiString(N, M), Flg, IUM, IUP);
}

QString TDCFile::GetPlainWideString(int32_t N, int32_t M, int32_t Flg, const QString& IUP, const QString& IUM)
{
    return QString::fromUtf8(GetPlainString(N, M, Flg, IUP, IUM));
}

// Into the part ---------------------------------------------------------------

void TDCFile::ExpInsString(int32_t N, int32_t M, QByteArray& S, int32_t Flags, bool AdjustInternalFont)
{
    if (M < 0)
        M = N + 1;
    MergeFormatAreasBuf(S);
    if (Flags & 1)
        CoverWithSpans(S);
    if (!Pos2Flag(N + 1).IsText() || !Pos2Flag(M).IsText())
        RemoveAreaTags(S, 'V');
    BalanceFormatSpans(S);
    FitSpans(*this, N, M, S, Flags, AdjustInternalFont);
    DropStrayClosings(S, LettersOf(Pos2Flag(N + 1)));
    BalanceAreasAgainst(S, M - 1 >= N + 1 ? GetAnsiString(N + 1, M - 1) : QByteArray());
    MoveParagraphFormats(S);
    RemoveTextlessSpans(S);
    MergeFormatAreasBuf(S);
}

// The clean form also joins the fragment's edge spans with equal spans of
// the target around it.
void PrepareAndInsert(TDCFile& f, int32_t N, int32_t M, const QByteArray& PC, int32_t Flags, bool AdjustInternalFont,
                      bool clean)
{
    if (M < 0)
        M = N + 1;
    if (f.InsertIsIdentical(N, M, PC.constData()))
        return;
    QByteArray s = PC;
    f.ExpInsString(N, M, s, Flags, AdjustInternalFont);
    AvoidEmptySpansAtEdges(f, N, M, s);
    if (clean)
        JoinEqualNeighbours(f, N, M, s);
    CarryParagraphFormat(f, M, s);
    f.Ins(N, M, s.constData());
}

void TDCFile::ExpAndInsString(int32_t N, int32_t M, const QByteArray& PC, int32_t Flags, bool AdjustInternalFont)
{
    PrepareAndInsert(*this, N, M, PC, Flags, AdjustInternalFont, false);
}

void TDCFile::CleanExpAndInsString(int32_t N, int32_t M, const QByteArray& PC, int32_t Flags,
                                   bool AdjustInternalFont)
{
    PrepareAndInsert(*this, N, M, PC, Flags, AdjustInternalFont, true);
}

void TDCFile::ExpAndInsFromFile(int32_t A, int32_t M, QIODevice& File)
{
    int32_t at = A - 1;  // the last byte kept before the next piece
    int32_t until = M;
    QByteArray piece;
    auto insertPiece = [&] {
        const int32_t before = PosLast();
        ExpAndInsString(at, until, piece, 0, true);
        at += PosLast() - before + (until < 0 ? 0 : until - at - 1);
        until = -1;
        piece.clear();
    };
    char c = 0;
    while (File.getChar(&c)) {
        piece += c;
        if (c == '\n' && piece.size() > FilePieceBytes)
            insertPiece();
    }
    if (!piece.isEmpty() || until >= 0)
        insertPiece();
}

// Clipboard -----------------------------------------------------------------------

void TDCFile::MarkedToQRXText(int32_t N, int32_t M, QByteArray* HData, int32_t Flags)
{
    if (M < N)
        std::swap(N, M);
    auto* events = dynamic_cast<TDocumentEvents*>(D);
    const QByteArray block = events != nullptr ? events->RangeToQRXText(*this, N, M, Flags) : QByteArray();
    if (HData != nullptr)
        *HData = block;
}

bool TDCFile::EditCopy(int32_t N, int32_t M, bool Cut)
{
    if (M < 0)
        return false;
    QByteArray block;
    MarkedToQRXText(N, M, &block, (Preferences().CopyPasteWithNotes ? 1 : 0) | (Cut ? 2 : 0));
    // The id is a double; the clipboard state keeps its two halves.
    const double id = D != nullptr ? D->DateiID() : 0.0;
    uint32_t halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(id));
    std::memcpy(halves, &id, sizeof(id));
    if (block.isEmpty()
        || !PutClipboardBlock(std::make_shared<const QByteArray>(block), Cut, false, false, halves[0], halves[1])) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    return true;
}

void TDCFile::PasteQRXText(const QByteArray& HData, double DateiID, bool Cut, int32_t N, bool WithNotes)
{
    if (auto* events = dynamic_cast<TDocumentEvents*>(D))
        events->PasteFragment(*this, HData, DateiID, Cut, N, WithNotes);
}

void TDCFile::InsertFromDCFile(TDCFile& F, int32_t N, int32_t M, int32_t A)
{
    QByteArray block;
    F.MarkedToQRXText(N, M, &block, 0);
    if (!block.isEmpty())
        PasteQRXText(block, F.D != nullptr ? F.D->DateiID() : 0.0, false, A, false);
}
