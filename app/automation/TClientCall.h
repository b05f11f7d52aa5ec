#pragma once

#include <QStringList>
#include <memory>

class TUserInteraction;

// The user interaction while a client's call is served. A box that only
// tells (OK alone) is not shown: nobody at the window asked for the step,
// and the call would wait for a click. An error among them makes the call
// fail (RaiseReported) with the errors and warnings told, so the client
// learns the reason; a warning alone (the document opened is read-only)
// or a note leaves the call a success. Questions, dialogs and progress still reach
// the interaction of the window, since a member may ask the user; a step
// that must not be taken unasked finds that nobody who chose it can be
// asked (TUserInteraction::CanAsk) and fails instead.
//
// For its lifetime the call's interaction is installed in the application
// context; the one it wraps comes back when it goes. Calls served while a
// question is shown nest.
class TClientCall {
public:
    TClientCall();
    ~TClientCall();
    TClientCall(const TClientCall&) = delete;
    TClientCall& operator=(const TClientCall&) = delete;

    // Raises EQrxError with the texts of the errors and warnings told so
    // far when an error was told, or when failed and anything was.
    void RaiseReported(bool failed = false) const;

    struct TReported {
        QStringList Texts;  // errors and warnings, in order
        bool HasError = false;
    };

private:
    std::unique_ptr<TUserInteraction> FWrapped;  // the window's; given back at the end
    TReported FReported;
};
