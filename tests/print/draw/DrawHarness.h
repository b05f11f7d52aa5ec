#pragma once

#include "DocumentTestSupport.h"
#include "platform/draw/TDrawTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "print/draw/TPreviewSwitches.h"
#include "print/parts/PartDriver.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TDateiFormat;
class TDeviceContext;
class TFontStore;

// The preview switch as a test sets it; counts the questions.
class TRecordingPreviewSwitches : public TPreviewSwitches {
public:
    explicit TRecordingPreviewSwitches(bool Areas) : FAreas(Areas) {}
    bool ParagraphAreas() const override
    {
        ++Asked;
        return FAreas;
    }
    mutable int32_t Asked = 0;

private:
    bool FAreas;
};

// Hands every primitive to a real target and logs it as the recording
// device does, at the real target's resolution.
class TLoggingTarget : public TDrawTarget {
public:
    explicit TLoggingTarget(TDrawTarget& Real) : FReal(Real), FLog(Real.DpiX(), Real.DpiY()) {}
    int32_t DpiX() const override { return FReal.DpiX(); }
    int32_t DpiY() const override { return FReal.DpiY(); }
    void DrawText(const TTextRun& run) override { FReal.DrawText(run); FLog.DrawText(run); }
    void Fill(const TFill& fill) override { FReal.Fill(fill); FLog.Fill(fill); }
    void DrawLines(const TLines& lines) override { FReal.DrawLines(lines); FLog.DrawLines(lines); }
    void Clip(const TClipChange& clip) override { FReal.Clip(clip); FLog.Clip(clip); }
    void DrawPicture(const TPictureRun& picture) override { FReal.DrawPicture(picture); FLog.DrawPicture(picture); }
    const TRecordingTarget& Recorded() const { return FLog; }

private:
    TDrawTarget& FReal;
    TRecordingTarget FLog;
};

// One drawn text line: the runs on one baseline, left to right, their
// texts joined without blanks (characters are drawn one run each).
struct TDrawnLine {
    int32_t Baseline = 0;  // logical units
    int32_t Left = 0;
    QString Text;
    double DeviceLeft = 0;  // device pixels
};
std::vector<TDrawnLine> DrawnLines(const TRecordingTarget& T);
// The drawn strokes: "x1,y1 x2,y2 w<width> <kind>" in logical units.
std::vector<QString> DrawnStrokes(const TRecordingTarget& T);
// The number of fills.
int32_t DrawnFills(const TRecordingTarget& T);

// A document of main text Text with notes Notes and an empty apparatus,
// laid out alone by the page layout's own steps with the line engines, each
// page with room for PageLines lines of the layout tests' height.
class TDrawPage {
public:
    TDrawPage(const QByteArray& Text, const QByteArray& Notes = QByteArray(), int32_t PageLines = 14);
    TDateiPrint& P() const { return *Driver->P; }
    TDateiFormat& Format() const;
    TTeil& Notes() const { return Driver->Notes(); }
    TFontStore& Fonts();
    // Page ActSeite drawn on DC, which the layout lends for the call.
    void DrawOn(TDeviceContext& DC, int32_t Mode, int32_t ActSeite = 1, int32_t Page2Offset = 0);
    // Page ActSeite drawn on a recording device of Dpi.
    TRecordingTarget Draw(int32_t Mode, int32_t ActSeite = 1, int32_t Page2Offset = 0, int32_t Dpi = 600);
    // What the page history stores of the page, and the part's page
    // texts: drawing leaves them as they are.
    QByteArray Dump() const;

    TDocumentTest Test;
    std::unique_ptr<TPartDriver> Driver;
};

// Words of letters only, so that numbers drawn are line numbers: "Aa Ab
// Ac ..." as one paragraph per Words words.
QByteArray LetterParagraphs(int32_t Paragraphs, int32_t Words, char First = 'A');
