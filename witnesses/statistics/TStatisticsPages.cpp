/*
 * Builds the labelled rows of statistics by running a TStatisticsCounter over each part of a
 * document. Edited goes through the stored parts of the format; Printed first has the layout made
 * and then counts the laid-out text of each document in it. Both add rows through
 * AddStatisticsRow, which also tells the caller's sink, and Total sums the finished rows.
 */
#include "witnesses/statistics/TStatisticsPages.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"

namespace {

// Footnotes (2) and endnotes (4): the parts the pages print apart.
constexpr int32_t StatisticsPrintedKinds = 6;
constexpr uint32_t StatisticsNeedPages = 2;

void AddStatisticsRow(std::vector<TStatisticsRow>& Rows, const TStatisticsRowSink& Add, TStatisticsRow Row)
{
    // The row is stored before the sink hears of it. The sink gets a reference into the vector,
    // which the next row may move, so it must copy what it wants to keep.
    Rows.push_back(std::move(Row));
    if (Add)
        Add(Rows.back());
}

// A document's laid-out main text and its printed notes and apparatus.
void AddPrintedDocument(const TDateiPrint& P, bool Several, std::vector<TStatisticsRow>& Rows,
                        const TStatisticsRowSink& Add)
{
    TDatei* D = P.Datei();
    if (D == nullptr || P.TxtFile() == nullptr)
        return;
    // State 0 leaves out hidden and command text but keeps entry areas.
    TStatisticsCounter counter(0);
    const QString label = Several ? D->Caption() : D->Format->TxtFile->Caption();
    AddStatisticsRow(Rows, Add, {label, counter.CountPart(*P.TxtFile())});
    TAppNotFile* AN = nullptr;
    // Anmerkung sets AN for numbers from 1 and ends the loop by returning false.
    for (uint16_t ONr = 1; D->Format->Anmerkung(ONr, AN, StatisticsPrintedKinds); ++ONr) {
        TTeil* part = P.AppNotToTeil(AN);
        if (part == nullptr || part->Fl == nullptr)
            continue;
        // With several documents each main text row bears its document's caption and the notes
        // below are indented by three blanks; a single document needs neither.
        const QString caption = Several ? QStringLiteral("   ") + AN->Caption() : AN->Caption();
        AddStatisticsRow(Rows, Add, {caption, counter.CountPart(*part->Fl)});
    }
}

}  // namespace

std::vector<TStatisticsRow> TStatisticsPages::Edited(TDatei& D, uint8_t HiddenState, const TStatisticsRowSink& Add)
{
    std::vector<TStatisticsRow> rows;
    TStatisticsCounter counter(HiddenState);
    TDateiFormat& format = *D.Format;
    AddStatisticsRow(rows, Add, {format.TxtFile->Caption(), counter.CountPart(*format.TxtFile)});
    for (int32_t i = 1; i <= format.nNotApp(); ++i)
        if (TAppNotFile* AN = format.ANotApp(i))
            AddStatisticsRow(rows, Add, {AN->Caption(), counter.CountPart(*AN)});
    return rows;
}

std::vector<TStatisticsRow> TStatisticsPages::Printed(TDatei& D, const TStatisticsRowSink& Add)
{
    std::vector<TStatisticsRow> rows;
    // The cast also gives null when GetPO finds nothing, so both cases end without rows.
    auto* layout = dynamic_cast<TPrintOuts*>(TPOManagerBasic::Current().GetPO(&D, 0));
    if (layout == nullptr || layout->nPO() < 1)
        return rows;
    // The need is set after the reset and before GetUmbruch, on the first document only.
    Dateien().ResetNeedUmbruch();
    if (TDatei* first = layout->PO(1).Datei(); first != nullptr && first->Umbruch != nullptr)
        first->Umbruch->SetNeed(StatisticsNeedPages);
    // A layout that fails returns before any counting, so the sink is never called.
    if (!layout->GetUmbruch(int32_t(1)))
        return rows;
    const bool several = layout->nPO() >= 2;
    for (int32_t i = 1; i <= layout->nPO(); ++i)
        AddPrintedDocument(layout->PO(i), several, rows, Add);
    return rows;
}

TStatisticsCounts TStatisticsPages::Total(const std::vector<TStatisticsRow>& Rows)
{
    // Starts from zeros, so an empty list gives five zeros.
    TStatisticsCounts total;
    for (const TStatisticsRow& row : Rows)
        for (int32_t c = 0; c < TStatisticsCounts::ColumnCount; ++c)
            total.Values[size_t(c)] += row.Counts[c];
    return total;
}
