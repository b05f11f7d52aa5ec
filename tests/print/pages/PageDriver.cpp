/*
 * Drives the layout of a single document page by page, without a real group, and turns the
 * resulting state into text that tests can compare. The driver raises the page number in its fake
 * group, lets the document lay out lines while it can, then closes and stores the page and keeps
 * the dumps under that number. The recording steps stand in for the work on notes and apparatus
 * parts and log the order of the calls instead. Small builders at the end make the documents to
 * lay out.
 */
#include "PageDriver.h"

#include "DocumentTestSupport.h"
#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TCatFile.h"
#include "print/pagestate/TTeil.h"

namespace {

// The type of the part's file decides the letter and its Nr the number, so an apparatus with Nr 1
// becomes "A1" and notes with Nr 1 become "N1".
QByteArray PartName(const TTeil& T)
{
    return (dynamic_cast<TAppFile*>(T.AN()) != nullptr ? "A" : "N") + QByteArray::number(T.AN()->Nr);
}

}  // namespace

void TRecordingPageLayoutSteps::ResetPart(TDateiPrint&, TTeil& T)
{
    Calls.push_back("reset " + PartName(T));
}

void TRecordingPageLayoutSteps::BeginPageOfPart(TDateiPrint&, TTeil& T)
{
    Calls.push_back("begin " + PartName(T));
}

void TRecordingPageLayoutSteps::ClosePageOfPart(TDateiPrint&, TTeil& T)
{
    Calls.push_back("close " + PartName(T));
}

// The one step here that also runs the base version; the others only log, so parts are not changed
// by them.
void TRecordingPageLayoutSteps::CompleteHeaderRefs(TDateiPrint& P)
{
    Calls.push_back("headers");
    TPageLayoutSteps::CompleteHeaderRefs(P);
}

void TRecordingPageLayoutSteps::StepBackParts(TDateiPrint&)
{
    LineCalls.push_back("step back");
}

// W goes into the log, so a test can see which width of the text range each call was given or in
// what order the calls came.
void TRecordingPageLayoutSteps::AddEntriesOfLine(TDateiPrint&, int32_t W, const std::vector<TKapitel>&)
{
    LineCalls.push_back("entries " + QByteArray::number(W));
}

void TRecordingPageLayoutSteps::InsertEndNotes(TDateiPrint&, bool AfterParagraph)
{
    LineCalls.push_back(AfterParagraph ? "notes pn" : "notes");
}

void TRecordingPageLayoutSteps::RelayoutChangedParts(TDateiPrint&)
{
    LineCalls.push_back("relayout");
}

void TRecordingPageLayoutSteps::LayoutEntryLines(TDateiPrint&)
{
    LineCalls.push_back("entry lines");
}

void TRecordingPageLayoutSteps::MovePartsOn(TDateiPrint&)
{
    LineCalls.push_back("move on");
}

void TRecordingPageLayoutSteps::PopPartLines(TDateiPrint&)
{
    LineCalls.push_back("pop");
}

// The line measure must be in place before ResetLayout. P keeps plain pointers to Group, Steps and
// Measure, which are declared before it in the class and so outlive it.
TPageDriver::TPageDriver(TDatei* D, int32_t Width) : FD(D)
{
    Measure = std::make_unique<TFakeMainLineMeasure>(Width, LineHeight);
    P = std::make_unique<TDateiPrint>(&Group, D, &Steps);
    P->LineMeasure = Measure.get();
    P->ResetLayout();
}

void TPageDriver::SetPageLines(int32_t Lines)
{
    TDateiFormat* format = FD->Format.get();
    // Fine units are a thousandth of the unit used for the page, so a line of 50000 adds 50: ten
    // lines put the bottom 500 below the top.
    format->PageBottom = format->PageTop + Lines * LineHeight / 1000;
}

void TPageDriver::LayOutPage()
{
    // Raised first, because the document reads its page number from the group while it begins the
    // page.
    ++Group.Page;
    P->BeginPage();
    P->BeginPageParts();
    while (P->CanContinueOnPage())
        Line();
    P->ApplyKeepRules();
    // Page 1 goes to index 0. If a test sets the group's page back, the resize also drops the
    // entries of the later pages. The line dump is taken after the keep rules, which may still
    // change the block, and before the page is closed.
    LineDumps.resize(size_t(Group.Page));
    LineDumps[size_t(Group.Page) - 1] = LineDump();
    P->ClosePage();
    P->StorePage();
    PageDumps.resize(size_t(Group.Page));
    PageDumps[size_t(Group.Page) - 1] = DumpCurrentPage();
    Numbers.resize(size_t(Group.Page));
    Numbers[size_t(Group.Page) - 1] = P->FormattedPagenumber();
}

void TPageDriver::FixLinesPerPage(int32_t Lines, int32_t Pages)
{
    TDatei* master = FD->GetMaster();
    // A document without a master gets an empty path here.
    FD->ConsolidateMaster = master != nullptr ? master->PathName() : QString();
    FD->ConsolidatedNZeile.assign(size_t(Pages), Lines);
    Group.Consolidated = Pages;
}

int32_t TPageDriver::LayOutAll(int32_t Limit)
{
    int32_t pages = 0;
    // At least one page is laid out, even for an empty text or a Limit of 0; Limit stops a layout
    // that keeps announcing a next page.
    do {
        LayOutPage();
        ++pages;
    } while (P->HasNextPage && pages < Limit);
    return pages;
}

void TPageDriver::Line()
{
    P->LayoutLine();
    // A line is taken back if it is incomplete or if the remaining height has gone below zero; a
    // height of exactly 0 still fits.
    if (P->Unvollstaendig || P->GesamtHoehe < 0)
        P->TakeBackOverflow();
}

QString TPageDriver::LineDump() const
{
    const TDateiPrint& p = *P;
    const TSpBlockInfo& block = p.TxtSpBlock[0];
    QStringList lines;
    for (int32_t i = 1; i <= block.nZ(); ++i) {
        const TSpZeile& z = block.Z(i);
        const size_t snapshot = size_t(block.nZ() - i);
        const double sync = snapshot < p.TxtlSt.size() ? p.TxtlSt[snapshot].SyncWert : -1;
        lines << QString("%1/%2/%3 %4 v%5 n%6 m%7 s%8")
                     .arg(z.A)
                     .arg(z.nPZ)
                     .arg(z.nKZ)
                     .arg(z.Flags, 0, 16)
                     .arg(z.AbstVor)
                     .arg(z.AbstNach)
                     .arg(z.maxAdd)
                     .arg(sync, 0, 'f', 4);
    }
    return lines.join("\n");
}

QString TPageDriver::DumpCurrentPage() const
{
    const TDateiPrint& p = *P;
    QString s = QString("p%1 %2 \"%3\" [%4,%5) s%6 h%7f%8:")
                    .arg(p.nSeite)
                    .arg(p.Pagenumber())
                    .arg(p.FormattedPagenumber())
                    .arg(p.StAActPos())
                    .arg(p.StBActPos())
                    .arg(p.nAbschnitt)
                    .arg(p.L0.Header())
                    .arg(p.L0.Footer());
    const TSpBlockInfo& block = p.TxtSpBlock[0];
    for (int32_t i = 1; i <= block.nZ(); ++i)
        s += QString(" %1/%2/%3").arg(block.Z(i).A).arg(block.Z(i).nPZ).arg(block.Z(i).nKZ);
    s += " | " + TextDump(p);
    // Notes come before the apparatus. A part whose PosLast is 6 or less is left out, so its
    // absence from a dump does not mean that the document lacks it.
    for (const auto* parts : {&p.TlNot, &p.TlApp})
        for (const auto& part : *parts)
            if (part->Fl->PosLast() > 6)
                s += " | " + PartName(*part) + " " + TeilDump(*part);
    if (const QString links = RunningTextDump(p); !links.isEmpty())
        s += " | " + links;
    return s;
}

QString RunningTextDump(const TDateiPrint& P)
{
    auto* cat = dynamic_cast<TCatFile*>(P.TxtFile());
    // A single link is the main text alone, which needs no entry in the dump.
    if (cat == nullptr || cat->Links().size() < 2)
        return {};
    QStringList links;
    for (const TCatFile::TLink& l : cat->Links()) {
        // "T" stays unless a part reads from the same file. Generated text is shown by its content
        // instead, as its positions in the link file would say little.
        QString name = "T";
        if (l.F == cat->LnkFile()) {
            links << "G\"" + QString::fromLatin1(l.F->GetAnsiString(l.B1, l.B2)) + "\"";
            continue;
        }
        for (const auto* parts : {&P.TlNot, &P.TlApp})
            for (const auto& part : *parts)
                if (part->AN() == l.F)
                    name = PartName(*part);
        links << QString("%1[%2-%3]").arg(name).arg(l.B1).arg(l.B2);
    }
    return "links " + links.join(' ');
}

QString TextDump(const TDateiPrint& P)
{
    return QString("text z%1 y%2,%3 hd%4 u%5")
        .arg(P.TxtPZeile1)
        .arg(P.TxtPrintHoehe()[0])
        .arg(P.TxtPrintHoehe()[1])
        .arg(P.YHeader)
        .arg(P.UnvollstErwuenscht ? 1 : 0);
}

QString TeilDump(const TTeil& T)
{
    // Only the first element of L0 is dumped; changes in further ones do not show up in a
    // comparison.
    const TAppNotL& S = T.L0[0];
    QString s = QString("h%1/%2 z%3/%4 p2z%5 [%6,%7) u%8 map")
                    .arg(T.PrintHoehe[0])
                    .arg(T.PrintHoehe[1])
                    .arg(T.PZeile1[0])
                    .arg(T.PZeile1[1])
                    .arg(T.Page2Zeile)
                    .arg(S.StA.ActPos)
                    .arg(S.StB.ActPos)
                    .arg(S.Unvollst ? 1 : 0);
    for (const TApparatusMap& e : T.Fl->ApparatusMap)
        s += QString(" %1-%2:%3").arg(e.A1).arg(e.A2).arg(e.E1);
    return s;
}

QString TPageDriver::Dump(int32_t From, int32_t To) const
{
    QStringList lines;
    // From must be at least 1, since page 1 sits at index 0; a To beyond the last page is simply
    // cut off.
    for (int32_t i = From; i <= To && i <= int32_t(PageDumps.size()); ++i)
        lines << PageDumps[size_t(i) - 1];
    return lines.join("\n");
}

QByteArray SectionTag(const TAbschnitt& S)
{
    QByteArray content;
    S.ToString(nullptr, content);
    return "{S\\" + content + "\\S}";
}

TDatei* OpenText(const QByteArray& Text)
{
    QByteArray hdl;
    // Each search starts three characters on, just past the opening found before, so no tag counts
    // twice: a text with two tags gets two header/footer sections.
    for (qsizetype at = Text.indexOf("{S\\"); at >= 0; at = Text.indexOf("{S\\", at + 3))
        hdl += "Edition\r\n\r\n\r\n{S\\\\S}\r\n";
    if (hdl.isEmpty())
        hdl = "Edition\r\n\r\n\r\n";
    const QByteArray bytes = TextContainer({
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", hdl},
        {"Notes1", ""},
        {"Apparatus1", ""},
    });
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

QByteArray Paragraphs(int32_t n, int32_t Words, int32_t First)
{
    QByteArray text;
    for (int32_t i = First; i < First + n; ++i) {
        // The number word counts as one of Words: Paragraphs(2, 3, 4) gives "p4 w1 w2" and "p5 w1
        // w2". With Words at 1 or less only the number word remains.
        text += "p" + QByteArray::number(i);
        for (int32_t w = 1; w < Words; ++w)
            text += " w" + QByteArray::number(w);
        text += "\r\n";
    }
    return text;
}
