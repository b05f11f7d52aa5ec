#pragma once

#include "app/automation/TAutoObject.h"

class TDChild;
class TRange;

// A document window as an automation client sees it (IWindow): closes the
// window, types into it, sends it undo, bookmark and view commands, and
// gives its live selection as a range. The window keeps the object in its
// CoClass link without holding it; when the window closes first (or lets
// go of its part), the object stays for its clients and every member does
// nothing.
class TWindow : public TAutoObject {
public:
    explicit TWindow(TDChild* window);
    ~TWindow() override;

    // The window while it exists.
    TDChild* Frm() const { return FFrm; }

protected:
    TWindow(const char* coClass, TDChild* window);
    void Detach() override { FFrm = nullptr; }
    void ChildGone(TAutoObject* child) override;

private:
    void ServeCommands();
    void ServeProperties();
    TDChild& Wnd() const { return *FFrm; }
    TAutoObject* Selection();
    void InsertText(const QString& text);
    void Send(int32_t id);

    TDChild* FFrm;                   // not owned; cleared when the window goes
    TRange* FSelection = nullptr;    // not owned: a child, cleared when it goes
};
