/*
 * Gives owner-drawn list items a device context together with fonts and colours derived from Qt.
 * Drawing goes into an image of the item's size, and the canvas's destructor paints that image at
 * the item's place, so the painter must outlive the canvas. The colour functions look up the
 * palette at each call.
 */
#include "dialogs/formatdescription/TItemCanvas.h"

#include "layout/fonts/TSystemPalette.h"
#include "platform/fonts/TFontStore.h"
#include "platform/TAppContext.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int32_t ScreenDpi = 96;

// The palette the system colours come from; tests give their own.
QPalette Palette()
{
    const TSystemPalette& colors = SystemColors();
    if (colors.Palette)
        return colors.Palette();
    return qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
}

}  // namespace

uint32_t ItemStateOf(const QStyleOptionViewItem& option)
{
    uint32_t state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ItemState::Selected;
    if (option.state & QStyle::State_HasFocus)
        state |= ItemState::Focused;
    return state;
}

// An empty rectangle still gets an image of 1 by 1 pixel.
TItemCanvas::TItemCanvas(QPainter& painter, const QRect& rect)
    : FPainter(painter), FRect(rect), FImage(rect.size().expandedTo(QSize(1, 1)), ScreenDpi),
      FDC(FImage, TAppContext::Current().Global<TFontStore>())
{
    // With this origin callers keep using widget coordinates: a point at rect.left() falls in the
    // image's first column.
    FDC.SetWindowOrg(rect.left(), rect.top());
    FDC.SetBkMode(TDeviceContext::TBkMode::Transparent);
}

TItemCanvas::~TItemCanvas()
{
    FPainter.drawImage(FRect.topLeft(), FImage.Image());
}

TFontKey ItemFontKey(const QFont& font)
{
    TFontKey key;
    key.FaceName = font.family();
    // Qt reports -1 points for a font sized in pixels; such a font counts as 9 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    // Rounded to whole pixels and stored negative: 9 points give 12 + 0.5, cut to 12, so the
    // height is -12.
    key.Height = -int32_t(points * ScreenDpi / 72 + 0.5);
    key.Weight = font.bold() ? 700 : 400;
    key.Italic = font.italic();
    return key;
}

TColorRef ItemTextColor(uint32_t state)
{
    return ColorRefOf(Palette().color(state & ItemState::Selected ? QPalette::HighlightedText : QPalette::Text));
}

TColorRef ItemFillColor(uint32_t state)
{
    return ColorRefOf(Palette().color(state & ItemState::Selected ? QPalette::Highlight : QPalette::Base));
}

TColorRef GrayTextColor()
{
    return ColorRefOf(Palette().color(QPalette::Disabled, QPalette::Text));
}
