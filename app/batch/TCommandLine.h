#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class TBatchDocuments;

// What running the command line tells the main window's first show.
struct TCommandLineOutcome {
    char16_t Letter = 0;   // the switch letter as a capital; 0 without a switch
    int32_t ExitCode = 0;  // 0 when every action succeeded

    // Every switch but "-O" ends the program after its work; so does any
    // failure, so that a script never waits on a window.
    bool ClosesProgram() const { return (Letter != 0 && Letter != u'O') || ExitCode != 0; }
};

// The switch letter of a parameter list: the first item when it has
// exactly two characters and starts with "-" or "/", its letter made a
// capital; 0 otherwise.
char16_t SwitchLetter(const QStringList& list);

// Runs a parameter list: plain file names are opened; "-H", "-T", "-X"
// export a document (and its open associated documents) to HTML or TEI,
// "-O" opens one and imports a format or saves it under other names, "-P"
// prints documents, any other letter does nothing. What each did and what
// failed is told on stderr, a failure making the exit code non-zero.
class TCommandLine {
public:
    explicit TCommandLine(TBatchDocuments& documents) : FDocuments(documents) {}

    TCommandLineOutcome Run(const QStringList& list);

private:
    void OpenParams(const QStringList& list);
    void ExportSwitch(const QStringList& list, char16_t letter);
    void ExportDocument(int32_t document, char16_t letter, const QString& target);
    void OpenSwitch(const QStringList& list);
    void PrintSwitch(const QStringList& list);
    int32_t OpenOrFail(const QString& fileName);
    void Tell(const QString& message);
    void Fail(const QString& message);

    TBatchDocuments& FDocuments;
    int32_t FExitCode = 0;
};
