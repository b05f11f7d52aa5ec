/*
 * Builds a small edition in memory, lays it out page by page and keeps a text record of each page,
 * so that tests can compare strings instead of layout objects. OpenEdition makes the document, the
 * TPartDriver constructor ties it to a print object with a fake line measure, and LayOutPage takes
 * one page from its beginning to its storing. The functions at the end turn a part's page text,
 * block or witness list into plain bytes, and LayOutPage fills its records with two of them.
 */
#include "PartDriver.h"

#include "DocumentTestSupport.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/entries/EntryTexts.h"
#include "print/parts/TeilPageText.h"

#include <QRegularExpression>
#include "print/pagestate/TTeil.h"
#include "core/witnesses/WitnessLists.h"

void CopyEntries(TDateiPrint& P, TTeil& T, int32_t W)
{
    const std::vector<TKapitel> chapters{P.L0.Kapitel};
    TEntryTexts(P, T, chapters).AddEntriesOfLine(W);
}

QByteArray Entry(int32_t W, const QByteArray& Text, uint16_t Flag)
{
    // The two backslashes in a row enclose the empty reference text: for word 8 the tag ends in
    // 8\\W} and Text follows it directly.
    return "{W" + TDCFile::FlagToStr(uint32_t(0x80 | Flag)) + QByteArray::number(W) + "\\\\W}" + Text + "\r\n";
}

TDatei* OpenEdition(const QByteArray& Text, const QByteArray& Notes, const QByteArray& Apparatus)
{
    const QByteArray bytes = TextContainer({
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", "Edition\r\n\r\n\r\n"},
        {"Notes1", Notes},
        {"Apparatus1", Apparatus},
    });
    TDatei* D = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    // The blocks here are about entry lines: entries go in without
    // references and separators.
    TAppNotFile* AN = nullptr;
    for (uint16_t i = 1; D->Format->Anmerkung(i, AN); ++i) {
        AN->ChapterAndLine = 0;
        AN->EintraegeTrennung.clear();
        AN->EintragZeilenTrennung.clear();
    }
    return D;
}

TPartDriver::TPartDriver(TDatei* D, int32_t Width) : FD(D)
{
    // Pages of whole lines without gaps between the blocks; any room left
    // makes the page rather stay incomplete.
    D->Format->Int0 = D->Format->Int1 = D->Format->Int2 = 0;
    D->Format->maxApparatAbstand = -1;
    Measure = std::make_unique<TFakeMainLineMeasure>(Width, TPageDriver::LineHeight);
    // P works with bare pointers to Group, Steps and Measure, so it must stay declared after them
    // in the class, to be destroyed first.
    P = std::make_unique<TDateiPrint>(&Group, D, &Steps);
    P->LineMeasure = Measure.get();
    P->UnvollstErwuenscht = true;
    P->ResetLayout();
}

void TPartDriver::SetPageLines(int32_t Lines)
{
    TDateiFormat* format = FD->Format.get();
    // Multiplying before the division rounds once for the whole page, not once per line.
    format->PageBottom = format->PageTop + Lines * TPageDriver::LineHeight / 1000;
}

TTeil& TPartDriver::Notes() const
{
    return *P->TlNot[0];
}

TTeil& TPartDriver::App() const
{
    return *P->TlApp[0];
}

void TPartDriver::LayOutPage()
{
    ++Group.Page;
    P->BeginPage();
    P->BeginPageParts();
    AppWitnesses.push_back(WitnessList(App()));
    while (P->CanContinueOnPage()) {
        P->LayoutLine();
        if (P->Unvollstaendig || P->GesamtHoehe < 0)
            P->TakeBackOverflow();
    }
    P->ApplyKeepRules();
    // Recorded before ClosePage, which may still add a paragraph end to the page text.
    NotesBlocks.push_back(BlockText(Notes()));
    NotesDumps.push_back(TeilDump(Notes()));
    TextDumps.push_back(RunningTextDump(*P));
    AppBlocks.push_back(BlockText(App()));
    P->ClosePage();
    P->StorePage();
}

// Lays out at least one page, even with a Limit of 0, and counts only the pages of this call,
// while the records grow over all calls.
int32_t TPartDriver::LayOutAll(int32_t Limit)
{
    int32_t pages = 0;
    do {
        LayOutPage();
        ++pages;
    } while (P->HasNextPage && pages < Limit);
    return pages;
}

QByteArray WithoutEntryTags(const QByteArray& Text)
{
    static const QRegularExpression tags(QStringLiteral(R"(\{W[^\\]*\\|\\W\})"));
    return QString::fromUtf8(Text).remove(tags).toUtf8();
}

QByteArray PageText(const TTeil& T)
{
    // Position 0 and those from PosLast() - 5 on are the framing; both bounds given here are
    // inclusive.
    return WithoutEntryTags(T.Fl->GetAnsiString(1, T.Fl->PosLast() - 6));
}

QByteArray BlockLines(const TSpBlockInfo& Block)
{
    QByteArrayList lines;
    for (int32_t i = 1; i <= Block.nZ(); ++i) {
        const TSpZeile& z = Block.Z(i);
        lines << QByteArray::number(z.A) + "/" + QByteArray::number(z.Flags, 16) + "/" + QByteArray::number(z.Y) + "/"
                     + QByteArray::number(z.AbstVor) + "/" + QByteArray::number(z.AbstNach);
    }
    return lines.join(" ");
}

QByteArray BlockText(const TTeil& T)
{
    const TAppNotL& S = T.L0[0];
    QByteArrayList lines;
    int32_t from = S.StA.ActPos;
    for (int32_t i = 1; i <= S.SpBlock.nZ(); ++i) {
        const int32_t to = S.SpBlock.Z(i).A;
        // A is the position just after line i, so a line from 1 with A at 6 gives 1 to 5.
        // Paragraph ends go first, so that only a lone \r becomes <br>.
        lines << WithoutEntryTags(T.Fl->GetAnsiString(from, to - 1)).replace("\r\n", "").replace("\r", "<br>");
        from = to;
    }
    return lines.join("|");
}

QByteArray WitnessList(const TTeil& T)
{
    QByteArrayList list;
    for (const TBlockMs& m : T.HMssListe)
        list << BlockMsToText(m).toUtf8();
    return list.join(", ");
}
