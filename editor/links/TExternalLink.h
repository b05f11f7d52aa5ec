#pragma once

#include "editor/fields/TTextField.h"

// A field that leads out of the text: to an address or to an image. A
// click with Ctrl follows it.
class TExternalLink : public TTextField {
public:
    using TTextField::TTextField;

    bool Click(Qt::KeyboardModifiers Shift) override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

protected:
    // FindTarget, with a failure shown to the user.
    bool Follow();
};
