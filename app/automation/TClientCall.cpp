#include "app/automation/TClientCall.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

bool IsClientCallFailureBox(uint32_t flags)
{
    const uint32_t icon = flags & 0xF0;
    return icon == MsgBox::IconError || icon == MsgBox::IconWarning;
}

class TClientCallInteraction : public TUserInteraction {
public:
    TClientCallInteraction(TUserInteraction& wrapped, QStringList& reported) : FWrapped(wrapped), FReported(reported) {}

    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override
    {
        if ((flags & MsgBox::ButtonMask) != MsgBox::Ok)
            return FWrapped.MessageBox(text, caption, flags);
        if (IsClientCallFailureBox(flags))
            FReported.append(text);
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
    QStringList& FReported;
};

}  // namespace

TClientCall::TClientCall() : FWrapped(TAppContext::Current().TakeUI())
{
    TAppContext::Current().SetUI(std::make_unique<TClientCallInteraction>(*FWrapped, FReported));
}

TClientCall::~TClientCall()
{
    TAppContext::Current().SetUI(std::move(FWrapped));
}

void TClientCall::RaiseReported() const
{
    if (!FReported.isEmpty())
        throw EQrxError(FReported.join(QStringLiteral("\n")).toStdString());
}
