/*
 * Builds the page state of a small document group directly, by writing line positions and text
 * positions instead of running a layout, so that tests can work out the arrangement by hand. For
 * each spec the constructor opens a document, sets its format, fills the text block and both
 * parts, and attaches the page to the group. Tests then change formats or lines, call Arrange and
 * read the tops back.
 */
#include "GroupHarness.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"

#include <stdexcept>

namespace {

void FillBlock(TSpBlockInfo& Block, int32_t Lines)
{
    // Line tops count from the block's own top: 4 lines stand at 0, 50000, 100000 and 150000, with
    // a height of 200000.
    Block.ResizeSpB(Lines);
    for (int32_t l = 1; l <= Lines; ++l) {
        TSpZeile& z = Block.Zeile(l);
        z.Y = (l - 1) * TGroupHarness::LineH;
        z.LineResult.H = TGroupHarness::LineH;
        z.LineResult.Descent = 0;
        z.nPZ = z.nPZOrig = l;
    }
    Block.Hoehe = Lines * TGroupHarness::LineH;
}

}  // namespace

TGroupHarness::TGroupHarness(const std::vector<TDocSpec>& Docs)
{
    for (const TDocSpec& spec : Docs) {
        TDatei* D = OpenText(Paragraphs(40));
        TDateiFormat& F = *D->Format;
        // The format holds tmm and the page fine units, 1000 to one: 200000 becomes 200.
        F.PageTop = PageTop / 1000;
        F.PageBottom = PageBottom / 1000;
        F.Headline = 100;
        F.MaxAddSpacing = 100000;
        F.Int0 = F.Int1 = F.Int2 = 0;
        F.FileCombination = 0;
        F.AssocOptions = 0;
        F.Spacing = F.LastPageSpacing = 0;
        F.maxApparatAbstand = 0;
        F.FloatingHeader = false;
        auto P = std::make_unique<TDateiPrint>(&FGroup, D);
        P->ResetLayout();
        P->PageTop = PageTop;
        SetUpText(*P, spec.TextLines);
        const std::vector<TTeil*> parts = P->TeileOnPage();
        if (parts.size() != 2)
            throw std::logic_error("a test document has a notes and an apparatus part");
        SetUpPart(*parts[0], spec.First);
        SetUpPart(*parts[1], spec.Second);
        // The group gets a plain pointer, which stays valid because the move below hands over
        // ownership without moving the page.
        Outs.AttachPO(P.get());
        FDocs.push_back(std::move(P));
    }
}

void TGroupHarness::SetUpText(TDateiPrint& D, int32_t Lines)
{
    D.SeiteFertig = true;
    D.FTxtStA.ActPos = 1;
    // Ten positions per line, so 4 lines end at 41; with no lines, start and end are both 1 and
    // the range is empty.
    D.L0.StB.ActPos = Lines > 0 ? 1 + 10 * Lines : 1;
    FillBlock(D.TxtSpB(), Lines);
}

void TGroupHarness::SetUpPart(TTeil& T, const TPartSpec& Spec)
{
    T.AN()->AbstandFixed = Spec.Fixed ? 1 : 0;
    T.AN()->DontFloat = Spec.DontFloat ? 1 : 0;
    T.AN()->MinAbstVor = 0;
    T.L0[0].StA.ActPos = 1;
    T.L0[0].StB.ActPos = Spec.Lines > 0 ? 1 + 10 * Spec.Lines : 1;
    FillBlock(T.SpB(), Spec.Lines);
}

TDateiFormat& TGroupHarness::Format(int32_t i) const
{
    return *P(i).Datei()->Format;
}

TTeil& TGroupHarness::Part(int32_t i, int32_t k) const
{
    return *P(i).TeileOnPage()[size_t(k - 1)];
}

int32_t TGroupHarness::TextTop(int32_t i) const
{
    // A top is stored per side, so the entry is chosen by the side the current layout gives the
    // document.
    const int32_t side = Outs.nPOtoSeite(i);
    return P(i).TxtPrintHoehe()[size_t(side - 1)];
}

int32_t TGroupHarness::PartTop(int32_t i, int32_t k) const
{
    const int32_t side = Outs.nPOtoSeite(i);
    return Part(i, k).PrintHoehe[size_t(side - 1)];
}
