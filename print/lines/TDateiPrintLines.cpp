// The main-text lines of a page: laying out one line with all that hangs
// on it, and taking it back from the snapshot taken before it.
#include "print/pages/TDateiPrint.h"

#include "core/markup/MarkupEscapes.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/lines/AddSpZeile.h"
#include "print/lines/PageCommands.h"
#include "print/lines/ParagraphKeepBits.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pages/TPageGroup.h"
#include "print/pages/TPageLayoutSteps.h"

namespace {

using namespace ParagraphKeepBits;

// The arrangement measures without placing.
constexpr int32_t MeasureOnly = 2;
// How far back from a chapter the page top is looked for.
constexpr int32_t ChapterTopReach = 1000;

// The chapter's caption as running headers show it: without leading
// blanks, and without the "@" that marks it for the headers.
QByteArray GetChapterTextTrimmed(TDCFile& F, int32_t Pos)
{
    QByteArray t = F.GetChapterText(Pos);
    qsizetype i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    t = t.mid(i);
    if (t.startsWith('@'))
        t = t.mid(1);
    return t;
}

// The running synchronisation values travel with the snapshots, not with
// the running state: the page start and end read them there.
void CopySync(const TTxtlSt& from, TTxtlSt& to)
{
    to.SyncWert = from.SyncWert;
    to.nSyncs = from.nSyncs;
    to.LastSync = from.LastSync;
    to.NextSync = from.NextSync;
}

}  // namespace

void TDateiPrint::LayoutLine()
{
    NewLineSnapshot();
    const int32_t P = L0.StB.ActPos;
    const bool startsParagraph = L0.StB.Absatz;
    CatTxtFile->Pos2AbsatzFormat(P, Abst, &ParaVorl);
    ReadParagraphFlags(startsParagraph);

    std::vector<TKapitel> chapters{L0.Kapitel};
    chapters[0].nKZeile = L0.StB.nKZeile;
    const int32_t chapterLineBefore = L0.StB.nKZeile;
    const TAbsatz* basic = CatTxtFile->GetBasicAb(P);
    const TLineHeight height = LineMeasure->Measure(*CatTxtFile, L0.StB, basic != nullptr ? *basic : Abst, FHeaderRefs);
    const int32_t E = L0.StB.ActPos;

    const TLineCommandEffects commands = ApplyPageCommands(*CatTxtFile, P, E - 1, L0);
    uint16_t flags = commands.Flags;
    if (L0.ColumnHeader())
        flags |= LineFlags::ColumnHeader;
    if (commands.PageEnds)
        SeiteFertig = true;

    // A chapter whose tag opens the line belongs to it.
    CollectKapitel(*CatTxtFile, P - 1, E - 1, chapters);
    if (chapters.size() == 1 && L0.StB.nKZeile != chapterLineBefore)
        chapters[0].nKZeile = L0.StB.nKZeile;
    L0.Kapitel = chapters.back();

    if (Owner != nullptr && Owner->FileSync() > 0)
        UpdateSyncValue();

    TSpBlockInfo& block = TxtSpBlock[0];
    AddSpZeile(block, Abst, flags, int32_t(TxtlSt[0].SyncWert), AbschnittsWechsel, height, L0.StB, L0.Abschnitt,
               &ParaVorl, FDatei->Format.get());
    FSteps->BalanceColumns(*this, block, false, 0);
    Arrange(1);

    if (L0.StB.nPZeile <= 1 && L0.StB.nKZeile <= 1)
        FTxtStA.nKZeile = 1;
    UpdateHeaderChapters(chapters);

    const bool textLeft = IsBeforeTextEnde(FTxtStA.ActPos);
    if (textLeft)
        FSteps->AddEntriesOfLine(*this, CatTxtFile->Pos2Wort(E - (L0.StB.Absatz ? 3 : 1)), chapters);
    FSteps->InsertEndNotes(*this, commands.NotesAfterParagraph);
    NextSection();
    FSteps->RelayoutChangedParts(*this);
    if (textLeft) {
        FSteps->LayoutEntryLines(*this);
        FSteps->MovePartsOn(*this);
    }

    ++L0.StB.nPZeile;
    ++L0.StB.nSZeile;
    ++L0.StB.nKZeile;
    if (L0.StB.Absatz && Abst.A[0].SpaltenUmbruch == 1)
        ++nSpaltenWechsel;
}

// Before the line: the state to go back to when it is taken back.
void TDateiPrint::NewLineSnapshot()
{
    const bool previousEndedParagraph = L0.StB.Absatz;
    const bool previousStartedParagraph = !TxtlSt.empty() && TxtlSt[0].StB.Absatz;
    if (nZeile > 1 && UnvollstErwuenscht && !previousEndedParagraph && previousStartedParagraph
        && (L0.AbsFlags & OrphanControl) != 0)
        FSteps->StepBackParts(*this);
    else
        Arrange(MeasureOnly);
    ++nZeile;
    TTxtlSt snapshot = L0;
    snapshot.lKapitelS2 = FHeaderRefs.FKapitelSeite2;
    if (!TxtlSt.empty())
        CopySync(TxtlSt[0], snapshot);
    TxtlSt.insert(TxtlSt.begin(), std::move(snapshot));
    L0.Inserted = 0;
    L0.InsertedAt = 0;
    L0.AppendedDocumentEnd = false;
    L0.CopiedPageText.clear();
    TxtSpBlock.insert(TxtSpBlock.begin(), TxtSpBlock[0]);
}

// The keep switches of the line's paragraph; the keep chain from the page
// top ends at a line that is not kept with the one before it.
void TDateiPrint::ReadParagraphFlags(bool StartsParagraph)
{
    const TAbsatzTeil& a = Abst.A[0];
    uint16_t f = uint16_t(L0.AbsFlags & KeepChainFromTop);
    if (a.ZeilenNichtTrennen == 1)
        f |= KeepLinesTogether;
    if (a.AbsNichtTrennen == 1)
        f |= KeepWithNext;
    if (a.Waisenkontr == 1)
        f |= OrphanControl;
    if (a.Witwenkontr == 1)
        f |= WidowControl;
    if (nZeile >= 2) {
        const bool keptWithNext = (f & KeepWithNext) != 0;
        const bool linesTogether = (f & KeepLinesTogether) != 0;
        if ((StartsParagraph && !keptWithNext) || (!StartsParagraph && !linesTogether))
            f = uint16_t(f & ~KeepChainFromTop);
    }
    L0.AbsFlags = f;
}

void TDateiPrint::Arrange(int32_t Mode)
{
    GesamtHoehe = FSteps->Arrange(*this, Mode);
}

// The running-header chapters of the page: the chapter in force at its
// top, and the first and last chapter that start on it.
void TDateiPrint::UpdateHeaderChapters(const std::vector<TKapitel>& Chapters)
{
    if (nZeile == 1 || FHeaderRefs.GetKapitelSeite1(0).isEmpty())
        FHeaderRefs.SetKapitelSeite1(0, FHeaderRefs.FKapitelSeite2);
    if (Chapters.size() < 2)
        return;
    const TKapitel& first = Chapters[1];
    const QByteArray T = GetChapterTextTrimmed(*CatTxtFile, first.Pos);
    if (nZeile == 1) {
        if (Chapters[0].Pos < 0)
            FTxtStA.Chapter = first.Chapter;
        if (OnlyBlanksBefore(first.Pos))
            FHeaderRefs.SetKapitelSeite1(0, T);
    }
    if (FHeaderRefs.GetKapitelSeite1(2).isEmpty()) {
        FHeaderRefs.SetKapitelSeite1(2, T);
        FirstNewChapterZeile = nZeile;
    }
    if (FHeaderRefs.GetKapitelSeite1(3).isEmpty())
        FHeaderRefs.SetKapitelSeite1(3, T);
    FHeaderRefs.FKapitelSeite2 =
        Chapters.size() == 2 ? T : GetChapterTextTrimmed(*CatTxtFile, Chapters.back().Pos);
}

// Whether nothing but blanks stands between the page top and Pos.
bool TDateiPrint::OnlyBlanksBefore(int32_t Pos)
{
    const int32_t from = std::max(FTxtStA.ActPos, 0);
    if (Pos - from > ChapterTopReach)
        return false;
    if (Pos <= from)
        return true;
    const QByteArray plain = MarkupCodesToPlainA(CatTxtFile->GetAnsiString(from, Pos - 1), false);
    return plain.trimmed().isEmpty();
}

void TDateiPrint::UndoLastLine()
{
    if (nZeile < 1 || TxtlSt.size() < 2)
        return;
    --nZeile;
    if (L0.Inserted > 0)
        FSteps->TakeBackEndNotes(*this);
    RestoreFromSnapshot();
    TxtlSt.erase(TxtlSt.begin());
    TxtSpBlock.erase(TxtSpBlock.begin());
    FSteps->PopPartLines(*this);
}

// The running state as before the line. The snapshot's synchronisation
// fields and header chapter are its own: the running state keeps its.
void TDateiPrint::RestoreFromSnapshot()
{
    TTxtlSt own;
    CopySync(L0, own);
    own.lKapitelS2 = L0.lKapitelS2;
    FHeaderRefs.FKapitelSeite2 = TxtlSt[0].lKapitelS2;
    L0 = TxtlSt[0];
    CopySync(own, L0);
    L0.lKapitelS2 = own.lKapitelS2;
}
