#pragma once

#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TImageTarget.h"

#include <QRect>
#include <cstdint>

class QFont;
class QPainter;
class QStyleOptionViewItem;

// The state of an owner-drawn list item.
namespace ItemState {
constexpr uint32_t Selected = 0x1, Focused = 0x10;
}
// The item state of a view item as Qt hands it to a delegate.
uint32_t ItemStateOf(const QStyleOptionViewItem& option);

// A device context for one owner-drawn item inside a painter that Qt hands
// over: it draws on an image of the item's size in the widget's pixel
// coordinates (logical unit = pixel) and puts the image in place when it
// goes.
class TItemCanvas {
public:
    TItemCanvas(QPainter& painter, const QRect& rect);
    ~TItemCanvas();
    TItemCanvas(const TItemCanvas&) = delete;
    TItemCanvas& operator=(const TItemCanvas&) = delete;

    TDeviceContext& DC() { return FDC; }

private:
    QPainter& FPainter;
    QRect FRect;
    TImageTarget FImage;
    TDeviceContext FDC;
};

// A widget font as the device context keys it, at the screen's 96 pixels
// per inch.
TFontKey ItemFontKey(const QFont& font);
// The colours of list items: text and fill for the state, and grey text.
TColorRef ItemTextColor(uint32_t state);
TColorRef ItemFillColor(uint32_t state);
TColorRef GrayTextColor();
