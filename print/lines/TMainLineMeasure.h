#pragma once

#include "document/text/part/TLineLayout.h"

class TDCFile;
class THeaderRefs;
struct TAbsatz;
struct TTextStatus;

// How a document's page layout measures one main-text line: lays out the
// line of F that starts at S.ActPos without drawing, leaves S at the start
// of the next line (Absatz, Abschnitt, drop-cap and margin state as the
// line left them) and returns its height and descent in fine units. The
// line counters are the caller's: a chapter in the line may set nKZeile,
// nothing advances them. The program measures with the line engines;
// tests install a fake whose lines they choose.
class TMainLineMeasure {
public:
    virtual ~TMainLineMeasure() = default;

    virtual TLineHeight Measure(TDCFile& F, TTextStatus& S, const TAbsatz& Def, THeaderRefs& Refs) = 0;

    // The line engines in printer view on a device of fixed resolution.
    static TMainLineMeasure& Printer();
};
