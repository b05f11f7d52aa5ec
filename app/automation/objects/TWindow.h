#pragma once

#include "app/automation/TAutoObject.h"

class TDChild;

// A document window as an automation client sees it (IWindow). The window
// keeps the object in its CoClass link without holding it; when the window
// closes first, the object stays for its clients and every member does
// nothing.
class TWindow : public TAutoObject {
public:
    explicit TWindow(TDChild* window);
    ~TWindow() override;

    TDChild* Frm() const { return FFrm; }

protected:
    TWindow(const char* coClass, TDChild* window);
    void Detach() override { FFrm = nullptr; }

private:
    TDChild* FFrm;  // not owned; cleared when the window goes
};
