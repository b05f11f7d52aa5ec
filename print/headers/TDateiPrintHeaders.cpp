// Running headers, footers and page numbers of a document's pages: the
// running references kept at the page's end, the choice of the header and
// footer paragraphs, and drawing them and the page number.
#include "print/pages/TDateiPrint.h"

#include "core/format/TSchrift.h"
#include "core/numbers/NumberFormatting.h"
#include "core/numbers/Units.h"
#include "core/text/ValueRoutines.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/markup/TMarkupWalker.h"
#include "layout/PrintLine.h"
#include "print/headers/PageNumberPlacement.h"

#include <cstdlib>

namespace {

// Reference styles that cite the chapter alone, without its lines.
constexpr int32_t ChapterOnlyStyle1 = 1;
constexpr int32_t ChapterOnlyStyle4 = 4;
// Header and footer lines and the page number hang from their position
// by 80 % of their line height (their ascent, near enough).
constexpr int64_t HangPercent = 80;

// A chapter-line number as running headers show it; empty where the
// chapter's references show no lines.
QByteArray ChapterLineText(int32_t Line, const TChapter& Chapter)
{
    const int32_t style = Chapter.EffChapterAndLine();
    if (style == ChapterOnlyStyle1 || style == ChapterOnlyStyle4)
        return QByteArray();
    return FormatNumberMarked(Line, uint8_t(Chapter.EffNrTyp()));
}

int32_t HangBelow(int32_t Y, int32_t DeciPt)
{
    return Y - int32_t(RoundRatio(int64_t(DeciPtToFine(std::abs(DeciPt))) * HangPercent, 100));
}

// The position after the paragraph end that follows Pos; -1 when none.
int32_t NextParagraph(TDCFile& F, int32_t Pos)
{
    if (Pos < 0)
        return -1;
    const int32_t end = F.Search(Pos, "\r\n");
    return end < 0 ? -1 : end + 2;
}

// The last character before A that shows: markup, blanks and paragraph
// ends are passed over. Not before From.
int32_t LastVisibleBefore(TDCFile& F, int32_t A, int32_t From)
{
    TMarkupWalker walker(F);
    int32_t p = A;
    for (int guard = 0; guard < 100000; ++guard) {
        const int32_t left = walker.Left(p);
        if (left < From || left >= p)
            return std::max(From, 0);
        p = left;
        const char c = F.GetChar(p);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x01')
            return p;
    }
    return p;
}

// Running-header fields "{N...\...\N}" give way to their current texts,
// so the line is drawn from what the page's state says now.
void ReplaceHeaderFields(TDCFile& F, THeaderRefs& Refs, TDateiBasic* D)
{
    int32_t p = F.Search(1, "{N");
    for (int guard = 0; p >= 0 && guard < 10000; ++guard) {
        const int32_t separator = ParamsEnd(F, p + 2);
        const int32_t closing = separator >= 0 ? F.Search(separator, "\\N}") : -1;
        if (closing < 0)
            return;
        const QByteArray params = separator > p + 2 ? F.GetAnsiString(p + 2, separator - 1) : QByteArray();
        QByteArray text;
        Refs.GetHeaderChapter(params, D, text);
        F.ExpAndInsString(p - 1, closing + 3, text, 0, false);
        p = F.Search(p + int32_t(text.size()), "{N");
    }
}

// A text status at the start of a virtual text, without line numbers.
TTextStatus StatusWithoutLineNumbers(TDCFile& F, int32_t Y)
{
    TTextStatus ts;
    InitTextStatus(F, 1, ts);
    ts.nPZeile = -1;
    ts.nSZeile = -1;
    ts.nKZeile = -1;
    ts.YZeile = Y;
    return ts;
}

}  // namespace

void TDateiPrint::CompleteHeaderRefs()
{
    THeaderRefs& H = FHeaderRefs;
    const bool even = L0.nPageNr1 % 2 == 0;
    const bool chapterLineGone = nZeile < FirstNewChapterZeile;
    if (H.GetKapitelSeite1(0).isEmpty() || nZeile == 0)
        H.SetKapitelSeite1(0, H.FKapitelSeite2);
    if (H.GetKapitelSeite1(2).isEmpty() || chapterLineGone)
        H.SetKapitelSeite1(2, H.GetKapitelSeite1(0));
    if (even || H.GetKapitelSeite1(1).isEmpty())
        H.SetKapitelSeite1(1, H.GetKapitelSeite1(0));
    if (H.GetKapitelSeite1(3).isEmpty() || chapterLineGone)
        H.SetKapitelSeite1(3, H.GetKapitelSeite1(1));
    H.FKapitelZeile1 = ChapterLineText(FTxtStA.nKZeile, FTxtStA.Chapter);
    H.FKapitelZeile2 = ChapterLineText(L0.StB.nKZeile - 1, L0.StB.Chapter);
    H.FAPage = FTxtStA.ActPos;
    if (even) {
        H.FKapitelZeile1E = H.FKapitelZeile1;
        H.FALeftPage = H.FAPage;
    }
    H.FAPageEnd = LastVisibleBefore(*CatTxtFile, L0.StB.ActPos, FTxtStA.ActPos);
}

void TDateiPrint::SetHeaderPageNumber()
{
    FHeaderRefs.FSeitenZiffer = FormatNumberMarked(L0.nPageNr1, uint8_t(L0.Abschnitt1.TruePageNrTyp()));
    FHeaderRefs.FnSeite = L0.nPageNr1;
}

bool TDateiPrint::PrintOnThisPage(int32_t Switch) const
{
    const bool first = L0.nAbschnittSeite1 <= 1;
    switch (Switch) {
    case 2:
        return true;
    case 1:
        return !first;
    case 3:
        return first;
    default:
        return false;
    }
}

// The section's four paragraphs: header of even pages, of odd pages,
// footer of even pages, of odd pages.
void TDateiPrint::DrawHeaderFooter(TDeviceContext& DC, uint32_t Flags, int32_t Mode)
{
    THdlFile* hdl = CatTxtFile->HdlFile;
    TDateiFormat* format = FDatei->Format.get();
    if (hdl == nullptr || format == nullptr || !IsBeforeTextEnde(FTxtStA.ActPos))
        return;
    if (nAbschnitt < 1)
        nAbschnitt = CatTxtFile->Pos2nAbschnitt(FTxtStA.ActPos);
    int32_t P = hdl->nAbschnitt2Pos(nAbschnitt);
    if (P >= 0 && L0.nPageNr1 % 2 != 0)
        P = NextParagraph(*hdl, P);
    if (P < 0)
        return;
    const TAbschnitt& section = L0.Abschnitt1;
    const uint8_t header = L0.Header();
    if (format->Headline >= 0 && header != 0 && (header == 1 || PrintOnThisPage(section.TruePrintHeader1())))
        DrawHeaderFooterLine(DC, P, YHeader, Flags, Mode);
    P = NextParagraph(*hdl, NextParagraph(*hdl, P));
    const uint8_t footer = L0.Footer();
    if (P >= 0 && format->Footline >= 0 && footer != 0
        && (footer == 1 || PrintOnThisPage(section.TruePrintFooter1())))
        DrawHeaderFooterLine(DC, P, TmmToFine(format->Footline), Flags, Mode);
}

void TDateiPrint::DrawHeaderFooterLine(TDeviceContext& DC, int32_t Pos, int32_t Y, uint32_t Flags, int32_t Mode)
{
    THdlFile* hdl = CatTxtFile->HdlFile;
    TDateiFormat* format = FDatei->Format.get();
    if (Y < 0 || hdl == nullptr || format == nullptr)
        return;
    const int32_t end = hdl->Search(Pos, "\r\n");
    if (end < 0)
        return;
    std::unique_ptr<TDCFile> text = TDCFile::CreateVirtual(FDatei);
    text->AssignFrom(*hdl);
    text->Append(QByteArray("\x01") + hdl->GetFormatAnsiString(Pos, end + 1) + "\x01\x01\x01");
    ReplaceHeaderFields(*text, FHeaderRefs, FDatei);

    TAbsatz paragraph;
    hdl->Pos2AbsatzFormat(Pos, paragraph);
    const int32_t spacing = paragraph.A[0].Zeile == FormatAlgebra::NotSetInt ? 0 : paragraph.A[0].Zeile;
    TTextStatus ts = StatusWithoutLineNumbers(*text, HangBelow(Y, spacing));
    for (int guard = 0; ts.ActPos <= text->PosLast() - 5 && guard < 10000; ++guard) {
        const int32_t from = ts.ActPos;
        TLineResult r;
        PrintLine(DC, *text, *format, text->Ab, ts, 0, Mode, -FMirrorY1, nullptr, Flags, &FHeaderRefs, r);
        ts.YZeile += r.H;
        if (ts.ActPos <= from)
            break;
    }
}

void TDateiPrint::DrawPageNumber(TDeviceContext& DC, int32_t Mode)
{
    TDateiFormat* format = FDatei->Format.get();
    if (format == nullptr || !IsBeforeTextEnde(FTxtStA.ActPos) || !PrintOnThisPage(L0.Abschnitt1.TruePrintPageNr1()))
        return;
    const TFormatPageNr& number = format->PageNr;
    if (number.X < 0 || number.Y < 0)
        return;

    std::unique_ptr<TDCFile> text = TDCFile::CreateVirtual(FDatei);
    text->Ab = CatTxtFile->Ab;
    TAbsatzTeil& a = text->Ab.A[0];
    TSchrift font = number.Schrift;
    font.NoUndefined(a.Schrift);
    font.NoUndefined(DefaultSchrift);
    a.Schrift = font;
    a.DropCap.Lines = 0;
    a.Zeile = -font.Size;
    a.Einzug = 0;
    a.AbstVor = 0;
    a.Breite = PageNumberBoxWidth;
    a.Left = 0;
    a.Right = PageNumberBoxWidth;
    const TPageNumberPlacement place = PlacePageNumber(number.Align, FMirrorY1 > 0, FMirrorY1, number.X, number.Offset);
    a.VonRand = place.VonRand;
    a.Align = place.Align;
    text->Append(QByteArray("\x01") + FHeaderRefs.FSeitenZiffer + "\r\n\x01\x01\x01");

    TTextStatus ts = StatusWithoutLineNumbers(*text, HangBelow(TmmToFine(number.Y), font.Size));
    TLineResult r;
    PrintLine(DC, *text, *format, text->Ab, ts, 0, Mode, 0, nullptr, PrintFlags::Position, nullptr, r);
}
