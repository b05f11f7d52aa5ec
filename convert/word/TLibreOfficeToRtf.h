#pragma once

#include <QString>
#include <cstdint>

// Turns a Word document into RTF by running LibreOffice headless: a
// private profile and output folder per run, no shell, the program in a
// process group of its own so that a timeout ends everything it started.
// The profile and output folder are removed on every path.
class QProcess;

class TLibreOfficeToRtf {
public:
    // A conversion that takes longer than this is ended: LibreOffice may
    // hang on a damaged file, and the user waits behind a busy cursor.
    static constexpr int32_t DefaultTimeoutMs = 120000;

    // Program: the LibreOffice executable to run; empty finds "soffice"
    // on the PATH.
    explicit TLibreOfficeToRtf(const QString& program = QString(), int32_t timeoutMs = DefaultTimeoutMs);

    // Whether a LibreOffice program can be run at all.
    bool IsAvailable() const { return !FProgram.isEmpty(); }
    // Converts file into a new temporary RTF file (owned by the caller)
    // and returns its name; empty on failure, with Failure() saying why.
    QString Convert(const QString& file);
    const QString& Failure() const { return FFailure; }

private:
    bool RunConversion(const QString& file, const QString& profile, const QString& outdir);
    bool WaitShowingProgress(QProcess& process, bool& aborted);  // false at the time limit or an abort
    QString TakeResult(const QString& file, const QString& outdir);

    QString FProgram;
    int32_t FTimeoutMs;
    QString FFailure;
};
