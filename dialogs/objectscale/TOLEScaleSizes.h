#pragma once

#include <cstdint>
#include <optional>

// The size of an embedded object or picture as the "Scale Object" dialog
// edits it: width and height in fine layout units (1/10000 mm), the
// unscaled size that is 100 % and gives the aspect ratio, and the limits
// in tenths of a millimetre (0 or less: none). After every change the size
// is at least 1 and within the limits; with isotropic scaling a change of
// one side carries the other along in the unscaled ratio.
class TOLEScaleSizes {
public:
    TOLEScaleSizes(int32_t ASX, int32_t ASY, int32_t ACX, int32_t ACY, int32_t AmaxHorz, int32_t AmaxVert,
                   bool AIsotropic);

    int32_t SX() const { return FSX; }
    int32_t SY() const { return FSY; }
    bool Isotropic() const { return FIsotropic; }

    // Centimetres with two decimals, as the dialog shows them.
    double WidthCm() const;
    double HeightCm() const;
    // Per cent of the unscaled size; none when that size is 0.
    std::optional<double> WidthPercent() const;
    std::optional<double> HeightPercent() const;

    // Each answers whether a limit cut the size: the box typed in is then
    // rewritten too.
    bool TypeWidthCm(double cm);
    bool TypeHeightCm(double cm);
    bool TypeWidthPercent(double percent);
    bool TypeHeightPercent(double percent);
    // Switching acts as if the shown width had been typed again.
    void SetIsotropic(bool on);
    void Original();

private:
    bool SetWidth(double width);
    bool SetHeight(double height);
    bool KeepInLimits();
    int32_t HeightForWidth(int32_t width) const;
    int32_t WidthForHeight(int32_t height) const;

    int32_t FSX, FSY;
    int32_t FCX, FCY;
    int32_t FMaxHorz, FMaxVert;  // tenths of a millimetre
    bool FIsotropic;
};
