// The parts of a document's page layout at the document start: their page
// texts, the first entry, the part commands, and chapter printing at page
// starts.
#include "print/pages/TDateiPrint.h"

#include "core/markup/TCommandStr.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "print/parts/TeilPageText.h"

#include <cstdlib>

using namespace TeilPageText;

namespace {

// Ranges set by part commands: 0 off, -1 never set.
constexpr int32_t NeverSet = -1;
// End-note parts with a header skip its four paragraphs.
constexpr int32_t HeaderParagraphs = 4;
// Page rules after a page break (PageInitialChapter).
constexpr uint8_t RuleUnchanged = 0;
constexpr uint8_t RuleNever = 1;
constexpr uint8_t RuleAlways = 2;
constexpr uint8_t RuleAlwaysLastPart = 3;
constexpr uint8_t RuleOfChapter = 4;

// Where a part's content ends: its closing 01 bytes.
int32_t PartEnd(TAppNotFile& AN)
{
    return AN.PosLast() - 3;
}

// The position after the N-th paragraph end from A; the part's end when
// there are fewer.
int32_t AfterParagraphs(TAppNotFile& AN, int32_t A, int32_t N)
{
    for (int32_t i = 0; i < N; ++i) {
        const int32_t end = AN.SearchUntil(A, PartEnd(AN), "\r\n");
        if (end < 0)
            return PartEnd(AN);
        A = end + 2;
    }
    return A;
}

// Whether From..To-1 holds more than paragraph ends.
bool HoldsText(TAppNotFile& AN, int32_t From, int32_t To)
{
    for (int32_t p = From; p < To; ++p) {
        const uint8_t c = AN.GetChar(p);
        if (c != '\r' && c != '\n')
            return true;
    }
    return false;
}

void SetRange(int32_t& R1, int32_t& R2, const TCommandStr& C, bool Off)
{
    if (Off || C.A1 > C.A2) {
        R1 = 0;
        R2 = 0;
    } else {
        R1 = C.A1;
        R2 = C.A2;
    }
}

// One part command applied to S; false for a command that is none.
bool ApplyTeilCommand(const TCommandStr& C, TAppNotL& S)
{
    const QByteArray& name = C.Command;
    if (name == "ac" || name == "ac-") {
        SetRange(S.AfterChapter1, S.AfterChapter2, C, name == "ac-");
    } else if (name == "bc" || name == "bcn" || name == "bc-") {
        SetRange(S.BeforeChapter1, S.BeforeChapter2, C, name == "bc-");
        S.BeforeChapterAtPageStart = name == "bc" && S.BeforeChapter1 > 0;
    } else if (name == "bl" || name == "bl-") {
        SetRange(S.BeforeLineNr1, S.BeforeLineNr2, C, name == "bl-");
    } else if (name == "bn" || name == "bn!" || name == "bn-") {
        // A negative start marks the text to repeat before a continuation.
        SetRange(S.BeforeNotes1, S.BeforeNotes2, C, name == "bn-");
        if (name == "bn!")
            S.BeforeNotes1 = -S.BeforeNotes1;
    } else if (name == "bp" || name == "bp-") {
        SetRange(S.BeforePage1, S.BeforePage2, C, name == "bp-");
    } else if (name == "cpa" || name == "cpa-") {
        S.PrintAllChapters = name == "cpa";
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::vector<TTeil*> TDateiPrint::TeileOnPage() const
{
    std::vector<TTeil*> parts;
    TDateiFormat* format = FDatei->Format.get();
    if (format == nullptr)
        return parts;
    constexpr int32_t OnPage = 2 | 4;
    TAppNotFile* AN = nullptr;
    for (uint16_t i = 1; format->Anmerkung(i, AN, OnPage); ++i)
        if (TTeil* T = AppNotToTeil(AN))
            parts.push_back(T);
    return parts;
}

void TDateiPrint::ScanTeilCommands(TAppNotFile& AN, TAppNotL& S, int32_t N, int32_t A)
{
    TMarkupWalker walker(AN);
    // Only the commands before A count: the search stops there rather than
    // at the part's end, as this runs for every line.
    for (int32_t at = AN.SearchUntil(std::max(N, 0), A - 1, "{Q\\"); at >= 0;
         at = AN.SearchUntil(at + 3, A - 1, "{Q\\")) {
        TCommandStr c;
        if (walker.GetCommand(at + 1, c))
            ApplyTeilCommand(c, S);
    }
}

void TDateiPrint::ResetTeil(TTeil& T)
{
    TAppNotFile& AN = *T.AN();
    TTeilFile& F = *T.Fl;

    T.L0.assign(2, TAppNotL());
    T.nZeilen = 0;
    DeleteAfter(F, 0);
    F.ApparatusMap.clear();
    T.SPosA = 1;
    T.AbsatzChanged = -1;
    TAppNotL& S = T.L0[0];

    const int32_t firstTag = AN.Search(0, "{W");
    bool preamble = false;
    if (T.HasMssList()) {
        T.SiglumRealms = static_cast<TAppFile&>(AN).GetSiglumRealms();
        const int32_t firstEnd = AfterParagraphs(AN, 1, 1);
        if (firstTag >= 0 && firstTag < firstEnd) {
            S.SPos = 1;
            T.ZPos = 2;
        } else {
            S.SPos = firstEnd;
            T.ZPos = firstEnd;
        }
    } else {
        const bool skipsHeader = IsEndNotePart(AN) && AN.GetHeader() == 1;
        const int32_t A = skipsHeader ? AfterParagraphs(AN, 1, HeaderParagraphs) : 1;
        const int32_t tag = AN.Search(A, "{W");
        const int32_t G = tag >= 0 ? AN.AbsatzBeginn(tag) : PartEnd(AN);
        if (G > A && HoldsText(AN, A, G)) {
            QByteArray text = AN.GetAnsiString(A, G - 1);
            Append(F, text);
            preamble = true;
        }
        S.SPos = G;
        T.ZPos = G + 1;
    }

    InitTextStatus(F, 1, S.StA);
    S.StB = S.StA;
    T.lStB = S.StB;
    T.llStB = TTextStatus();
    T.llStB.ActPos = -1;
    T.BrauchtTrenner = false;
    T.LastUnvollst = false;
    S.Unvollst = false;
    S.PrintAllChapters = false;
    S.KapitelDrucken = false;
    S.FlPos = 0;
    S.LstAbs = true;
    S.nApparatusMap = -1;
    S.BeforeChapter1 = S.BeforeChapter2 = NeverSet;
    S.BeforeLineNr1 = S.BeforeLineNr2 = NeverSet;
    S.AfterChapter1 = S.AfterChapter2 = NeverSet;
    S.BeforePage1 = S.BeforePage2 = 0;
    S.BeforeNotes1 = S.BeforeNotes2 = 0;
    S.lKapitel.Pos = -1;
    S.lKapitel.Wort = -1;
    S.SectA = 1;

    ScanTeilCommands(AN, S, 0, firstTag >= 0 ? firstTag : PartEnd(AN));
    T.HMssListe.clear();
    T.nMssListe = 0;

    if (preamble && IsPrintedOnPage(AN)) {
        // The preamble is the first snapshot of page 1: the signs carry the
        // counts over the page start (BeginPage, StartTeilPage). Both counts
        // are made positive first so that several parts add up.
        T.nZeilen = std::abs(T.nZeilen);
        nAbstaende = std::abs(nAbstaende);
        PushTeilLine(T);
        T.nZeilen = -T.nZeilen;
        nAbstaende = -nAbstaende;
        T.L0[0].FlPos = AppendAfter(F);
    } else {
        T.L0[1] = T.L0[0];
    }
}

void TDateiPrint::SetTeilChapterPrint(TTeil& T)
{
    TAppNotFile& AN = *T.AN();
    TAppNotL& S = T.L0[0];
    const TKapitel& chapter = L0.Kapitel;
    uint8_t rule = AN.PageInitialChapter;
    if (rule == RuleOfChapter)
        rule = chapter.Chapter.PageInitial < 0 ? RuleNever : uint8_t(chapter.Chapter.PageInitial);
    if (IsEndNotePart(AN))
        rule = RuleUnchanged;
    if (rule == RuleUnchanged)
        return;
    const QByteArray text = chapter.Pos >= 0 ? CatTxtFile->GetChapterText(chapter.Pos) : QByteArray();
    const bool printable = !text.isEmpty() && !text.startsWith('@');
    if (rule == RuleNever) {
        S.KapitelDrucken = printable;
        S.lKapitel = chapter;
    } else if (rule == RuleAlways || rule == RuleAlwaysLastPart) {
        S.KapitelDrucken = printable;
        S.lKapitel.Wort = -1;
    }
}
