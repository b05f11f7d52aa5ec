#pragma once

#include <QStringList>
#include <memory>

class TUserInteraction;

// The user interaction while a client's call is served. A box that only
// tells (OK alone) is not shown: nobody at the window asked for the step,
// and the call would wait for a click. An error or warning among them
// becomes the call's failure (RaiseReported), so the client learns the
// reason; a note is dropped. Questions, dialogs and progress still reach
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
    // far; does nothing when there were none.
    void RaiseReported() const;

private:
    std::unique_ptr<TUserInteraction> FWrapped;  // the window's; given back at the end
    QStringList FReported;                       // errors and warnings, in order
};
