#pragma once

#include "witnesses/svg/TSVGCanvas.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

// Writes an SVG 1.1 picture into a string while the caller draws. The
// caller keeps a canvas state (TSVGCanvas) as it would for painting and
// calls one operation per element; the writer turns the state into
// presentation attributes, each written only where it differs from the
// state of the innermost open group or text. A drawing coordinate times
// the factor is a millimetre of the picture.
//
// Style texts (the Style and style parameters) are runs of attributes, each
// " name=\"value\"", with values already escaped. Groups and texts close in
// the reverse order of opening; Done closes whatever is open.
class TSVGImage {
public:
    // Without a canvas no stroke or fill attributes are written and texts
    // get only the two opacity attributes.
    TSVGImage(const TSVGCanvas* ACanvas, double Width, double Height, double AFactor, const QString& Style);

    void BeginGroup(const QString& Style);
    void EndGroup();
    void BeginText(const QString& Style);
    void EndText();
    void Text(const QString& ID, QString style, const QString& S, double X, double Y);
    void TextCont(const QString& ID, QString style, const QString& S, double dX, double dY);
    void Line(const QString& ID, QString style, double X1, double Y1, double X2, double Y2);
    void Rect(const QString& ID, QString style, double X, double Y, double Width, double Height);
    void Ellipse(const QString& ID, QString style, double cx, double cy, double rx, double ry);
    void Path(const QString& ID, QString style, const std::vector<QPointF>& Pts);

    void AddFontStyle(QString& style);
    void AddStrokeStyle(QString& style);
    void AddFillStyle(QString& style);

    void Done();
    // UTF-8 with a byte-order mark, through the document save routine: the
    // file is whole, old or new. Throws EFileError.
    void SaveAsFile(const QString& FN) const;
    // The picture as plain text on the clipboard; false when it cannot open.
    bool Copy() const;

    const QString& R() const { return FR; }
    int32_t nGroups() const { return FnGroups; }
    int32_t nTexts() const { return FnTexts; }

private:
    // A canvas state saved when a group or text opened.
    struct TStoreCanvas {
        TSVGCanvas C;
        uint32_t TA = 0;
    };
    const TStoreCanvas* Saved() const { return FCanvasses.empty() ? nullptr : &FCanvasses.back(); }
    QString Num(double v) const;         // v × factor, "0.00"
    void Open(const char* element, const QString& Style);
    void Close(const char* element);
    void TextElement(const QString& ID, QString style, const QString& S, const char* xName, double X,
                     const char* yName, double Y);
    void SingleElement(const char* element, const QString& ID, const QString& style, const QString& geometry);
    void FlushPatterns();

    QString FR;
    double FFactor = 1;
    const TSVGCanvas* FCanvas = nullptr;   // not owned
    std::vector<TStoreCanvas> FCanvasses;  // innermost last
    int32_t FnGroups = 0;
    int32_t FnTexts = 0;
    bool FPatternsWritten = false;
    bool FPatternsWanted = false;
};

// Number forms, "." as decimal separator whatever the locale.
QString FormatAsMM(double v);         // v × 10, "0.0"
QString FormatAsMMLength(double v);   // FormatAsMM(|v|), in "(" ")" when negative
QString FormatMAsMM(double v);        // v × 1000, "0.0"
QString FormatMAsMMLength(double v);
QString FormatAngle(double v);        // "0"
// "#RRGGBB" of a Windows colour value.
QString SvgColor(uint32_t color);
// Text as SVG character data: "&", "<", ">" as entities; characters XML
// cannot hold are dropped.
QString SvgEscape(const QString& s);
