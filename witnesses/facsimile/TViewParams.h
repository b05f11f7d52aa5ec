#pragma once

#include <QString>
#include <cstdint>

// How one picture is viewed, as the viewer stores it per picture and the
// graphic links carry it: the view-parameter text "Z100|PL..|..". Fields
// are "|"-separated, each a key of one or two capital letters and its
// value. Numbers are read and written with "." whatever the locale.
struct TViewParams {
    double Zoom = 1.0;             // 1.0 = 100 %
    int32_t Left = 0, Top = 0;     // window bounds in the normal state, pixels
    int32_t Width = 0, Height = 0;
    bool InvertColors = false;
    int32_t ScrollH = 0, ScrollV = 0;  // zoomed pixels
    bool HLineVisible = false;
    int32_t HLineTop = 0;          // scroll box client pixels
    bool VLineVisible = false;
    int32_t VLineLeft = 0;
    int32_t LineColor = -16777201;  // a colour value; negative: a system colour (button face)
    bool Rulers = true;
    double PhysWidthTmm = 0;       // tenths of a millimetre, in use
    double PhysWidthTmmOrg = 0;    // as derived from the file; never read from the text

    // Applies the text's known keys over this state; both guide lines are
    // hidden first, unknown keys and empty fields are skipped, the zoom is
    // limited to 1 % ... 10 000 %.
    void Apply(const QString& text);
    QString Text() const;
};

// The view of a picture never seen before.
inline constexpr const char* DefaultViewParams = "Z100|SH0|SV0";

// Physical widths that read the same in the view parameters' 5 decimals
// are the same: a width derived from a density (2400 / (300 / 254)) is off
// by a rounding error from the one a user typed.
bool SamePhysicalWidth(double a, double b);

// Round half to even, as the viewer rounds throughout.
int32_t RoundFacsimile(double value);
