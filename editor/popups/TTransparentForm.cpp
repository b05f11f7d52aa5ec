/*
 * Turns the mode, the blend value and the tracked activation and mouse flags into a single window
 * opacity; the setters and event() change that state and then go through UpdateTranslucency.
 */
#include "editor/popups/TTransparentForm.h"

#include <QEvent>

TTransparentForm::TTransparentForm(QWidget* parent, Qt::WindowFlags flags) : TZKForm(parent, flags)
{
    setWindowOpacity(1.0);
}

void TTransparentForm::SetTransparencyMode(int32_t mode)
{
    FTransparencyMode = mode;
    UpdateTranslucency();
}

void TTransparentForm::SetBlendValue(uint8_t value)
{
    FBlendValue = value;
    UpdateTranslucency();
}

bool TTransparentForm::IsTranslucent() const
{
    return FTransparencyMode < 0 || (FTransparencyMode == 0 && !FActive && !FMouseInside);
}

void TTransparentForm::UpdateTranslucency()
{
    // The default blend value of 160 gives 160 / 255, an opacity of about 0.63.
    setWindowOpacity(IsTranslucent() ? FBlendValue / 255.0 : 1.0);
}

bool TTransparentForm::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) {
        FActive = type == QEvent::WindowActivate;
        // A hidden form only records FActive; its opacity is left as it was.
        if (isVisible())
            UpdateTranslucency();
    } else if (type == QEvent::Enter || type == QEvent::Leave) {
        FMouseInside = type == QEvent::Enter;
        UpdateTranslucency();
    }
    return TZKForm::event(event);
}
