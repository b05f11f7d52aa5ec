/*
 * Turns string-table ids into message texts and passes them to the interaction of the current
 * application context. The headless interaction answers without waiting: message boxes go to
 * stderr and return their default button, input is refused, and progress is a silent object that
 * never reports an abort.
 */
#include "platform/TUserInteraction.h"

#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <cstdio>

namespace {

class TSilentProgress : public TProgress {
public:
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    void Check() override {}
    bool Aborted() const override { return false; }
    void ClearAborted() override {}
};

// %s and %d placeholders are filled in order, as the string table was written for.
QString FillPlaceholders(const QString& format, const QStringList& args)
{
    // Only the format is scanned, so a "%s" inside an argument stays as text. With the single
    // argument "a", "%s of %d" gives "a of ": missing arguments become empty and surplus ones are
    // ignored. "%%" gives one "%"; any other "%" is copied unchanged.
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar kind = format[i + 1];
            if (kind == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (kind == u's' || kind == u'd' || kind == u'u') {
                out += next < args.size() ? args[next] : QString();
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

int32_t DefaultButtonOf(uint32_t flags)
{
    using namespace MsgBox;
    // One row per button set, indexed by its flag value, and one column per default position. Sets
    // with fewer than three buttons repeat their last one, so asking for a third button of Yes/No
    // gives No.
    static const int32_t buttons[][3] = {
        {IdOk, IdOk, IdOk},          {IdOk, IdCancel, IdCancel},   {IdAbort, IdRetry, IdIgnore},
        {IdYes, IdNo, IdCancel},     {IdYes, IdNo, IdNo},          {IdRetry, IdCancel, IdCancel},
    };
    const uint32_t kind = flags & ButtonMask;
    // Keeps the index inside the table for unknown button sets.
    if (kind > RetryCancel)
        return IdOk;
    // The third button is tested first; with neither flag set the first button is the default.
    const int index = (flags & DefButton3) ? 2 : (flags & DefButton2) ? 1 : 0;
    return buttons[kind][index];
}

int32_t ResMessageBox(int32_t textId, int32_t captionId, uint32_t flags)
{
    return TAppContext::Current().UI().MessageBox(LoadStr(textId), LoadStr(captionId), flags);
}

int32_t ResFmtMessageBox(int32_t formatId, int32_t captionId, const QStringList& args, uint32_t flags)
{
    return TAppContext::Current().UI().MessageBox(FillPlaceholders(LoadStr(formatId), args),
                                                  LoadStr(captionId), flags);
}

int32_t ResFmtTimeOutBox(int32_t formatId, int32_t captionId, const QStringList& args, uint32_t flags,
                         uint32_t timeoutMs)
{
    return TAppContext::Current().UI().TimeOutBox(FmtLoadStr(formatId, args), LoadStr(captionId), flags, timeoutMs);
}

QString FmtLoadStr(int32_t formatId, const QStringList& args)
{
    return FillPlaceholders(LoadStr(formatId), args);
}

int32_t THeadlessInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    return DefaultButtonOf(flags);
}

int32_t THeadlessInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                                         uint32_t)
{
    // The time-out is ignored because the answer comes at once.
    return MessageBox(text, caption, flags);
}

bool THeadlessInteraction::InputBox(const QString&, const QString&, QString&)
{
    // The caller's text is left as it was.
    return false;
}

std::unique_ptr<TProgress> THeadlessInteraction::OpenProgress(const QString&, const QString&, bool)
{
    // Callers get a real object, so they can report progress without a null test.
    return std::make_unique<TSilentProgress>();
}
