#pragma once

#include "editor/popups/TZKForm.h"

#include <cstdint>

// A tool form that turns translucent while the user works elsewhere. The
// rule is re-evaluated on activation and when the mouse enters or leaves:
// translucent when TransparencyMode < 0, or when it is 0, the form is not
// active and the mouse is outside; translucent means the blend value
// FBlendValue (0..255), otherwise fully opaque. The requested opacity is
// all there is to see without a compositing window manager.
class TTransparentForm : public TZKForm {
    Q_OBJECT
public:
    explicit TTransparentForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int32_t TransparencyMode() const { return FTransparencyMode; }
    void SetTransparencyMode(int32_t mode);
    uint8_t BlendValue() const { return FBlendValue; }
    void SetBlendValue(uint8_t value);
    bool IsTranslucent() const;

protected:
    bool event(QEvent* event) override;
    void UpdateTranslucency();

private:
    int32_t FTransparencyMode = 0;  // < 0 always, 0 when inactive and not hovered, > 0 never
    uint8_t FBlendValue = 160;      // while translucent
    bool FActive = false;
    bool FMouseInside = false;
};
