#pragma once

#include <QPoint>
#include <QPointF>
#include <cstdint>

// Text alignment flags with the values callers were written for.
namespace TextAlign {
constexpr uint32_t NoUpdateCP = 0, UpdateCP = 1;
constexpr uint32_t Left = 0, Right = 2, Center = 6;
constexpr uint32_t Top = 0, Bottom = 8, Baseline = 24;
}  // namespace TextAlign

enum class TMappingMode { Text, Isotropic, Anisotropic };

// The coordinate state of a drawing device: mapping mode, window and
// viewport extents and origins, the device's resolution, and the two drawing
// settings that device set-up fixes (transparent background, text
// alignment). device = (logical - windowOrg) * viewportExt / windowExt +
// viewportOrg on each axis; conversions round the exact quotient to the
// nearest integer, halves away from zero. In the isotropic mode one logical
// unit has the same physical size on both axes: setting an extent shrinks
// the viewport extent of the axis whose unit came out larger. Extents are
// never 0. Qt Core only: painters take their transform from Coefficients().
class TDeviceMapping {
public:
    // Affine form of the logical-to-device mapping: device = logical * scale + offset.
    struct TCoefficients {
        double scaleX, scaleY, offsetX, offsetY;
    };

    explicit TDeviceMapping(int32_t logPixelsX = 96, int32_t logPixelsY = 96);

    int32_t LogPixelsX() const { return FLogPixelsX; }  // device pixels per inch
    int32_t LogPixelsY() const { return FLogPixelsY; }

    TMappingMode MapMode() const { return FMode; }
    void SetMapMode(TMappingMode mode);
    // False (and nothing changes) for a zero extent or in the text mode,
    // whose extents are fixed at 1.
    bool SetWindowExt(int32_t cx, int32_t cy);
    bool SetViewportExt(int32_t cx, int32_t cy);
    void SetWindowOrg(int32_t x, int32_t y) { FWindowOrg = QPoint(x, y); }
    void SetViewportOrg(int32_t x, int32_t y) { FViewportOrg = QPoint(x, y); }
    QPoint WindowExt() const { return FWindowExt; }
    QPoint ViewportExt() const { return FViewportExt; }
    QPoint WindowOrg() const { return FWindowOrg; }
    QPoint ViewportOrg() const { return FViewportOrg; }

    QPoint LPtoDP(QPoint logical) const;
    QPoint DPtoLP(QPoint device) const;
    // The exact real form, for glyph placement: no rounding.
    QPointF LPtoDPF(QPointF logical) const;
    TCoefficients Coefficients() const;
    // Device pixels per logical unit on each axis (signed).
    double ScaleX() const { return double(FViewportExt.x()) / FWindowExt.x(); }
    double ScaleY() const { return double(FViewportExt.y()) / FWindowExt.y(); }

    bool BackgroundTransparent() const { return FBackgroundTransparent; }
    void SetBackgroundTransparent(bool on) { FBackgroundTransparent = on; }
    uint32_t TextAlignment() const { return FTextAlign; }
    void SetTextAlignment(uint32_t flags) { FTextAlign = flags; }

private:
    void FixIsotropic();

    int32_t FLogPixelsX;
    int32_t FLogPixelsY;
    TMappingMode FMode = TMappingMode::Text;
    QPoint FWindowExt{1, 1};
    QPoint FViewportExt{1, 1};
    QPoint FWindowOrg{0, 0};
    QPoint FViewportOrg{0, 0};
    bool FBackgroundTransparent = false;
    uint32_t FTextAlign = TextAlign::Left | TextAlign::Top | TextAlign::NoUpdateCP;
};
