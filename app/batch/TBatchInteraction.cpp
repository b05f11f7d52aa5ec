/*
 * Answers the program's questions without a window, writing each box's text to stderr. Boxes with
 * an error icon raise FErrors, whatever answer they get, and progress displays are replaced by one
 * that does nothing.
 */
#include "app/batch/TBatchInteraction.h"

#include <cstdio>

namespace batch_interaction_detail {

// Never reports an abort, so work that polls it runs to its end.
class TBatchProgress : public TProgress {
public:
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    void Check() override {}
    bool Aborted() const override { return false; }
    void ClearAborted() override {}
};

bool HasNoButton(uint32_t flags)
{
    const uint32_t kind = flags & MsgBox::ButtonMask;
    return kind == MsgBox::YesNo || kind == MsgBox::YesNoCancel;
}

bool IsErrorBox(uint32_t flags)
{
    // The mask isolates the icon bits, so button and default flags don't disturb the comparison.
    return (flags & 0xF0) == MsgBox::IconError;
}

}  // namespace batch_interaction_detail

int32_t TBatchInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    if (batch_interaction_detail::IsErrorBox(flags))
        ++FErrors;
    return batch_interaction_detail::HasNoButton(flags) ? MsgBox::IdNo : DefaultButtonOf(flags);
}

// When its time is up the box answers with its second button (No for a
// question), or OK when it has only one.
int32_t TBatchInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags, uint32_t)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    if ((flags & MsgBox::ButtonMask) == MsgBox::Ok)
        return MsgBox::IdOk;
    // The old default's bits are cleared first; otherwise DefButton3 combined with DefButton2
    // would not name the second button.
    return DefaultButtonOf((flags & ~uint32_t(MsgBox::DefButton3)) | MsgBox::DefButton2);
}

bool TBatchInteraction::InputBox(const QString&, const QString&, QString&)
{
    // False with the value untouched, as no text was entered.
    return false;
}

std::unique_ptr<TProgress> TBatchInteraction::OpenProgress(const QString&, const QString&, bool)
{
    return std::make_unique<batch_interaction_detail::TBatchProgress>();
}
