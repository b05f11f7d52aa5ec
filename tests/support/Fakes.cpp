#include "support/Fakes.h"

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

int32_t TRecordingInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    FBoxes.push_back({text, caption, flags});
    if (FAnswers.empty())
        return DefaultButtonOf(flags);
    const int32_t answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

int32_t TRecordingInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                                          uint32_t)
{
    return MessageBox(text, caption, flags);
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
