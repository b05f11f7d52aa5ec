// The start and end of a part's block on a page: chapter printing, the
// continuation of a split entry, the witness list, the before-page and
// before-notes texts, and the paragraph end that closes the page text.
#include "print/pages/TDateiPrint.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "layout/hyphenation/THyphenation.h"
#include "print/lines/AddSpZeile.h"
#include "print/parts/TeilPageText.h"

#include <climits>
#include <cstdlib>

using namespace TeilPageText;

namespace {

constexpr char32_t NextLineChar = 0x85;
constexpr uint8_t SectionEndOnly = 8;

// The text that opens a continued entry after "bn!": the hyphen of a word
// split at a hyphenation point, then a line break.
QByteArray ContinuationBreak(TTeilFile& F, int32_t P)
{
    QByteArray text;
    THyphenation& hyphenation = Hyphenation();
    if (hyphenation.IsHyphenationPos(F, P)) {
        const char32_t next = F.GetNextWideChar(P);
        if (next != U' ' && next != NextLineChar) {
            const char32_t c = char32_t(hyphenation.HyphenationChar());
            text += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    text += '\r';
    return text;
}

void EmptyBlock(TSpBlockInfo& Block, bool StartsParagraph)
{
    Block.ResizeSpB(0);
    Block.Hoehe = 0;
    const TSpZeile& line0 = Block.Z(0);
    const uint16_t flags = StartsParagraph ? uint16_t(line0.Flags | LineFlags::ParagraphEnd)
                                           : uint16_t(line0.Flags & ~LineFlags::ParagraphEnd);
    if (flags != line0.Flags)
        Block.Zeile(0).Flags = flags;
}

// Drops the map entries that end before A; the snapshots' map indexes
// follow. An index whose entries all went becomes -1, so that taking a
// line back still cuts every entry it added.
void DropMapBefore(TTeil& T, int32_t A)
{
    TPageTextMap& map = T.Fl->ApparatusMap;
    size_t dropped = 0;
    while (dropped < map.size() && map[dropped].A2 < A)
        ++dropped;
    if (dropped == 0)
        return;
    map.EraseFront(dropped);
    for (TAppNotL& state : T.L0)
        state.nApparatusMap = std::max(state.nApparatusMap - int32_t(dropped), -1);
}

}  // namespace

void TDateiPrint::BeginTeilPage(TTeil& T)
{
    SetTeilChapterPrint(T);
    if (T.HasMssList())
        StartTeilPageMssList(T);
    else
        StartTeilPage(T);
    // What the new page adds starts after what the last page closed with,
    // the paragraph end of FinishTeilPage included: taking a line back
    // never reaches into an earlier page.
    T.L0[0].FlPos = AppendAfter(*T.Fl);
}

void TDateiPrint::StartTeilPage(TTeil& T)
{
    TAppNotFile& AN = *T.AN();
    if (T.L0.size() < 2)
        T.L0.resize(2, T.L0.empty() ? TAppNotL() : T.L0[0]);
    TAppNotL& S = T.L0[0];

    T.nZeilen = T.nZeilen < 0 ? -T.nZeilen : 0;
    T.BrauchtTrenner = S.Unvollst
                       && (AN.GetBreakOnNextPage() == 0 || (IsEndNotePart(AN) && !EndsWithParagraph(*T.Fl)));
    S.StB.Absatz = !S.Unvollst || S.StB.Absatz;
    EmptyBlock(S.SpBlock, S.StB.Absatz);
    S.StB.nKZeile = -1;
    T.LstSPBlock = S.SpBlock;
    T.SPosA = S.SPos;
    T.ZPos = S.SPos;
    T.L0[1].SPos = -1;
    S.StA = S.StB;
    T.lStB = S.StB;
    T.ErsterEintragAufSeite = INT32_MAX;
    T.EntryHasRange = false;

    if (S.Unvollst && IsPrintedOnPage(AN))
        ContinueSplitEntry(T);

    TAppNotL& W = T.L0[0];
    T.LastUnvollst = W.Unvollst;
    W.Unvollst = W.Unvollst && (IsEndNotePart(AN) || Unvollstaendig);

    if (W.BeforePage1 > 0) {
        QByteArray text;
        CopyWithFontSpan(AN, W.BeforePage1, W.BeforePage2, text);
        Append(*T.Fl, text);
        PushTeilLine(T);
        T.L0[0].FlPos = AppendAfter(*T.Fl);
    }
    DropMapBefore(T, IsEndNotePart(AN) ? T.L0[0].StA.ActPos : T.L0[0].SectA);
}

// The split entry goes on first: after "bn!" behind the before-notes text
// and a line break, then as many of its lines as the page takes.
void TDateiPrint::ContinueSplitEntry(TTeil& T)
{
    TAppNotFile& AN = *T.AN();
    TAppNotL& S = T.L0[0];
    if (S.BeforeNotes1 < 0) {
        const int32_t P = S.StA.ActPos;
        QByteArray text;
        CopyWithFontSpan(AN, -S.BeforeNotes1, S.BeforeNotes2, text);
        text += ContinuationBreak(*T.Fl, P);
        InsertAt(*T.Fl, P, text);
    }
    while (!LayoutTeilLine(T))
        PushTeilLine(T);
    PushTeilLine(T);
    if (T.L0[0].Unvollst)
        for (size_t i = 1; i < T.L0.size(); ++i)
            T.L0[i].Unvollst = true;
    if (!Unvollstaendig)
        T.L0[1].Unvollst = false;
}

void TDateiPrint::StartTeilPageMssList(TTeil& T)
{
    auto& app = static_cast<TAppFile&>(*T.AN());
    app.UpdateMssList(T.SPosA, T.L0[0].SPos, T.HMssListe, T.nMssListe, false);
    StartTeilPage(T);
    TDateiFormat* format = FDatei->Format.get();
    if (T.nMssListe <= 0 || format == nullptr)
        return;
    const int32_t realm = TAppFile::Pos2SiglumRealm(T.SPosA, T.SiglumRealms);
    const uint8_t verbosity = app.GetMssListeVerbose();
    std::vector<TBlockMs> list = T.HMssListe;
    const QByteArray text =
        verbosity > 0 ? format->MssBlockToMssList(list, realm, app, T.SPosA, verbosity > 1 ? &T.HMssListe : nullptr,
                                                  app.WitnessParentheses, 0, 1)
                      : format->MssBlockToString(list, 2, true, realm, app, T.SPosA, nullptr, nullptr);
    if (text.isEmpty())
        return;
    InsertBeforeNotes(T);
    Append(*T.Fl, text);
    T.BrauchtTrenner = true;
    PushTeilLine(T);
}

void TDateiPrint::FinishTeilPage(TTeil& T)
{
    TAppNotFile& AN = *T.AN();
    TTeilFile& F = *T.Fl;
    TAppNotL& S = T.L0[0];
    constexpr int32_t LeastContent = 8;
    if (F.PosLast() >= LeastContent) {
        const bool C = EndsWithParagraph(F);
        const bool U = S.Unvollst && AN.GetBreakOnNextPage() == 0;
        if (C == U) {
            if (S.SectA >= 1 && S.SectA < AN.PosLast() && AN.GetChar(S.SectA - 1) == '{') {
                const int32_t backslash = AN.Search(S.SectA, "\\");
                if (backslash >= 0)
                    S.SectA = backslash + 1;
            }
            const bool breaks = AN.GetBreakOnNextPage() != 0 && AN.PrintAs != SectionEndOnly;
            if (C || !IsEndNotePart(AN) || breaks)
                Append(F, "\r\n");
        }
    }
    if (AN.PrintInvalid >= 0 && T.ZPos >= AN.PrintInvalid)
        AN.PrintInvalid = -1;
}

void TDateiPrint::RebuildMssList(TTeil& T)
{
    if (!T.HasMssList())
        return;
    T.HMssListe.clear();
    T.nMssListe = 0;
    static_cast<TAppFile&>(*T.AN()).UpdateMssList(0, T.L0[0].SPos, T.HMssListe, T.nMssListe, false);
    // The next page brings the list up to date from here.
    T.SPosA = T.L0[0].SPos;
}

void TDateiPrint::CopyWithFontSpan(TDCFile& AN, int32_t From, int32_t To, QByteArray& Buf)
{
    if (To < From)
        return;
    QByteArray opening;
    if (AN.Pos2SchriftString(From, opening))
        Buf += opening;
    Buf += AN.GetAnsiString(From, To);
    if (AN.Pos2LastSchrift(To) >= 0)
        Buf += "\\F}";
}

void TDateiPrint::InsertBeforeNotes(TTeil& T)
{
    const TAppNotL& S = T.L0[0];
    if (S.BeforeNotes1 == 0)
        return;
    QByteArray text;
    CopyWithFontSpan(*T.AN(), std::abs(S.BeforeNotes1), S.BeforeNotes2, text);
    Append(*T.Fl, text);
}
