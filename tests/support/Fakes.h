#pragma once

#include "platform/TClipboard.h"
#include "platform/TClock.h"
#include "platform/storage/TFileOps.h"
#include "platform/TRandom.h"
#include "platform/TShell.h"
#include "platform/TTimer.h"
#include "platform/TUserInteraction.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <random>
#include <vector>

class TFakeTimer;

// Timers that fire only when the fake clock moves past their moment, in
// the order of their moments (creation order among equal ones).
class TFakeTimers : public TTimerService {
public:
    ~TFakeTimers() override;
    std::unique_ptr<TTimer> CreateTimer(std::function<void()> onTimer) override;
    // Moves time by ms; before each due timer fires, step moves the clock
    // to its moment.
    void Advance(uint32_t ms, const std::function<void(uint32_t)>& step);
    int ActiveCount() const;

private:
    friend class TFakeTimer;
    TFakeTimer* NextDue(uint64_t until) const;
    std::vector<TFakeTimer*> FTimers;  // not owned; each removes itself
    uint64_t FNow = 0;                 // ms since the service was made
};

// A clock that moves only when the test says so; with timers attached,
// moving it fires the timers that fall due on the way.
class TFakeClock : public TClock {
public:
    uint32_t GetTickCount() override { return FTicks; }
    QDateTime Now() override { return FNow; }
    void Advance(uint32_t ms)
    {
        if (FTimers)
            FTimers->Advance(ms, [this](uint32_t step) { Step(step); });
        else
            Step(ms);
    }
    uint32_t FTicks = 1000;
    QDateTime FNow = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    TFakeTimers* FTimers = nullptr;  // not owned

private:
    void Step(uint32_t ms) { FTicks += ms; FNow = FNow.addMSecs(ms); }
};

// Seeded, so every run draws the same numbers.
class TFakeRandom : public TRandom {
public:
    explicit TFakeRandom(uint32_t seed = 1) : FEngine(seed) {}
    uint32_t Next(uint32_t range) override
    {
        return range == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, range - 1)(FEngine);
    }
    void Randomize() override {}

private:
    std::mt19937 FEngine;
};

// Records every box and answers from a queue (default button when empty).
class TRecordingInteraction : public TUserInteraction {
public:
    struct TBox {
        QString text;
        QString caption;
        uint32_t flags;
        uint32_t timeoutMs = 0;  // of a self-closing box; 0 for the others
    };
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override;
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                       uint32_t timeoutMs) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    std::unique_ptr<TProgress> OpenProgress(const QString& text, const QString& caption,
                                            bool canAbort) override;
    void Beep() override { ++FBeeps; }
    void SetScreenCursor(TScreenCursor cursor) override { FCursors.push_back(cursor); }
    bool ShowCaret(void*) override { ++FCaretShows; return FCaretCallsSucceed; }
    bool HideCaret(void*) override { ++FCaretHides; return FCaretCallsSucceed; }
    bool CanAsk() const override { return FCanAsk; }

    std::vector<TBox> FBoxes;
    std::deque<int32_t> FAnswers;      // next button results
    std::deque<QString> FInputs;       // next input-box texts; empty queue = Cancel
    int FBeeps = 0;
    std::vector<TScreenCursor> FCursors;
    int FCaretShows = 0;
    int FCaretHides = 0;
    bool FCaretCallsSucceed = true;
    bool FAbortProgress = false;       // progress displays report Abort
    bool FCanAsk = true;               // false: nobody watches, as in a batch run
};

// Counts the bytes read from the stores.
class TByteCountingFileOps : public TFileOps {
public:
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override
    {
        const ssize_t done = TFileOps::PRead(fd, buffer, count, offset);
        if (done > 0)
            Read += done;
        return done;
    }
    int64_t Read = 0;
};

// Fails the failAt-th call of the chosen kinds (counting from 1) with
// errno; 0 never fails. Fired() tells whether the failure happened.
class TFailingFileOps : public TFileOps {
public:
    enum TKind : unsigned { kOpen = 1, kWrite = 2, kSync = 4, kRename = 8, kTruncate = 16, kRead = 32 };
    explicit TFailingFileOps(int failAt, unsigned kinds = kWrite | kSync | kRename, int error = 5 /* EIO */)
        : FFailAt(failAt), FKinds(kinds), FError(error) {}
    int Open(const QString& path, int flags, mode_t mode) override;
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override;
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override;
    int FTruncate(int fd, off_t length) override;
    int FSync(int fd) override;
    int Rename(const QString& from, const QString& to) override;
    bool Fired() const { return FFired; }
    int Calls() const { return FCalls; }

private:
    bool ShouldFail(TKind kind);
    int FFailAt;
    unsigned FKinds;
    int FError;
    int FCalls = 0;
    bool FFired = false;
};

// Records what would have been opened; answers with FSucceeds.
class TRecordingShell : public TShell {
public:
    bool Open(const QString& target) override
    {
        FOpened.push_back(target);
        return FSucceeds;
    }
    QStringList FOpened;
    bool FSucceeds = true;
};

// A clipboard that records every call ("open", "empty", "data FORMAT",
// "announce FORMAT", "close"; " cut" added for cuts) and offers what was
// given or announced since it was last emptied. It can refuse to open and
// can drop announcements, as a clipboard that fails them does.
class TRecordingClipboard : public TClipboard {
public:
    bool Open() override;
    void Close() override { FCalls.append(QStringLiteral("close")); }
    void Empty() override;
    void SetData(const QString& format, const QByteArray& data, bool cut) override;
    void Announce(const QString& format, bool cut) override;
    bool HasFormat(const QString& format) override { return FOffered.contains(format); }
    QStringList Formats() override { return FOffered; }
    QByteArray Data(const QString& format) override;

    bool FCanOpen = true;
    bool FAnnouncementsFail = false;
    QStringList FCalls;
    QStringList FOffered;
    QMap<QString, QByteArray> FData;  // copies given with the data
    // Renders an announced format when it is read; none: it reads empty.
    std::function<QByteArray(const QString&)> FRender;
    int FReads = 0;                   // Data calls
};
