#pragma once

#include <cstdint>

class TDeviceMapping;

// What the lower layers know of a document window. The document windows
// derive from it and implement every operation; as every operation is
// pure, a window that leaves one out does not compile.
class TDChildBasic {
public:
    virtual ~TDChildBasic() = default;

    virtual uint8_t LocalRendering() const = 0;  // the window's rendering choice
    virtual double Zoomfactor() const = 0;
    virtual uint8_t AnsichtModus() const = 0;    // view mode
    virtual void SetAnsichtModus(uint8_t mode) = 0;
    virtual int32_t HScroll() const = 0;          // horizontal scroll position
    virtual uint32_t ColorTxtBk() const = 0;      // text background colour
    // Prepares a device for drawing into this window.
    virtual void SetDCAttr(TDeviceMapping& dc) = 0;
};
