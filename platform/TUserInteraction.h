#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// Message-box flags and results with the values the callers were written for.
namespace MsgBox {
constexpr uint32_t Ok = 0x00, OkCancel = 0x01, AbortRetryIgnore = 0x02, YesNoCancel = 0x03,
                   YesNo = 0x04, RetryCancel = 0x05, ButtonMask = 0x0F;
constexpr uint32_t IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40;
constexpr uint32_t DefButton2 = 0x100, DefButton3 = 0x200;
constexpr int32_t IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;
}  // namespace MsgBox

// A modeless progress display. Check lets it repaint and take an Abort click.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual void SetProzent(double fraction) = 0;  // 1.0 = 100 %
    virtual void SetText(const QString& text) = 0;
    virtual void Check() = 0;
    virtual bool Aborted() const = 0;
    virtual void ClearAborted() = 0;
};

enum class TScreenCursor { Default, Busy };

// Everything that asks or tells the user, or shows state to the user. Texts
// are final (string-table lookups happen before the call), so fakes can
// record exactly what the user would have seen.
class TUserInteraction {
public:
    virtual ~TUserInteraction() = default;

    // Returns the button pressed (MsgBox::IdOk ...).
    virtual int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) = 0;
    // Closes itself after timeoutMs and answers Cancel when shown, else OK.
    virtual int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                               uint32_t timeoutMs) = 0;
    // False on Cancel; value holds the user's text.
    virtual bool InputBox(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption,
                                                    bool canAbort) = 0;
    virtual void Beep() = 0;
    virtual void SetScreenCursor(TScreenCursor cursor) = 0;
    // The platform caret of a window keeps its own show count; these report
    // whether the platform accepted the call.
    virtual bool ShowCaret(void* window) = 0;
    virtual bool HideCaret(void* window) = 0;
    // Whether a question reaches someone who chose the step at hand: not in
    // a batch run nor while another program's call is served. A step that
    // must not be taken unasked fails with its reason then.
    virtual bool CanAsk() const { return true; }
};

// Message boxes by string-table id, the form every caller uses.
int32_t ResMessageBox(int32_t textId, int32_t captionId, uint32_t flags);
int32_t ResFmtMessageBox(int32_t formatId, int32_t captionId, const QStringList& args, uint32_t flags);

// Headless default used until a window system takes over: answers every
// question with its default button and records nothing.
class THeadlessInteraction : public TUserInteraction {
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
};

// The answer of a box whose buttons are given by flags when nobody clicks:
// its default button.
int32_t DefaultButtonOf(uint32_t flags);
