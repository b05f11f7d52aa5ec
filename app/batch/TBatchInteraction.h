#pragma once

#include "platform/TUserInteraction.h"

// The user interaction of a batch run: nothing waits on a window. Every
// message goes to stderr; a question is answered No where the box has a
// No button (a batch run takes no step it was not asked for), otherwise
// with its default button, and a self-closing box as when its time is up.
// Error messages are counted, so the run can end with a failing status.
class TBatchInteraction : public TUserInteraction {
public:
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override;
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                       uint32_t timeoutMs) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption,
                                            bool canAbort) override;
    void Beep() override {}
    void SetScreenCursor(TScreenCursor) override {}
    bool ShowCaret(void*) override { return true; }
    bool HideCaret(void*) override { return true; }
    bool CanAsk() const override { return false; }

    int32_t ErrorCount() const { return FErrors; }

private:
    int32_t FErrors = 0;
};
