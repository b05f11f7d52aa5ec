// Sections and page numbers: where the next section starts, and which
// number the next page receives.
#include "print/pages/TDateiPrint.h"

#include "document/text/maintext/TTxtFile.h"

namespace {

// The page number before the first page of a section that numbers from
// PageNr with the given step.
int32_t PageNrBeforeStart(int32_t PageNr, int32_t step)
{
    if (PageNr >= 0)
        return PageNr - step;
    if (PageNr == -2)
        return 1;
    if (PageNr <= -100)
        return -100 - PageNr;
    return 0;
}

// Raised to the parity the section start asks for.
int32_t ToStartParity(int32_t page, char Weiter)
{
    if ((Weiter == 'E' && page % 2 != 0) || (Weiter == 'O' && page % 2 == 0))
        return page + 1;
    return page;
}

}  // namespace

void TDateiPrint::ResetSections()
{
    CatTxtFile->Pos2Abschnitt(0, L0.Abschnitt);
    L0.PosAbschnitt = CatTxtFile->ThisAbschnitt(0);
    CatTxtFile->Pos2Abschnitt(CatTxtFile->ThisAbsatz(L0.PosAbschnitt) + 2, L0.NaechsterAbschnitt);
}

void TDateiPrint::ResetPageNumber()
{
    const int32_t step = L0.Abschnitt.TruePageNrStep();
    L0.nPageNr = PageNrBeforeStart(L0.Abschnitt.PageNr, step);
    L0.nPageNr1 = 0;
    L0.NaechsteSeite = ToStartParity(step + L0.nPageNr, L0.Abschnitt.Weiter);
}

void TDateiPrint::NextSection()
{
    const int32_t S = L0.StB.ActPos;
    const int32_t P = L0.PosAbschnitt;
    if (S <= P)
        AbschnittsWechsel = 0;
    else if (L0.NaechsterAbschnitt.Weiter == 'C' && L0.NaechsterAbschnitt.nSpalten == L0.Abschnitt.nSpalten)
        AbschnittsWechsel = 1;
    else
        AbschnittsWechsel = 2;
    if (P > S)
        return;
    // A tag in the last paragraph closes the text, not a page.
    if (CatTxtFile->ThisAbsatz(P) >= CatTxtFile->PosLast() - 8)
        L0.NaechsterAbschnitt.Weiter = 'L';
    TAbschnitt& next = L0.NaechsterAbschnitt;
    L0.NaechsteSeite = L0.nPageNr1 + L0.Abschnitt.TruePageNrStep();
    if (next.Weiter != 'C')
        nSpaltenWechsel = 0;
    if (next.Weiter != 'C' && next.Weiter != 'L')
        ApplyNextSectionNumbering(next);
    L0.Abschnitt = next;
    L0.PosAbschnitt = CatTxtFile->ThisAbschnitt(S) + 2;
    CatTxtFile->Pos2Abschnitt(CatTxtFile->ThisAbsatz(L0.PosAbschnitt) + 2, L0.NaechsterAbschnitt);
}

// The next page receives NaechsteSeite.
void TDateiPrint::ApplyNextSectionNumbering(const TAbschnitt& next)
{
    L0.nAbschnittSeite = 0;
    if (next.PageNr == -2)
        L0.NaechsteSeite += 1;
    else if (next.PageNr <= -100)
        L0.NaechsteSeite += -100 - next.PageNr;
    else if (next.PageNr >= 0)
        L0.NaechsteSeite = next.PageNr;
    L0.NaechsteSeite = ToStartParity(L0.NaechsteSeite, next.Weiter);
    L0.nPageNr = L0.NaechsteSeite - next.TruePageNrStep();
}
