/*
 * Lets a test drive time, user answers, file errors and the clipboard by hand. Advancing the timer
 * service walks from one due moment to the next, moving the clock through step before each handler
 * runs. Timers and their service hold plain pointers to each other, so whichever is destroyed
 * first detaches itself from the other. Message boxes and clipboard changes are logged, then
 * answered from fields the test fills. The failing file operations return -1 once and otherwise
 * pass through to TFileOps.
 */
#include "support/Fakes.h"

#include <algorithm>
#include <cerrno>

namespace {

class TFakeProgress : public TProgress {
public:
    explicit TFakeProgress(bool aborted) : FAborted(aborted) {}
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    void Check() override {}
    bool Aborted() const override { return FAborted; }
    void ClearAborted() override { FAborted = false; }

private:
    bool FAborted;
};

}  // namespace

class TFakeTimer : public TTimer {
public:
    TFakeTimer(TFakeTimers& owner, std::function<void()> onTimer)
        : FOwner(&owner), FOnTimer(std::move(onTimer))
    {
        FOwner->FTimers.push_back(this);
    }
    ~TFakeTimer() override
    {
        if (FOwner)
            std::erase(FOwner->FTimers, this);
    }
    // A running timer starts over, so the new interval counts from now: with 100 ms set at 0, a
    // change to 50 at moment 30 makes it due at 80.
    void SetInterval(uint32_t ms) override
    {
        FInterval = ms;
        if (FActive)
            Start();
    }
    uint32_t Interval() const override { return FInterval; }
    void Start() override
    {
        FActive = true;
        FDue = FOwner ? FOwner->FNow + FInterval : 0;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }

    TFakeTimers* FOwner;  // cleared when the service goes first
    std::function<void()> FOnTimer;
    uint32_t FInterval = 0;
    bool FActive = false;
    uint64_t FDue = 0;
};

TFakeTimers::~TFakeTimers()
{
    for (TFakeTimer* timer : FTimers)
        timer->FOwner = nullptr;
}

std::unique_ptr<TTimer> TFakeTimers::CreateTimer(std::function<void()> onTimer)
{
    return std::make_unique<TFakeTimer>(*this, std::move(onTimer));
}

TFakeTimer* TFakeTimers::NextDue(uint64_t until) const
{
    TFakeTimer* next = nullptr;
    // The strict comparison keeps the earlier entry on a tie, and new timers join at the end of
    // the list. A timer due exactly at until still fires.
    for (TFakeTimer* timer : FTimers)
        if (timer->FActive && timer->FDue <= until && (!next || timer->FDue < next->FDue))
            next = timer;
    return next;
}

void TFakeTimers::Advance(uint32_t ms, const std::function<void(uint32_t)>& step)
{
    const uint64_t until = FNow + ms;
    // Searches afresh each round, since a handler may create, stop or free timers. With one 40 ms
    // timer started at 0, Advance(100) steps 40 and fires, steps 40 and fires, then steps the last
    // 20 after the loop.
    while (TFakeTimer* timer = NextDue(until)) {
        step(uint32_t(timer->FDue - FNow));
        // Time and the next due moment are set before the handler runs, so a timer it starts
        // counts from this moment, and a new interval it gives its own timer is not overwritten.
        FNow = timer->FDue;
        // A zero interval would fire forever within one step; like a
        // system timer, it fires once per moment and then a ms later.
        timer->FDue = FNow + std::max<uint32_t>(timer->FInterval, 1);
        // The handler may free its own timer: call a copy.
        const std::function<void()> onTimer = timer->FOnTimer;
        onTimer();
    }
    step(uint32_t(until - FNow));
    FNow = until;
}

int TFakeTimers::ActiveCount() const
{
    int count = 0;
    for (const TFakeTimer* timer : FTimers)
        count += timer->FActive ? 1 : 0;
    return count;
}

int32_t TRecordingInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    FBoxes.push_back({text, caption, flags, 0});
    if (FAnswers.empty())
        return DefaultButtonOf(flags);
    const int32_t answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

int32_t TRecordingInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                                          uint32_t timeoutMs)
{
    const int32_t answer = MessageBox(text, caption, flags);
    // MessageBox has just logged this box as the last one, with a limit of 0.
    FBoxes.back().timeoutMs = timeoutMs;
    return answer;
}

bool TRecordingInteraction::InputBox(const QString&, const QString&, QString& value)
{
    if (FInputs.empty())
        return false;
    value = FInputs.front();
    FInputs.pop_front();
    return true;
}

std::unique_ptr<TProgress> TRecordingInteraction::OpenProgress(const QString&, const QString&, bool)
{
    return std::make_unique<TFakeProgress>(FAbortProgress);
}

// Counts only calls of the chosen kinds, and only until the failure. With failAt 2 and kWrite |
// kSync, a write passes as 1, a rename is not counted, and the next sync fails as 2; later calls
// pass.
bool TFailingFileOps::ShouldFail(TKind kind)
{
    if (!(FKinds & kind) || FFired || FFailAt <= 0)
        return false;
    if (++FCalls < FFailAt)
        return false;
    FFired = true;
    errno = FError;
    return true;
}

int TFailingFileOps::Open(const QString& path, int flags, mode_t mode)
{
    return ShouldFail(kOpen) ? -1 : TFileOps::Open(path, flags, mode);
}

ssize_t TFailingFileOps::PRead(int fd, void* buffer, size_t count, off_t offset)
{
    return ShouldFail(kRead) ? -1 : TFileOps::PRead(fd, buffer, count, offset);
}

ssize_t TFailingFileOps::PWrite(int fd, const void* buffer, size_t count, off_t offset)
{
    return ShouldFail(kWrite) ? -1 : TFileOps::PWrite(fd, buffer, count, offset);
}

int TFailingFileOps::FTruncate(int fd, off_t length)
{
    return ShouldFail(kTruncate) ? -1 : TFileOps::FTruncate(fd, length);
}

int TFailingFileOps::FSync(int fd)
{
    return ShouldFail(kSync) ? -1 : TFileOps::FSync(fd);
}

int TFailingFileOps::Rename(const QString& from, const QString& to)
{
    return ShouldFail(kRename) ? -1 : TFileOps::Rename(from, to);
}

bool TRecordingClipboard::Open()
{
    FCalls.append(QStringLiteral("open"));
    return FCanOpen;
}

void TRecordingClipboard::Empty()
{
    FCalls.append(QStringLiteral("empty"));
    FOffered.clear();
    FData.clear();
}

void TRecordingClipboard::SetData(const QString& format, const QByteArray& data, bool cut)
{
    FCalls.append(QStringLiteral("data ") + format + (cut ? QStringLiteral(" cut") : QString()));
    FOffered.append(format);
    FData.insert(format, data);
}

QByteArray TRecordingClipboard::Data(const QString& format)
{
    ++FReads;
    // Bytes given with the format win over FRender. A format not on offer gives a null array; one
    // on offer without a renderer gives an empty array that is not null.
    if (FData.contains(format))
        return FData.value(format);
    if (!FOffered.contains(format))
        return QByteArray();
    return FRender ? FRender(format) : QByteArray("");
}

void TRecordingClipboard::Announce(const QString& format, bool cut)
{
    FCalls.append(QStringLiteral("announce ") + format + (cut ? QStringLiteral(" cut") : QString()));
    // A dropped announcement still stands in FCalls but adds nothing to the offer.
    if (!FAnnouncementsFail)
        FOffered.append(format);
}
