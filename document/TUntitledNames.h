#pragma once

#include <QString>
#include <cstdint>

// Names of untitled documents: "Document " + a number + ".qrx". The number
// counts up for the whole run and is never reset, so a name freed later is
// not handed out again; names taken by existing files are skipped without
// any upper limit. Held by the application context.
class TUntitledNames {
public:
    // Creates the next free untitled file, empty, in folder and returns its
    // path; empty when it cannot be created.
    QString CreateNext(const QString& folder);
    int32_t Counter() const { return FCounter; }

    // Where untitled files go: the temporary folder; when that is missing,
    // the folder of the most recent file (recent may be empty); when that is
    // missing too, the current folder.
    static QString Folder(const QString& recent);

private:
    int32_t FCounter = 0;  // the last number handed out
};
