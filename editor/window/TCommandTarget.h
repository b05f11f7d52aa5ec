#pragma once

#include <QString>
#include <cstdint>

class QWidget;
class TDatei;

// Message numbers a window may be asked to handle through PerformMessage.
namespace WindowMessage {
constexpr uint32_t Command = 0x0111;  // wParam the command id, lParam its parameter
}

// What the main window asks of a window that carries out commands: a
// document window, the print preview or a floating tool window. Every call
// is synchronous, so a command has finished when the call returns.
// Implemented by widgets beside QWidget; CommandTargetOf finds it.
class TCommandTarget {
public:
    virtual ~TCommandTarget() = default;

    // Performs command id with its parameter; the window's answer.
    virtual intptr_t PerformCommand(int32_t id, intptr_t lParam) = 0;
    // Any other message; commands go to PerformCommand, the rest answer 0
    // unless the window knows them.
    virtual intptr_t PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
    {
        return msg == WindowMessage::Command ? PerformCommand(int32_t(wParam), lParam) : 0;
    }
    // Text typed from outside (another program, a macro) into the window.
    virtual void TypeText(const QString& text) {}
    // Document windows insert typed text as the keyboard would.
    virtual bool IsDocumentWindow() const { return false; }
    virtual void InputWideString(const QString& text) {}
    // The document a document window shows.
    virtual TDatei* Document() const { return nullptr; }
    // A document window limits the next search to its selection.
    virtual void SetSearchUntil() {}
    // Floating tool windows become the command target while they have the focus.
    virtual bool IsToolWindow() const { return false; }
};

// The command interface of a widget, none when it has none.
TCommandTarget* CommandTargetOf(QWidget* widget);
