#pragma once

#include <QPoint>
#include <QPointF>
#include <cstdint>

// Coordinate state of one device context: mapping mode, window and viewport
// extents and origins, and the device's pixels per inch. On each axis
// device = (logical - windowOrg) × viewportExt / windowExt + viewportOrg.
// Integer conversions round the exact quotient to the nearest integer with
// halves away from zero; the real form is exact, for glyph placement. In the
// isotropic mode a logical unit has one physical size on both axes: setting
// an extent shrinks the viewport extent of the axis whose unit came out
// larger. Extents are never 0; the text mode maps 1:1.
class TDcMapping {
public:
    enum class TMode { Text, Isotropic, Anisotropic };

    TDcMapping(int32_t dpiX, int32_t dpiY);

    int32_t DpiX() const { return FDpiX; }
    int32_t DpiY() const { return FDpiY; }
    TMode Mode() const { return FMode; }
    void SetMode(TMode mode);
    // False, and nothing changes, for a zero extent or in the text mode.
    bool SetWindowExt(int32_t cx, int32_t cy);
    bool SetViewportExt(int32_t cx, int32_t cy);
    void SetWindowOrg(int32_t x, int32_t y) { FWindowOrg = QPoint(x, y); }
    void SetViewportOrg(int32_t x, int32_t y) { FViewportOrg = QPoint(x, y); }
    QPoint WindowExt() const { return FWindowExt; }
    QPoint ViewportExt() const { return FViewportExt; }
    QPoint WindowOrg() const { return FWindowOrg; }
    QPoint ViewportOrg() const { return FViewportOrg; }

    QPoint ToDevice(QPoint logical) const;
    QPoint ToLogical(QPoint device) const;
    QPointF ToDeviceF(QPointF logical) const;
    // Device pixels per logical unit on each axis (signed).
    double ScaleX() const { return double(FViewportExt.x()) / FWindowExt.x(); }
    double ScaleY() const { return double(FViewportExt.y()) / FWindowExt.y(); }

private:
    void KeepIsotropic();

    int32_t FDpiX;
    int32_t FDpiY;
    TMode FMode = TMode::Text;
    QPoint FWindowExt{1, 1};
    QPoint FViewportExt{1, 1};
    QPoint FWindowOrg{0, 0};
    QPoint FViewportOrg{0, 0};
};
