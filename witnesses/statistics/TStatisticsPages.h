#pragma once

#include "witnesses/statistics/TStatisticsCounter.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TDatei;

// One labelled row of the statistics.
struct TStatisticsRow {
    QString Label;
    TStatisticsCounts Counts;
};

// Told of each row as soon as it is counted, so that the rows counted
// before a failure stay shown.
using TStatisticsRowSink = std::function<void(const TStatisticsRow&)>;

// The rows of the two statistics pages of a document: its stored parts
// ("Edited") and its parts as the page layout prints them ("Printed").
class TStatisticsPages {
public:
    // The main text, then the notes and the apparatus parts in the
    // format's order, each labelled with its caption.
    static std::vector<TStatisticsRow> Edited(TDatei& D, uint8_t HiddenState, const TStatisticsRowSink& Add = {});
    // Lays out every page of the layout holding D; per document its laid
    // out main text and its parts printed as footnotes or endnotes. No
    // rows when the layout was aborted or there is none.
    static std::vector<TStatisticsRow> Printed(TDatei& D, const TStatisticsRowSink& Add = {});
    // The column sums of Rows.
    static TStatisticsCounts Total(const std::vector<TStatisticsRow>& Rows);
};
