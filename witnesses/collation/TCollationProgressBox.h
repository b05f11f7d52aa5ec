#pragma once

#include "witnesses/collation/TCollationQuestion.h"

#include <memory>

class TProgress;

// The progress of a collation run that no dialog shows: the progress
// window of the user-interaction seam, whose Abort stops the run.
class TCollationProgressBox : public TCollationProgress {
public:
    TCollationProgressBox();
    ~TCollationProgressBox() override;

    void SetStatus(const QString& text) override;
    bool StopRequested() override;

private:
    std::unique_ptr<TProgress> FProgress;
};
