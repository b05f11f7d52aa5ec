#include "app/TQtSystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// A document colour value: red in the low byte, blue in the high.
int32_t ColorValue(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    const QColor c = QGuiApplication::palette().color(group, role);
    return int32_t(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
}

}  // namespace

int32_t TQtSystemColors::EditText() const
{
    return ColorValue(QPalette::Active, QPalette::Text);
}

int32_t TQtSystemColors::DisabledText() const
{
    return ColorValue(QPalette::Disabled, QPalette::Text);
}

int32_t TQtSystemColors::HighlightedText() const
{
    return ColorValue(QPalette::Active, QPalette::HighlightedText);
}
