#pragma once

#include "LineDump.h"
#include "core/format/TAbsatz.h"
#include "core/markup/TCaretZeile.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/part/TDCFile.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Runs of the shaping engine read from a part before any line engine lays
// them out: line settings and a reader over the content (the frame is
// added), a plain paragraph format the test adjusts, and the reading loop
// of the engine without breaking: a new run whenever the last one closed,
// until a line end or the part's end.
class TRunHarness {
public:
    explicit TRunHarness(const QByteArray& content);
    ~TRunHarness();

    TAbsatzTeil& Para() { return FDefAbsatz.A[0]; }
    TAbsatzTeil& Margin(int k) { return FDefAbsatz.A[k]; }  // 1 inner, 2 outer
    TDCFile& Part() { return *FPart; }
    TCommonLineSettings& Settings() { return FLS; }
    TDCFileX& Reader() { return *FReader; }
    TDeviceContext& DC() { return *FDC; }
    void UseFont(const QString& name, int32_t size);

    // Reads the runs of the line starting at start (the content's start by
    // default) in view mode modus with PrintLine flags.
    std::vector<std::unique_ptr<TRun>>& Read(int32_t modus, uint32_t flags, int32_t start = 1);
    // One run more after the last (a new one when it closed).
    TRun& ReadOn();
    // "T:abc" for text, "S<code>:shown" for special characters, "O" for
    // objects; "|" + end form when one differs; runs joined with " ".
    QString Dump() const;
    static QString Describe(const TRun& run);
    std::vector<std::unique_ptr<TRun>>& Runs() { return FRuns; }
    TChangingParameters Last() const;

    TChangingParameters FStart;  // the reading state at the line's start

private:
    void Begin(int32_t modus, uint32_t flags, int32_t start);

    TTestContext FContext;
    TBareFormat FFormat;
    TAbsatz FDefAbsatz;
    std::unique_ptr<TDCFile> FPart;
    TRecordingTarget FTarget{600, 600};
    std::unique_ptr<TDeviceContext> FDC;
    TCommonLineSettings FLS;
    std::unique_ptr<TDCFileX> FReader;
    std::vector<std::unique_ptr<TRun>> FRuns;
};
