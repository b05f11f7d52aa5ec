/*
 * Presents pieces of several files as one continuous text without copying them: a link names a
 * byte range of a file, and the links in order make up the text. Reads find the link holding a
 * position and run on from link to link; generated text is appended to the private FLnkFile and
 * linked from there. Insertions and deletions notify and drop caches first, then change links and
 * length together; link ends are recalculated on the next look-up. Queries about words, lines and
 * formats go to a linked file, and positions it returns are mapped back.
 */
#include "print/TCatFile.h"

#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "platform/Errors.h"
#include "document/TDCFileNotifyProc.h"
#include "print/TCatHdlFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr char EmptyFraming[] = "\x01\r\n\x01\x01\x01";
constexpr int32_t FramingLength = 6;

// Copies count bytes of F from pos to dest. GetString ends its copy with a
// zero byte, which dest may have no room for.
void CopyBytes(TFile& F, int32_t pos, int32_t count, char* dest, bool roomAfter, std::vector<char>& scratch)
{
    if (count <= 0)
        return;
    // With roomAfter the byte behind the copy is overwritten too, so pass true just where that
    // byte is free or will be filled later.
    if (roomAfter) {
        F.GetString(pos, pos + count - 1, dest);
        return;
    }
    scratch.resize(size_t(count) + 1);
    F.GetString(pos, pos + count - 1, scratch.data());
    memcpy(dest, scratch.data(), size_t(count));
}

}  // namespace

TCatFile::TCatFile() : TTxtFile(TVirtualStore{}) {}

// Starts with no links: the framing at the start of FLnkFile is the whole text, and the length
// matches it. The header/footer file is a copy of the main text's, so sections added or dropped
// here leave the original alone. FMain is null when ADatei is null or its text is not a TTxtFile,
// and later methods test for that.
std::unique_ptr<TCatFile> TCatFile::Create(TDateiBasic* ADatei)
{
    std::unique_ptr<TCatFile> text(new TCatFile());
    text->InitVirtual(ADatei, nullptr);
    text->ResetAll();
    text->SetComposed();
    text->FMain = ADatei != nullptr ? dynamic_cast<TTxtFile*>(ADatei->TxtFile()) : nullptr;
    if (text->FMain != nullptr) {
        text->Ab = text->FMain->Ab;
        text->Abschnitt = text->FMain->Abschnitt;
    }
    text->FLnkFile = TFile::CreatePhysical();
    text->FHdl = TCatHdlFile::CreatePhysical(ADatei);
    THdlFile* mainHdl = text->FMain != nullptr ? text->FMain->HdlFile : nullptr;
    if (mainHdl != nullptr && mainHdl->PosLast() > 0)
        text->FHdl->AppendFrom(*mainHdl, 0, mainHdl->PosLast() - 1);
    else
        text->FHdl->Append(QByteArray("\x01") + THdlFile::NewSection + "\x01\x01");
    text->FHdl->SetTxtFile(text.get());
    text->HdlFile = text->FHdl.get();
    text->FLnkFile->Append(EmptyFraming, FramingLength);
    text->SetLength(FramingLength);
    return text;
}

TCatFile::~TCatFile()
{
    // HdlFile borrows what FHdl owns. Cleared first, it cannot dangle when the base class
    // destructor runs after the members are gone.
    HdlFile = nullptr;
    if (FLnkFile)
        FLnkFile->Delete();
    if (FHdl)
        FHdl->Delete();
}

TTxtFile* TCatFile::MainText() const
{
    return FMain;
}

bool TCatFile::IsMainText(const TFile* F) const
{
    return F != nullptr && F == FMain;
}

// Links and positions ---------------------------------------------------------------

void TCatFile::Recalculate() const
{
    // L is the text position of a link's last byte. Ends before FCalcFrom are still valid, so the
    // sum resumes there; it begins at -1 because the text starts at 0. Lengths 10, 5 and 20 give L
    // 9, 14 and 34.
    const int32_t n = int32_t(FLinks.size());
    if (FCalcFrom >= n)
        return;
    int32_t L = FCalcFrom == 0 ? -1 : FLinks[size_t(FCalcFrom) - 1].L;
    for (int32_t i = FCalcFrom; i < n; ++i) {
        L += std::max(0, FLinks[size_t(i)].Length());
        FLinks[size_t(i)].L = L;
    }
    FCalcFrom = n;
}

const std::vector<TCatFile::TLink>& TCatFile::Links()
{
    Recalculate();
    return FLinks;
}

// Call after changing the link at this index or the list from there on; ends before it remain
// valid. The look-up hint is reset as well, since its index may no longer exist.
void TCatFile::MovedFrom(int32_t link)
{
    FCalcFrom = std::max(0, std::min(FCalcFrom, link));
    FLastLink = 0;
}

// Carries the offset within the link over to its file: if a link with B1 100 starts at text
// position 20, position 23 is file position 103.
int32_t TCatFile::FilePos(int32_t link, int32_t A) const
{
    return A + FLinks[size_t(link)].B1 - LinkStart(link);
}

// Two results are not indexes: -1 for a negative A or a text without links, and INT32_MAX for A
// past the end. Callers must rule both out before they index FLinks.
TCatFile::TLocated TCatFile::Locate(int32_t A)
{
    ++FLocateCalls;
    if (FLinks.empty() || A < 0)
        return {-1, A};
    Recalculate();
    if (A > FLinks.back().L)
        return {INT32_MAX, A};
    // Reading runs forwards: the link of the last look-up, or the next one,
    // usually holds A.
    int32_t i = -1;
    for (int32_t k = FLastLink; k <= FLastLink + 1 && k < int32_t(FLinks.size()); ++k) {
        if (LinkStart(k) <= A && A <= FLinks[size_t(k)].L) {
            i = k;
            break;
        }
    }
    if (i < 0) {
        // Ends do not fall from one link to the next, so the first link whose end is not below A
        // holds it. A was checked against the last end above, so there is one.
        const auto found = std::lower_bound(FLinks.begin(), FLinks.end(), A,
                                            [](const TLink& link, int32_t a) { return link.L < a; });
        i = int32_t(found - FLinks.begin());
    }
    FLastLink = i;
    return {i, FilePos(i, A)};
}

// Reading ----------------------------------------------------------------------------

void TCatFile::ReadComposed(int32_t pos, int32_t count, char* dest)
{
    std::vector<char> scratch;
    // Unlike GetString, this adds no closing zero and must not write past count bytes. With links,
    // whatever lies outside the text is filled with zeros.
    if (FLinks.empty()) {
        CopyBytes(*FLnkFile, pos, count, dest, false, scratch);
        return;
    }
    const TLocated at = Locate(pos);
    if (at.Link < 0 || at.Link == INT32_MAX) {
        memset(dest, 0, size_t(count));
        return;
    }
    int32_t i = at.Link;
    int32_t f = at.Pos;
    while (count > 0 && i < int32_t(FLinks.size())) {
        const TLink& link = FLinks[size_t(i)];
        // A link ending at B2 19, read from 15, gives at most 5 bytes. The zero written behind a
        // piece is harmless while more bytes follow to overwrite it; the last piece goes through
        // scratch.
        const int32_t take = std::min(count, link.B2 - f + 1);
        CopyBytes(*link.F, f, take, dest, take < count, scratch);
        dest += take;
        count -= take;
        if (++i < int32_t(FLinks.size()))
            f = FLinks[size_t(i)].B1;
    }
    if (count > 0)
        memset(dest, 0, size_t(count));
}

// Copies N..M, both included, so PC needs one byte more than the range. M is cut to the end of the
// text. Returns the number of bytes copied, 0 for a reversed range and -1 when N lies outside the
// text.
int32_t TCatFile::GetString(int32_t N, int32_t M, char* PC)
{
    if (M < N) {
        PC[0] = 0;
        return 0;
    }
    if (N < 0 || N >= PosLast()) {
        PC[0] = 0;
        return -1;
    }
    const int32_t count = std::min(M, PosLast() - 1) - N + 1;
    std::vector<char> scratch;
    if (FLinks.empty()) {
        CopyBytes(*FLnkFile, N, count, PC, true, scratch);
    } else {
        // Pieces go straight into PC, which has room for the closing zero.
        TLocated at = Locate(N);
        int32_t i = at.Link;
        int32_t f = at.Pos;
        char* dest = PC;
        for (int32_t left = count; left > 0 && i < int32_t(FLinks.size());) {
            const TLink& link = FLinks[size_t(i)];
            const int32_t take = std::min(left, link.B2 - f + 1);
            CopyBytes(*link.F, f, take, dest, true, scratch);
            dest += take;
            left -= take;
            if (++i < int32_t(FLinks.size()))
                f = FLinks[size_t(i)].B1;
        }
    }
    PC[count] = 0;
    return count;
}

uint8_t TCatFile::GetChar(int32_t N)
{
    if (N < 0 || N >= PosLast())
        return 0;
    if (FLinks.empty())
        return FLnkFile->GetChar(N);
    // Relies on the length agreeing with the links: the range test above then ensures a real index
    // from Locate, which is used unchecked.
    const TLocated at = Locate(N);
    return FLinks[size_t(at.Link)].F->GetChar(at.Pos);
}

// Changing the links ------------------------------------------------------------------

// Without links the text is the framing kept at the start of LnkFile;
// the first change makes it a link like any other.
void TCatFile::AdoptFraming()
{
    // With a length of 0, as after Clear, there is nothing to adopt.
    if (FLinks.empty() && PosLast() > 0) {
        FLinks.push_back({FLnkFile.get(), 0, PosLast() - 1, PosLast() - 1});
        MovedFrom(0);
    }
}

// Leaves a text of length 0, without even the framing. Links into FLnkFile are gone before it is
// rewritten, so none can refer to its former content.
void TCatFile::Clear()
{
    FLinks.clear();
    FHdlSections.clear();
    FLnkFile->Rewrite();
    FCalcFrom = 0;
    FLastLink = 0;
    DropCaches(0);
    SetLength(0);
}

// A link boundary at A: the index of the link that now starts at A (the
// number of links when A is the end).
int32_t TCatFile::SplitAt(int32_t A)
{
    // A link that covers text 20..29 with file bytes 100..109 is split at 24 into 100..103 and
    // 104..109, and the index of the second is returned. Text and length stay the same. A position
    // that already starts a link splits nothing; A must not be negative.
    if (A >= PosLast())
        return int32_t(FLinks.size());
    const TLocated at = Locate(A);
    if (LinkStart(at.Link) == A)
        return at.Link;
    TLink second = FLinks[size_t(at.Link)];
    second.B1 = at.Pos;
    FLinks[size_t(at.Link)].B2 = at.Pos - 1;
    FLinks.insert(FLinks.begin() + at.Link + 1, second);
    MovedFrom(at.Link);
    return at.Link + 1;
}

// Inserts bytes B1..B2 of F before text position at. The end of -1 is a placeholder that MovedFrom
// marks for recalculation. Notifying and merging are left to the caller.
void TCatFile::PutLink(int32_t at, TFile* F, int32_t B1, int32_t B2)
{
    const int32_t index = SplitAt(at);
    FLinks.insert(FLinks.begin() + index, TLink{F, B1, B2, -1});
    MovedFrom(index);
    SetLength(PosLast() + (B2 - B1 + 1));
}

// The bytes are appended before a link changes, so a failed write throws with the links as they
// were. An insertion before at is announced as a change between at - 1 and at, which replaces
// nothing.
void TCatFile::PutText(int32_t at, const QByteArray& S)
{
    const int32_t start = FLnkFile->PosLast();
    if (FLnkFile->Append(S) < 0)
        throw EFileError("cannot write the layout text", EIO);
    BeforeChange(at - 1, at, int32_t(S.size()), S.constData());
    PutLink(at, FLnkFile.get(), start, start + int32_t(S.size()) - 1);
    Normalize();
}

// Joins neighbours that continue each other in one file, such as bytes 0..49 and 50..99, and
// removes empty links. Removing an empty link can bring two such neighbours together, hence the
// outer loop. Content and length stay the same, but link indexes obtained earlier may be stale
// afterwards.
void TCatFile::Normalize()
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = int32_t(FLinks.size()) - 1; i >= 1; --i) {
            TLink& before = FLinks[size_t(i) - 1];
            const TLink& link = FLinks[size_t(i)];
            if (link.F == before.F && before.B2 + 1 == link.B1 && before.Length() > 0 && link.Length() > 0) {
                before.B2 = link.B2;
                FLinks.erase(FLinks.begin() + i);
                MovedFrom(i - 1);
                changed = true;
            }
        }
        // Runs backwards so that an erased link does not shift those still to be visited.
        for (int32_t i = int32_t(FLinks.size()) - 1; i >= 0; --i) {
            if (FLinks[size_t(i)].Length() <= 0) {
                FLinks.erase(FLinks.begin() + i);
                MovedFrom(i);
                changed = true;
            }
        }
    }
}

// What this text keeps of its own reading from A on: area stacks, the
// font span, the section, word, chapter and line caches.
void TCatFile::DropCaches(int32_t A)
{
    InvalidateFlagBuffer(std::max(A, 0));
    if (A < LastSchriftPos) {
        LastSchriftPos = -1;
        LastSchriftA = 0;
    }
    // Falls back to section 1 at position 0, a starting point that no change can make stale.
    if (nAbschnittA >= A) {
        nAbschnittA = 0;
        nAbschnittN = 1;
    }
    ResetAll();
}

// Announces that the bytes strictly between N and M give way to lPC new ones, before the links
// change. With N 10, M 15 and lPC 7, four bytes go and delta is 3: a mark at 10 stays, one at 12
// falls back to 10 and one at 20 moves to 23.
void TCatFile::BeforeChange(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    DropCaches(N);
    const int32_t delta = lPC - (M - N - 1);
    for (int32_t* mark : Marks) {
        if (*mark <= N)
            continue;
        *mark = *mark < M ? N : *mark + delta;
    }
    // The text's start is the first place a part's notification knows.
    NotifyBeforeInsert(std::max(N, 0), std::max(M, 1), lPC, PC);
}

// Clamps as BeforeChange does, so both notifications name the same places: an insertion at the
// very start, N -1 and M 0, is told as 0 and 1.
void TCatFile::AfterChange(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    NotifyAfterInsert(std::max(N, 0), std::max(M, 1), lPC, PC);
}

// PC may be null while lPC is above 0, as when InsertLink puts in a range of another file, so
// FInsertNotifyProc must not read PC unchecked.
void TCatFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TTxtFile::NotifyBeforeInsert(N, M, lPC, PC);
    if (FInsertNotifyProc)
        FInsertNotifyProc(N, M, lPC, PC);
}

// Removes the bytes strictly between N and M; N -1 with M at PosLast() empties the text. Just the
// links change, not the files behind them.
void TCatFile::DeleteRange(int32_t N, int32_t M)
{
    N = std::max(N, -1);
    M = std::min(M, PosLast());
    if (M - N < 2)
        return;
    AdoptFraming();
    // Collected now because the section numbers are found through the tags that are about to go.
    const std::vector<int32_t> sections = SectionsClosedIn(N + 1, M - 1);
    BeforeChange(N, M, 0, "");
    // In this order the second split lies behind the first and leaves its index valid.
    const int32_t first = SplitAt(N + 1);
    const int32_t end = SplitAt(M);
    FLinks.erase(FLinks.begin() + first, FLinks.begin() + end);
    MovedFrom(first);
    SetLength(PosLast() - (M - N - 1));
    Normalize();
    DropHdlSections(sections);
}

// The numbers of the sections whose tags lie in A..B, last first.
std::vector<int32_t> TCatFile::SectionsClosedIn(int32_t A, int32_t B)
{
    std::vector<int32_t> sections;
    // Found in ascending order and put in front one by one, so that dropping a section cannot
    // renumber those still to be dropped.
    for (int32_t tag = SearchUntil(A, B - 2, "{S"); tag >= 0; tag = SearchUntil(tag + 2, B - 2, "{S"))
        sections.insert(sections.begin(), Pos2nAbschnitt(tag));
    return sections;
}

// A section whose tag went merges with the next one: its header/footer
// section goes too.
void TCatFile::DropHdlSections(const std::vector<int32_t>& sections)
{
    for (const int32_t s : sections) {
        // FHdlSections lists what NeuerHdlAbschnitt added. Its newest entry leaves together with
        // its section, or DropExcessHdlSections would delete that number again.
        FHdl->DelAbschnitt(s);
        if (!FHdlSections.empty() && FHdlSections.back() == s)
            FHdlSections.pop_back();
    }
}

// Leading closings ("\" + letter + "}") would close what the text around
// the link opened; a trailing opening without its "\" would swallow what
// follows.
void TCatFile::TrimSourceRange(TFile& CF, int32_t& N1, int32_t& M1)
{
    while (N1 <= M1 && CF.GetChar(N1) == '\\')
        N1 += 3;
    while (M1 >= N1 && CF.GetChar(M1) == '\\') {
        const int32_t opening = CF.SearchBackUntil(M1, N1, "{");
        M1 = opening < 0 ? N1 - 1 : opening - 1;
    }
}

// Does the same trimming for text not yet in a file. A trailing backslash with no brace before it
// truncates the text to nothing, which also ends the loop.
QByteArray TCatFile::TrimText(QByteArray S)
{
    qsizetype from = 0;
    while (from < S.size() && S[from] == '\\')
        from += 3;
    S = from < S.size() ? S.mid(from) : QByteArray();
    while (S.endsWith('\\')) {
        const qsizetype opening = S.lastIndexOf('{');
        S.truncate(std::max<qsizetype>(opening, 0));
    }
    return S;
}

// The opening "{F...\" of the font span in force at A (inside margin text
// with margin), empty when none. A span that opens at A itself is not yet
// in force there.
QByteArray TCatFile::FontOpening(TDCFile& F, int32_t A, bool margin)
{
    if (A < 0 || A >= F.PosLast())
        return QByteArray();
    // letter is the position just after the opening brace, so letter - 1 is the brace itself, and
    // the copy runs from there through the backslash.
    const int32_t letter = margin ? F.Pos2BereichSchrift(A) : F.Pos2LastSchrift(A);
    if (letter < 1 || letter - 1 >= A)
        return QByteArray();
    const int32_t end = F.Search(letter, "\\");
    return end < 0 ? QByteArray() : F.GetAnsiString(letter - 1, end);
}

// Puts bytes N1..M1 of CF in place of what lies strictly between N and M. With Process the range
// is trimmed and wrapped in tags so that the markup nests on both sides; without it the bytes go
// in as they are. An empty source range returns before the deletion and leaves the old text in
// place. The link keeps the pointer, so CF must outlive it.
void TCatFile::InsertLink(int32_t N, int32_t M, TFile* CF, int32_t N1, int32_t M1, bool Process)
{
    if (CF == nullptr || CF == this || M < N)
        return;
    N = std::max(N, -1);
    M = std::min(M, PosLast());
    if (M < N || N + 1 > PosLast())
        return;
    N1 = std::max(N1, 0);
    M1 = std::min(M1, CF->PosLast() - 1);
    if (Process)
        TrimSourceRange(*CF, N1, M1);
    if (M1 < N1)
        return;
    AdoptFraming();
    // Taken before the deletion: the range may itself open or close a font span, and the text
    // behind it needs the font that was in force at its end.
    const QByteArray fontAfter = Process ? FontOpening(*this, M - 1, false) : QByteArray();
    DeleteRange(N, M);
    QByteArray fontHere, marginHere;
    TTextFlags areasHere;
    // With N at -1 no text precedes the link, so there is nothing to close and the strings stay
    // empty.
    if (Process && N >= 0) {
        fontHere = FontOpening(*this, N, false);
        marginHere = FontOpening(*this, N - 1, true);
        areasHere = Pos2Flag(N + 1);
    }
    const int32_t length = M1 - N1 + 1;
    BeforeChange(N, N + 1, length, nullptr);
    PutLink(N + 1, CF, N1, M1);
    Normalize();
    if (!Process)
        return;
    auto* part = dynamic_cast<TDCFile*>(CF);
    // A marked-up part can be asked what is open at either end of the range; another file has to
    // be scanned.
    const TWrap wrap = part != nullptr ? WrapMarkedUp(*part, areasHere, N1, M1, fontHere, marginHere, fontAfter)
                                       : WrapGenerated(*CF, N1, M1, fontHere, fontAfter);
    if (!wrap.Suffix.isEmpty())  // first, so that the link stays where it is
        PutText(N + 1 + length, wrap.Suffix);
    if (!wrap.Prefix.isEmpty())
        PutText(N + 1, wrap.Prefix);
}

// Before the link: close what is open here (margin font, areas, font) and
// open what is open in CF at N1 (font, areas, margin font); after it the
// reverse.
TCatFile::TWrap TCatFile::WrapMarkedUp(TDCFile& CF, const TTextFlags& areasHere, int32_t N1, int32_t M1,
                                       const QByteArray& fontHere, const QByteArray& marginHere,
                                       const QByteArray& fontAfter)
{
    TWrap wrap;
    if (!marginHere.isEmpty())
        wrap.Prefix += "\\F}";
    wrap.Prefix += areasHere.ToEndStr();
    if (!fontHere.isEmpty())
        wrap.Prefix += "\\F}";
    wrap.Prefix += FontOpening(CF, N1, false);
    wrap.Prefix += CF.Pos2Flag(N1).ToBeginStr();
    wrap.Prefix += FontOpening(CF, N1, true);

    if (!FontOpening(CF, M1, true).isEmpty())
        wrap.Suffix += "\\F}";
    wrap.Suffix += CF.Pos2Flag(M1 + 1).ToEndStr();
    if (!FontOpening(CF, M1, false).isEmpty())
        wrap.Suffix += "\\F}";
    wrap.Suffix += fontAfter;
    wrap.Suffix += areasHere.ToBeginStr();
    wrap.Suffix += marginHere;
    return wrap;
}

// Generated text names its areas by letter only: openings still pending at
// its end are closed after it, closings without their opening are opened
// before it.
TCatFile::TWrap TCatFile::WrapGenerated(TFile& CF, int32_t N1, int32_t M1, const QByteArray& fontHere,
                                        const QByteArray& fontAfter)
{
    const QByteArray s = CF.GetAnsiString(N1, M1);
    QByteArray pending, unmatched;
    std::vector<bool> escaped(size_t(s.size()), false);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A caret takes the next character out of the markup. Skipping it is not enough, as the
        // closing test looks two characters back: in ^\A} the backslash is marked as escaped, so
        // the brace closes nothing.
        if (c == '^' && i + 1 < s.size()) {
            escaped[size_t(i) + 1] = true;
            ++i;
        } else if (c == '{' && i + 1 < s.size()) {
            pending += s[++i];
        } else if (c == '}' && i >= 2 && s[i - 2] == '\\' && !escaped[size_t(i) - 2]) {
            const char letter = s[i - 1];
            const qsizetype open = pending.lastIndexOf(letter);
            if (open >= 0)
                pending.remove(open, 1);
            else
                unmatched += letter;
        }
    }
    TWrap wrap;
    // The font span here closes first: anything opened before its closing
    // would not be well nested.
    if (!fontHere.isEmpty())
        wrap.Prefix += "\\F}";
    for (qsizetype i = unmatched.size() - 1; i >= 0; --i)
        wrap.Prefix += QByteArray("{") + unmatched[i] + '\\';
    for (qsizetype i = pending.size() - 1; i >= 0; --i)
        wrap.Suffix += QByteArray("\\") + pending[i] + '}';
    // The span closed in the prefix is opened again, with the font of the replaced range's end or,
    // failing that, the one found before the link.
    if (!fontHere.isEmpty())
        wrap.Suffix += fontAfter.isEmpty() ? fontHere : fontAfter;
    return wrap;
}

// The text is appended to FLnkFile and linked from there, so its bytes stay in that file even when
// the link is later removed. An empty text returns early and leaves what lies between N and M in
// place.
void TCatFile::InsertText(int32_t N, int32_t M, const QByteArray& S, bool Process)
{
    const QByteArray text = Process ? TrimText(S) : S;
    if (text.isEmpty())
        return;
    const int32_t start = FLnkFile->PosLast();
    if (FLnkFile->Append(text) < 0)
        throw EFileError("cannot write the layout text", EIO);
    InsertLink(N, M, FLnkFile.get(), start, start + int32_t(text.size()) - 1, Process);
}

void TCatFile::InsertText(int32_t N, int32_t M, const char* PC, bool Process)
{
    // A null PC counts as empty text and so changes nothing.
    InsertText(N, M, QByteArray(PC != nullptr ? PC : ""), Process);
}

// Drops the links that start after A, except those into the main text, and then lets the main text
// run on to its end. With A 30, a link starting at 30 stays and one starting at 31 goes. The first
// link is kept whatever it points to.
void TCatFile::ClearFrom(int32_t A)
{
    if (FLinks.empty())
        return;
    Recalculate();
    DropCaches(A);
    // Going backwards keeps the ends of the earlier links valid while later ones are erased.
    for (int32_t i = int32_t(FLinks.size()) - 1; i >= 1 && FLinks[size_t(i) - 1].L >= A; --i) {
        if (IsMainText(FLinks[size_t(i)].F))
            continue;
        SetLength(PosLast() - FLinks[size_t(i)].Length());
        FLinks.erase(FLinks.begin() + i);
        MovedFrom(i);
    }
    RunOnToMainTextEnd();
    Normalize();
    DropExcessHdlSections();
}

// If the last main-text link stops at byte 49 and the main text ends at 99, bytes 50..99 are
// added: by growing that link when it closes the text, otherwise as a new link at the end. Without
// a main-text link nothing happens.
void TCatFile::RunOnToMainTextEnd()
{
    if (FMain == nullptr)
        return;
    const int32_t end = FMain->PosLast() - 1;
    for (int32_t i = int32_t(FLinks.size()) - 1; i >= 0; --i) {
        TLink& link = FLinks[size_t(i)];
        if (!IsMainText(link.F))
            continue;
        if (link.B2 >= end)
            return;
        if (i + 1 == int32_t(FLinks.size())) {
            SetLength(PosLast() + end - link.B2);
            link.B2 = end;
            MovedFrom(i);
        } else {
            PutLink(PosLast(), FMain, link.B2 + 1, end);
        }
        return;
    }
}

// Takes the section number near each file's end as its count and removes surplus header/footer
// sections, newest first. Just those recorded by NeuerHdlAbschnitt can go, so the ones copied from
// the main text stay.
void TCatFile::DropExcessHdlSections()
{
    const int32_t sections = Pos2nAbschnitt(std::max(PosLast() - 4, 0));
    int32_t hdlSections = FHdl->Pos2nAbschnitt(std::max(FHdl->PosLast() - 4, 0));
    while (hdlSections > sections && !FHdlSections.empty()) {
        FHdl->DelAbschnitt(FHdlSections.back());
        FHdlSections.pop_back();
        --hdlSections;
    }
}

// Records i + 1, the number later passed to DelAbschnitt: a call with 2 leaves 3 at the end of the
// list.
void TCatFile::NeuerHdlAbschnitt(int32_t i)
{
    FHdl->NeuerAbschnitt(i);
    FHdlSections.push_back(i + 1);
}

// Edits through the text ----------------------------------------------------------------

// The link that holds both N and M, so that the edit between them lands in
// one file and the link grows or shrinks with it; -1 when there is none.
int32_t TCatFile::EditableLink(int32_t N, int32_t M)
{
    // Both bounds must be bytes of the text, so an insertion before its first or behind its last
    // byte finds no link, and callers then change nothing.
    if (N < 0 || M <= N || M >= PosLast())
        return -1;
    AdoptFraming();
    const TLocated at = Locate(N);
    if (at.Link < 0 || at.Link == INT32_MAX || M > FLinks[size_t(at.Link)].L)
        return -1;
    return at.Link;
}

// Edits the linked file itself, so the change shows wherever that file is linked. An edit reaching
// across two links is skipped without an error.
void TCatFile::Insert(int32_t N, int32_t M, const char* PC)
{
    if (PC == nullptr)
        return;
    const int32_t link = EditableLink(N, M);
    if (link < 0)
        return;
    TFile* F = FLinks[size_t(link)].F;
    const int32_t fN = FilePos(link, N);
    const int32_t fM = fN + (M - N);
    const int32_t lPC = int32_t(strlen(PC));
    BeforeChange(N, M, lPC, PC);
    const int32_t before = F->PosLast();
    F->Insert(fN, fM, PC);
    // The number of bytes put in is measured rather than taken from lPC: if the file grows from
    // 100 to 103 while 2 bytes were replaced, 5 went in.
    LinkFileChanged(F, fN, fM, F->PosLast() - before + (fM - fN - 1));
    AfterChange(N, M, lPC, PC);
}

// N..M is the source range here and N1, M1 are the bounds in this text, the reverse of InsertLink,
// hence the swapped arguments. Without Expand the source is linked; with it, its bytes are copied
// into the file behind the link.
void TCatFile::InsertFrom(TFile& Src, int32_t N, int32_t M, int32_t N1, int32_t M1, bool Expand)
{
    if (!Expand) {
        InsertLink(N1, M1, &Src, N, M, true);
        return;
    }
    const int32_t link = EditableLink(N1, M1);
    if (link < 0)
        return;
    TFile* F = FLinks[size_t(link)].F;
    const int32_t fN = FilePos(link, N1);
    const int32_t fM = fN + (M1 - N1);
    BeforeChange(N1, M1, std::max(0, M - N + 1), nullptr);
    const int32_t before = F->PosLast();
    F->InsertFrom(Src, N, M, fN, fM, true);
    LinkFileChanged(F, fN, fM, F->PosLast() - before + (fM - fN - 1));
    AfterChange(N1, M1, std::max(0, M - N + 1), nullptr);
}

namespace {

// Where bound b of a link goes when the bytes strictly between N and M
// become delta bytes more: a deleted start moves to the first byte after
// the change, a deleted end to the last byte before it.
int32_t ShiftedBound(int32_t b, bool isEnd, int32_t N, int32_t M, int32_t delta)
{
    // With N 10, M 15 and two bytes put in, delta is -2: a bound at 20 moves to 18, a start at 12
    // to 13 and an end at 12 back to 10.
    if (b >= M)
        return b + delta;
    if (b <= N)
        return b;
    return isEnd ? N : M + delta;
}

}  // namespace

// Adjusts the links into F after its bytes strictly between N and M became lPC bytes; the
// positions are F's, not this text's. New bytes belong to a link that reaches across both N and M
// and stay outside one that merely borders on the change. A link whose bytes are all gone ends
// with a length of 0 or less, counts as empty and is removed by Normalize.
void TCatFile::LinkFileChanged(TFile* F, int32_t N, int32_t M, int32_t lPC)
{
    if (F == nullptr || N < 0 || M < N)
        return;
    const int32_t delta = lPC - (M - N - 1);
    int64_t change = 0;
    for (int32_t i = 0; i < int32_t(FLinks.size()); ++i) {
        TLink& link = FLinks[size_t(i)];
        if (link.F != F || link.B2 <= N)
            continue;
        const int32_t before = std::max(0, link.Length());
        link.B1 = ShiftedBound(link.B1, false, N, M, delta);
        link.B2 = ShiftedBound(link.B2, true, N, M, delta);
        change += std::max(0, link.Length()) - before;
        MovedFrom(i);
    }
    SetLength(int32_t(PosLast() + change));
    Normalize();
}

// Adapts the document's callback, which passes lPC and M in the other order.
void TCatFile::OnLinkFileChanged(TDCFile& F, int32_t N, int32_t lPC, int32_t M)
{
    LinkFileChanged(&F, N, M, lPC);
}

// A hyphen in a part goes in through the part, so that its window, undo
// and change observers see it; the links follow through the document's
// change callback.
void TCatFile::InsertHyphenation(int32_t A, const QByteArray& HyS)
{
    // The hyphen goes directly before A. An empty string or a position outside the links changes
    // nothing.
    const TLocated at = Locate(A);
    if (at.Link < 0 || at.Link == INT32_MAX || HyS.isEmpty())
        return;
    TFile* F = FLinks[size_t(at.Link)].F;
    BeforeChange(A - 1, A, int32_t(HyS.size()), HyS.constData());
    auto* part = F != FLnkFile.get() ? dynamic_cast<TDCFile*>(F) : nullptr;
    if (part == nullptr) {
        F->Insert(at.Pos - 1, at.Pos, HyS.constData());
        LinkFileChanged(F, at.Pos - 1, at.Pos, int32_t(HyS.size()));
    } else if (auto* datei = dynamic_cast<TDatei*>(D)) {
        const TDCFileNotifyProc proc = TDCFileNotifyProc::Of<&TCatFile::OnLinkFileChanged>(*this);
        datei->RegisterDCFileChange(true, true, proc);
        // The callback is removed on both ways out, as it is bound to this object and could
        // otherwise be called after the text is gone.
        try {
            part->Hyphenate(at.Pos, HyS);
        } catch (...) {
            datei->RegisterDCFileChange(true, false, proc);
            throw;
        }
        datei->RegisterDCFileChange(true, false, proc);
    } else {
        // Without a TDatei there is nowhere to register the callback, so the part's growth is
        // measured and the links are moved directly.
        const int32_t before = part->PosLast();
        part->Hyphenate(at.Pos, HyS);
        LinkFileChanged(part, at.Pos - 1, at.Pos, part->PosLast() - before);
    }
    AfterChange(A - 1, A, int32_t(HyS.size()), HyS.constData());
}

// Mapping ------------------------------------------------------------------------------

int32_t TCatFile::NearestMainText(int32_t link, bool forward) const
{
    // The search includes link itself. An index outside the list is allowed: it is pulled in at
    // the end the search starts from, and gives -1 beyond the other.
    const int32_t n = int32_t(FLinks.size());
    if (forward) {
        for (int32_t i = std::max(link, 0); i < n; ++i)
            if (IsMainText(FLinks[size_t(i)].F))
                return i;
    } else {
        for (int32_t i = std::min(link, n - 1); i >= 0; --i)
            if (IsMainText(FLinks[size_t(i)].F))
                return i;
    }
    return -1;
}

// Null for generated text, for a linked file that is not a TDCFile and for a position that no link
// holds.
TDCFile* TCatFile::GetDCFile(int32_t A)
{
    const TLocated at = Locate(A);
    if (at.Link < 0 || at.Link == INT32_MAX || FLinks[size_t(at.Link)].F == FLnkFile.get())
        return nullptr;
    return dynamic_cast<TDCFile*>(FLinks[size_t(at.Link)].F);
}

bool TCatFile::IsInTxtFile(int32_t A)
{
    const TLocated at = Locate(A);
    return at.Link >= 0 && at.Link != INT32_MAX && IsMainText(FLinks[size_t(at.Link)].F);
}

TDCFile* TCatFile::GetTextFile(int32_t A)
{
    if (FLinks.empty())
        return this;
    const TLocated at = Locate(A);
    const int32_t link = at.Link == INT32_MAX ? int32_t(FLinks.size()) - 1 : at.Link;
    // The two searches together cover the whole list, so the main text is the answer as soon as it
    // is linked anywhere, and this text itself otherwise.
    int32_t i = NearestMainText(link, false);
    if (i < 0)
        i = NearestMainText(link, true);
    return i < 0 ? this : static_cast<TDCFile*>(FMain);
}

int32_t TCatFile::TextFilePos1(int32_t A)
{
    return TextFilePos(A, true);
}

int32_t TCatFile::TextFilePos2(int32_t A)
{
    return TextFilePos(A, false);
}

// A's own main-text position when it lies in main text; otherwise the
// nearest main-text link's edge, the one before A first when PreferBefore.
int32_t TCatFile::TextFilePos(int32_t A, bool PreferBefore)
{
    if (FLinks.empty())
        return A;
    const TLocated at = Locate(A);
    if (at.Link >= 0 && at.Link != INT32_MAX && IsMainText(FLinks[size_t(at.Link)].F))
        return at.Pos;
    // Past the end, the number of links serves as the index, so the search back starts at the last
    // link. For text inserted between main-text bytes 0..49 and 50..99 the result is 49 with
    // PreferBefore and 50 without. -1 means that no main text is linked.
    const int32_t link = at.Link == INT32_MAX ? int32_t(FLinks.size()) : at.Link;
    const int32_t before = NearestMainText(link - 1, false);
    const int32_t after = NearestMainText(link + 1, true);
    if (before >= 0 && (PreferBefore || after < 0))
        return FLinks[size_t(before)].B2;
    if (after >= 0)
        return FLinks[size_t(after)].B1;
    return -1;
}

int32_t TCatFile::FilePos2Pos(const TDCFile* F, int32_t A) const
{
    return FilePos2Pos(static_cast<const TFile*>(F), A);
}

// The first link holding A wins when a range is linked more than once. A position that is not
// linked gives PosLast(), one past the text, rather than a negative error value.
int32_t TCatFile::FilePos2Pos(const TFile* F, int32_t A) const
{
    if (FLinks.empty())
        return A;
    Recalculate();
    for (int32_t i = 0; i < int32_t(FLinks.size()); ++i) {
        const TLink& link = FLinks[size_t(i)];
        if (link.F == F && link.B1 <= A && A <= link.B2)
            return LinkStart(i) + A - link.B1;
    }
    return PosLast();
}

// Answers in positions of F, not of this text: A's own when its link leads into F, else the start
// of the next link into F, or -1 when none follows.
int32_t TCatFile::FileStartAfter(const TFile* F, int32_t A)
{
    const TLocated at = Locate(A);
    if (at.Link == INT32_MAX)
        return -1;
    if (at.Link >= 0 && FLinks[size_t(at.Link)].F == F)
        return at.Pos;
    for (int32_t i = std::max(at.Link + 1, 0); i < int32_t(FLinks.size()); ++i)
        if (FLinks[size_t(i)].F == F)
            return FLinks[size_t(i)].B1;
    return -1;
}

// Look-ups ------------------------------------------------------------------------------

// The nearest link into a marked-up part: at A, then backwards and
// forwards (forwards first with preferAfter); -1 when there is none.
int32_t TCatFile::NearestMarkedUp(int32_t A, bool preferAfter)
{
    if (FLinks.empty())
        return -1;
    const TLocated at = Locate(A);
    const int32_t n = int32_t(FLinks.size());
    // A position before the text counts as the first link, one past it as the last.
    const int32_t link = at.Link < 0 ? 0 : std::min(at.Link, n - 1);
    auto markedUp = [this](int32_t i) {
        const TFile* F = FLinks[size_t(i)].F;
        return F != FLnkFile.get() && dynamic_cast<const TDCFile*>(F) != nullptr;
    };
    if (markedUp(link))
        return link;
    // With preferAfter the first pass runs forwards and the second backwards; without it the order
    // is reversed.
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0) == preferAfter) {
            for (int32_t i = link + 1; i < n; ++i)
                if (markedUp(i))
                    return i;
        } else {
            for (int32_t i = link - 1; i >= 0; --i)
                if (markedUp(i))
                    return i;
        }
    }
    return -1;
}

// A lies outside the link when a neighbour was chosen. Clamping then gives the link's nearest
// byte: B2 for a link before A, B1 for one after it.
int32_t TCatFile::PosIn(int32_t link, int32_t A)
{
    const TLink& l = FLinks[size_t(link)];
    return std::clamp(A + l.B1 - LinkStart(link), l.B1, l.B2);
}

// Looks forwards first, so generated text takes the basic format of the part that follows it.
TAbsatz* TCatFile::GetBasicAb(int32_t A)
{
    const int32_t link = NearestMarkedUp(A, true);
    if (link < 0)
        return TTxtFile::GetBasicAb(A);
    return static_cast<TDCFile*>(FLinks[size_t(link)].F)->GetBasicAb(PosIn(link, A));
}

// Looks backwards first, so generated text takes the word of the part before it. A TTxtFile
// answers for itself; for another part the first result of GetSynchronize is used. 0 also stands
// for no marked-up part.
int32_t TCatFile::GetRelevantWord(int32_t A)
{
    const int32_t link = NearestMarkedUp(A, false);
    if (link < 0)
        return 0;
    auto* part = static_cast<TDCFile*>(FLinks[size_t(link)].F);
    const int32_t pos = PosIn(link, A);
    if (auto* text = dynamic_cast<TTxtFile*>(part))
        return text->GetRelevantWord(pos);
    int32_t W1 = 0, W2 = 0;
    part->GetSynchronize(pos, pos, W1, W2);
    return W1;
}

// Asks the first marked-up part counted from the start of the text.
int32_t TCatFile::GetTemplateID(const QString& Temp)
{
    const int32_t link = NearestMarkedUp(0, true);
    if (link < 0)
        return TTxtFile::GetTemplateID(Temp);
    return static_cast<TDCFile*>(FLinks[size_t(link)].F)->GetTemplateID(Temp);
}

void TCatFile::Pos2AbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* FormatVorlage)
{
    AbsatzFormatAtTag(N, Pos2PosAbsatzFormat(N), A, FormatVorlage);
}

void TCatFile::Pos2AllAbsatzFormat(int32_t N, TAbsatz& A, TParaVorl* FormatVorlage)
{
    AbsatzFormatAtTag(N, Pos2PosAllAbsatzFormat(N), A, FormatVorlage);
}

// The basic format at N, overlaid with the paragraph tag at Tag when there is one.
void TCatFile::AbsatzFormatAtTag(int32_t N, int32_t Tag, TAbsatz& A, TParaVorl* FormatVorlage)
{
    // Cleared first, so that an earlier Name and ID do not survive in the caller's object when
    // there is no tag.
    if (FormatVorlage != nullptr) {
        FormatVorlage->Name.clear();
        FormatVorlage->ID = -1;
    }
    // Copied, so that overlaying the tag leaves the basic format it came from unchanged.
    A = *GetBasicAb(N);
    if (Tag >= 0)
        GetAbsatz(Tag, A, FormatVorlage);
}

int32_t TCatFile::Pos2EstablishChapterLinePos(int32_t A)
{
    const int32_t link = NearestMarkedUp(A, false);
    if (link < 0)
        return A;
    auto* part = static_cast<TDCFile*>(FLinks[size_t(link)].F);
    // The part answers with a position in its own file; if no link covers that position, the
    // mapping gives PosLast().
    return FilePos2Pos(part, part->Pos2EstablishChapterLinePos(PosIn(link, A)));
}

void TCatFile::Pos2Schrift(int32_t A, TSchrift& S, TFontVorl* FormatVorlage)
{
    // Backwards first, so generated text takes the font of the part before it.
    const int32_t link = NearestMarkedUp(A, false);
    if (link < 0) {
        TTxtFile::Pos2Schrift(A, S, FormatVorlage);
        return;
    }
    static_cast<TDCFile*>(FLinks[size_t(link)].F)->Pos2Schrift(PosIn(link, A), S, FormatVorlage);
}

void TCatFile::Pos2ZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer,
                            int32_t* Zeile)
{
    if (FMain == nullptr || FLinks.empty()) {
        TTxtFile::Pos2ZeilenNr(A, ZN, lZN, Nummer, PosNummer, Zeile);
        return;
    }
    // Generated text is numbered like the main text before it. TextFilePos1 gives -1 when no main
    // text is linked, hence the floor of 0. A negative *PosNummer is passed on as it is; other
    // values are main-text positions and need mapping.
    FMain->Pos2ZeilenNr(std::max(TextFilePos1(A), 0), ZN, lZN, Nummer, PosNummer, Zeile);
    if (PosNummer != nullptr && *PosNummer >= 0)
        *PosNummer = FilePos2Pos(FMain, *PosNummer);
}

// A line feed belongs to the paragraph end before it.
int32_t TCatFile::Pos2Wort(int32_t A)
{
    if (FMain == nullptr || FLinks.empty())
        return TTxtFile::Pos2Wort(A);
    if (A > 0 && GetChar(A) == '\n')
        --A;
    return FMain->Pos2Wort(std::max(TextFilePos1(A), 0));
}

void TCatFile::Wort2Pos(int32_t W, int32_t& WP1, int32_t& WP2)
{
    if (FMain == nullptr || FLinks.empty()) {
        TTxtFile::Wort2Pos(W, WP1, WP2);
        return;
    }
    // The results are main-text positions; one that is not linked comes back as PosLast().
    FMain->Wort2Pos(W, WP1, WP2);
    WP1 = FilePos2Pos(FMain, WP1);
    WP2 = FilePos2Pos(FMain, WP2);
}
