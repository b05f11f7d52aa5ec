/*
 * Puts a wrapper over the current user interaction for the length of one client call, answers
 * OK-alone boxes itself while noting errors and warnings, and gives the wrapped interaction back
 * in the destructor. The wrapper refers to the interaction and the report inside the TClientCall,
 * so it must not outlive that object, and nested calls must end in reverse order.
 */
#include "app/automation/TClientCall.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {


class TClientCallInteraction : public TUserInteraction {
public:
    TClientCallInteraction(TUserInteraction& wrapped, TClientCall::TReported& reported)
        : FWrapped(wrapped), FReported(reported) {}

    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override
    {
        if ((flags & MsgBox::ButtonMask) != MsgBox::Ok)
            return FWrapped.MessageBox(text, caption, flags);
        // The icon is one value held in these bits, so it is compared whole, not tested bit by
        // bit.
        const uint32_t icon = flags & 0xF0;
        if (icon == MsgBox::IconError || icon == MsgBox::IconWarning)
            FReported.Texts.append(text);
        // Once set it stays set: a later warning or note does not clear an earlier error.
        FReported.HasError = FReported.HasError || icon == MsgBox::IconError;
        return MsgBox::IdOk;
    }
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags, uint32_t timeoutMs) override
    {
        return FWrapped.TimeOutBox(text, caption, flags, timeoutMs);
    }
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override
    {
        return FWrapped.InputBox(caption, prompt, value);
    }
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption, bool canAbort) override
    {
        return FWrapped.OpenProgress(text, caption, canAbort);
    }
    void Beep() override { FWrapped.Beep(); }
    void SetScreenCursor(TScreenCursor cursor) override { FWrapped.SetScreenCursor(cursor); }
    bool ShowCaret(void* window) override { return FWrapped.ShowCaret(window); }
    bool HideCaret(void* window) override { return FWrapped.HideCaret(window); }
    bool CanAsk() const override { return false; }

private:
    TUserInteraction& FWrapped;
    TClientCall::TReported& FReported;
};

}  // namespace

TClientCall::TClientCall() : FWrapped(TAppContext::Current().TakeUI())
{
    TAppContext::Current().SetUI(std::make_unique<TClientCallInteraction>(*FWrapped, FReported));
}

TClientCall::~TClientCall()
{
    // Only the owning pointer moves, not the interaction, so the wrapper's reference to it still
    // holds while the wrapper is being replaced.
    TAppContext::Current().SetUI(std::move(FWrapped));
}

void TClientCall::RaiseReported(bool failed) const
{
    // A lone warning "A" raises nothing when failed is false and raises "A" when it is true; with
    // an error "B" after it, both cases raise "A" and "B" on two lines. A failure with nothing
    // told returns quietly, so the caller still has to report it.
    if (FReported.HasError || (failed && !FReported.Texts.isEmpty()))
        throw EQrxError(FReported.Texts.join(QStringLiteral("\n")).toStdString());
}
