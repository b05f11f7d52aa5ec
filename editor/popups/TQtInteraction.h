#pragma once

#include "platform/TUserInteraction.h"

#include <memory>

// The user-interaction seam on Qt widgets: platform message boxes, the
// self-closing TTimeOutDlg, the input dialog, the TProcDlg progress window,
// the beep and the busy cursor. Boxes belong to TBoxOwner::Current() and
// hold a modal phase while they are up. The windowed start-up installs it;
// the command-line program keeps the headless one.
class TQtInteraction : public TUserInteraction {
public:
    ~TQtInteraction() override;
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override;
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                       uint32_t timeoutMs) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption,
                                            bool canAbort) override;
    void Beep() override;
    void SetScreenCursor(TScreenCursor cursor) override;
    // The text caret is drawn by the document windows themselves.
    bool ShowCaret(void*) override { return true; }
    bool HideCaret(void*) override { return true; }

private:
    bool FBusyCursor = false;  // our override cursor is on the application's stack
};

// Makes the Qt implementation the current context's user interaction.
void InstallQtInteraction();
