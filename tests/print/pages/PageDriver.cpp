#include "PageDriver.h"

#include "DocumentTestSupport.h"
#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pagestate/TTeil.h"

namespace {

QByteArray PartName(TTeil& T)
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

void TRecordingPageLayoutSteps::CompleteHeaderRefs(TDateiPrint&)
{
    Calls.push_back("headers");
}

TPageDriver::TPageDriver(TDatei* D) : FD(D)
{
    P = std::make_unique<TDateiPrint>(&Group, D, &Steps);
    P->ResetLayout();
}

void TPageDriver::LayOutPage()
{
    ++Group.Page;
    P->BeginPage();
    P->BeginPageParts();
    while (P->CanContinueOnPage())
        StandInLine();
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
    FD->ConsolidateMaster = master != nullptr ? master->PathName() : QString();
    FD->ConsolidatedNZeile.assign(size_t(Pages), Lines);
    Group.Consolidated = Pages;
}

int32_t TPageDriver::LayOutAll(int32_t Limit)
{
    int32_t pages = 0;
    do {
        LayOutPage();
        ++pages;
    } while (P->HasNextPage && pages < Limit);
    return pages;
}

void TPageDriver::StandInLine()
{
    TDateiPrint& p = *P;
    TTxtFile& text = *p.TxtFile();
    p.TxtlSt.insert(p.TxtlSt.begin(), p.L0);
    const int32_t start = p.L0.StB.ActPos;
    text.Pos2AbsatzFormat(start, p.Abst);
    const int32_t end = text.ThisAbsatz(start) + 2;
    p.L0.StB.ActPos = std::min(end, text.PosLast() - 5);
    p.L0.StB.Absatz = true;
    if (p.Abst.A[0].SpaltenUmbruch == 1)
        ++p.nSpaltenWechsel;
    ++p.nZeile;
    TSpBlockInfo& block = p.TxtSpBlock[0];
    block.ResizeSpB(p.nZeile);
    TSpZeile& line = block.Zeile(p.nZeile);
    line.A = p.L0.StB.ActPos;
    line.Y = p.PageTop + (p.nZeile - 1) * LineHeight;
    line.nPZ = p.nZeile;
    line.nKZ = p.L0.StB.nKZeile++;
    block.Hoehe += LineHeight;
    p.NextSection();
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
    return s;
}

QString TPageDriver::Dump(int32_t From, int32_t To) const
{
    QStringList lines;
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
        text += "p" + QByteArray::number(i);
        for (int32_t w = 1; w < Words; ++w)
            text += " w" + QByteArray::number(w);
        text += "\r\n";
    }
    return text;
}
