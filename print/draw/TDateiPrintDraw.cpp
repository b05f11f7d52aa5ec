// Drawing a stored page: the page's main-text lines, header, footer, page
// number, the line printed before the page, column headers, separator
// lines, section-start extras and guidelines. Drawing reads the page
// values and never changes them: every line is laid out again from a copy
// of its stored start status.
#include "print/pages/TDateiPrint.h"

#include "core/markup/TCommandStr.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TParaVorl.h"
#include "core/text/PlainText.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/PrintLine.h"
#include "platform/TDeviceMapping.h"
#include "platform/TUserInteraction.h"
#include "platform/draw/TDeviceContext.h"
#include "print/AppNotLine.h"
#include "print/TPrintDevice.h"
#include "print/draw/Guidelines.h"
#include "print/draw/RangeAsLine.h"
#include "print/draw/TPreviewSwitches.h"
#include "print/lines/AddSpZeile.h"
#include "print/pages/TPageGroup.h"

#include <climits>
#include <stdexcept>

namespace {

using FormatAlgebra::NotSetInt;

// A margin column that has printed nothing yet.
constexpr TMarginStatus FreeMargin{INT_MIN, false};

// Restores the device's state however drawing ends.
class TSavedDC {
public:
    explicit TSavedDC(TDeviceContext& DC) : FDC(DC), FLevel(DC.SaveDC()) {}
    ~TSavedDC() { FDC.RestoreDC(FLevel); }
    // A copy would restore the same saved level a second time.
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    TDeviceContext& FDC;
    int32_t FLevel;
};

}  // namespace

bool TDateiPrint::StartsColumnRun(const TSpBlockInfo& B, int32_t i)
{
    if (i <= 1)
        return true;
    const TSpZeile& z = B.Z(i);
    const TSpZeile& before = B.Z(i - 1);
    return z.Spalte != before.Spalte || z.nSpalten != before.nSpalten;
}

// Called at each column run, so that what the margins held beside the previous column has no
// effect on the next one.
void TDateiPrint::ResetMarginStatus(TTextStatus& TS)
{
    TS.MrgI = FreeMargin;
    TS.MrgO = FreeMargin;
}

void TDateiPrint::PumpDrawProgress()
{
    if (DrawProgress != nullptr)
        DrawProgress->Check();
}

void TDateiPrint::DrawPage(int32_t Mode, int32_t ActSeite, int32_t Page2Offset)
{
    if (DC == nullptr)
        throw std::logic_error("a page is drawn without a device");
    uint32_t flags = PrintFlags::Position;
    if (Mode == Ansicht::Preview && TPreviewSwitches::Current().ParagraphAreas())
        flags |= PrintFlags::ParagraphAreas;
    SetHeaderPageNumber();

    TDeviceContext& dc = *DC;
    // Stands before the mapping and background mode change, so both are put back even when a line
    // throws.
    const TSavedDC saved(dc);
    // This is a copy; the two calls below edit it, and SetMapping puts it into force.
    TDeviceMapping mapping = dc.Mapping();
    SetupDC(mapping, Owner != nullptr ? Owner->Zoom() : 1.0);
    SetSeitenWerte(mapping, uint8_t(Mode), Page2Offset, uint8_t(ActSeite));
    dc.SetMapping(mapping);
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);

    TTextStatus ts = FTxtStA;
    if (FTxtPrintHoehe[ActSeite == 2 ? 1 : 0] > 0)
        DrawMainText(dc, ts, flags, Mode, ActSeite);
    // DrawMainText has advanced ts through its reference, so the parts go on counting where the
    // main text stopped. Without main text the count starts from the stored status.
    int32_t lineCounter = ts.nPZeile;
    if (nAbstaende > 0) {
        // Outlives each pass, because a part missing from the page can leave its better separator
        // line to the next part that is drawn.
        const TDCFile* previous = nullptr;
        for (TTeil* T : TeileOnPage())
            DrawTeilBlock(dc, *T, previous, lineCounter, flags, Mode, ActSeite);
    }
    DrawPageGuidelines(dc);
}

void TDateiPrint::DrawMainText(TDeviceContext& DC, TTextStatus& TS, uint32_t Flags, int32_t Mode, int32_t ActSeite)
{
    TDateiFormat* format = FDatei->Format.get();
    if (format == nullptr)
        return;
    const int32_t top = FTxtPrintHoehe[ActSeite == 2 ? 1 : 0];
    const TSpBlockInfo& block = TxtSpBlock[0];
    DrawPageNumber(DC, Mode);
    DrawHeaderFooter(DC, Flags, Mode);
    if (BeforePage1 > 0) {
        // When top equals this page's PageTop, the line starts exactly at the format's page top;
        // any difference shifts it by the same amount.
        const int32_t y = TmmToFine(format->PageTop) + top - PageTop;
        const TSpZeile* first = block.nZ() > 0 ? &block.Z(1) : nullptr;
        DrawRangeAsLine(DC, *CatTxtFile, BeforePage1, BeforePage2, y, GetBezugsRand(first, CatTxtFile), Mode, Flags,
                        &FHeaderRefs);
    }
    if (TxtPZeile1 != NotSetInt)
        TS.nPZeile = TxtPZeile1;
    const TDCFile* mainText = FDatei->TxtFile();
    if (mainText != nullptr && mainText->Linie.Breite > 0)
        DrawSeparator(DC, mainText, nullptr, top, nullptr);

    // Nothing in the body moves ActPos except laying out the line, so PrintLine must run for each
    // line in order. The loop ends with the block or just before the stored end position,
    // whichever comes first.
    for (int32_t i = 1; i <= block.nZ() && TS.ActPos < L0.StB.ActPos - 2; ++i) {
        PumpDrawProgress();
        const TSpZeile& z = block.Z(i);
        if (StartsColumnRun(block, i)) {
            DrawColumnHeader(DC, *CatTxtFile, top, z, Flags, Mode);
            ResetMarginStatus(TS);
        }
        TS.YZeile = z.Y + top;
        TS.nSZeile = z.nSZ;
        // Without a page-wide start number each line takes its stored numbers. Otherwise the
        // increments at the loop's end carry both counters on.
        if (TxtPZeile1 == NotSetInt) {
            TS.nPZeile = z.nPZ;
            TS.nKZeile = z.nKZ;
        }
        // Extras need the paragraph format at the line's start, so they come before PrintLine
        // moves ActPos.
        DrawLineExtras(DC, z, TS.YZeile, *CatTxtFile, TS.ActPos, false);
        const TAbsatz* basic = CatTxtFile->GetBasicAb(TS.ActPos);
        TAbsatz def;
        // def must live until PrintLine returns, since it stands in for the missing basic format
        // there.
        if (basic == nullptr)
            CatTxtFile->Pos2AbsatzFormat(TS.ActPos, def);
        // Has to precede PrintLine too: Absatz and ActPos still describe the start of this line,
        // where a heading's text begins.
        if (TS.Absatz && Mode == Ansicht::Printer)
            ReportHeading(DC, TS);
        TLineResult r;
        PrintLine(DC, *CatTxtFile, *format, basic != nullptr ? *basic : def, TS, 0, Mode,
                  GetBezugsRand(&z, CatTxtFile), nullptr, Flags, &FHeaderRefs, r);
        // The next pass overwrites this with the stored z.Y plus top, so rounding in the heights
        // does not add up down the page.
        TS.YZeile += r.H;
        ++TS.nKZeile;
        // After the last line this is one past its number: if that was 12, the first part without
        // a start number of its own begins at 13.
        ++TS.nPZeile;
    }
}

// The first line of a heading tells a device that keeps headings (the
// PDF outline) its text and where it stands on the page.
void TDateiPrint::ReportHeading(const TDeviceContext& DC, const TTextStatus& TS)
{
    TPrintDevice* device = Owner != nullptr ? Owner->PrintDevice() : nullptr;
    THeadingSink* headings = device != nullptr ? device->Headings() : nullptr;
    if (headings == nullptr || FDatei->Format == nullptr)
        return;
    TAbsatz absatz;
    TParaVorl vorl;
    CatTxtFile->Pos2AbsatzFormat(TS.ActPos, absatz, &vorl);
    // Zero or less means the paragraph's style is no heading for this device.
    const int32_t level = headings->Level(*FDatei->Format, vorl.ID);
    if (level <= 0)
        return;
    int32_t end = CatTxtFile->Search(TS.ActPos, "\r\n");
    if (end < 0)
        end = CatTxtFile->PosLast() - 4;
    // The range is inclusive, so end - 1 leaves out the paragraph end: from 10 with the break at
    // 25, positions 10 to 24 are read. simplified() folds runs of white space into single spaces.
    const QString text = CatTxtFile->GetPlainWideString(TS.ActPos, end - 1, mpSeparatorAsSpace).simplified();
    // Only the height on the page matters, so x is 0; fine units become logical units first, then
    // device coordinates through the mapping in force.
    headings->Placed(level, text, DC.Mapping().LPtoDPF(QPointF(0, FineToLu(TS.YZeile))).y());
}

int32_t TDateiPrint::DrawColumnHeader(TDeviceContext& DC, TDCFile& F, int32_t Top, const TSpZeile& Z, uint32_t Flags,
                                      int32_t Mode)
{
    if (Z.nSpalten <= 1 || (Z.Flags & LineFlags::ColumnHeader) == 0)
        return 0;
    TCommandStr header;
    int32_t h = 0;
    if (!F.GetColumnHeader(Z.A, header, h))
        return 0;
    // The header stands directly above its line: with Top 1000, Z.Y 500 and h 120 it starts at
    // 1380 and reaches down to 1500.
    DrawRangeAsLine(DC, F, header.A1, header.A2, Top + Z.Y - h, GetBezugsRand(&Z, &F), Mode, Flags, &FHeaderRefs);
    return h;
}

void TDateiPrint::DrawLineExtras(TDeviceContext& DC, const TSpZeile& Z, int32_t Y, TDCFile& F, int32_t Pos,
                                 bool PartLine)
{
    if ((Z.Flags & LineFlags::SectionChange) == 0 || Z.Extra == nullptr)
        return;
    TAbsatz paragraph;
    // Lines of parts pass no paragraph to the extras, so the lookup is spared for them.
    if (!PartLine)
        F.Pos2AbsatzFormat(Pos, paragraph);
    for (const TExtraFormat* e = Z.Extra.get(); e != nullptr; e = e->Next.get()) {
        try {
            e->RenderAbschnittBeginn(DC, TmmToLu(FMirrorY1), Z.VonRand, Z.Breite, Y, PartLine ? nullptr : &paragraph);
        } catch (const std::exception&) {
            // One broken extension costs only the rest of this line's extras.
            break;
        }
    }
}

void TDateiPrint::DrawSeparator(TDeviceContext& DC, const TDCFile* Part, const TDCFile* Previous, int32_t Y,
                                const TAbsatz* Absatz)
{
    DrawAppNotLine(DC, Part, Previous, TmmToLu(FMirrorY1), Y, Absatz);
}

void TDateiPrint::DrawPageGuidelines(TDeviceContext& DC)
{
    TDateiFormat* format = FDatei->Format.get();
    if (format == nullptr)
        return;
    const int32_t groupWidth = Owner != nullptr ? Owner->SeitenBreite() : 0;
    // A page group with a positive width decides how wide the guidelines' area is; otherwise the
    // format's page width does.
    const int32_t width = groupWidth > 0 ? groupWidth : format->PageFormat.GetWidth();
    DrawGuidelines(DC, format->Guidelines, TmmToLu(FMirrorY1), width, format->PageFormat.GetHeight());
}
