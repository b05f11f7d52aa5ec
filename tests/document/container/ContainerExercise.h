#pragma once

#include <QString>

// What reading every part of a document file showed.
struct TExerciseOutcome {
    bool valid = false;    // IsValid
    bool damaged = false;  // an Err was set or EDamagedData raised
    int partsFound = 0;
};

// Chooses the container for the file and reads it the way opening a
// document does: every part name in each read form, the object data, and
// the conversion of a pre-UTF-8 file. Removes every file it makes. Errors
// other than damage (EFileError, ESilentAbort) pass to the caller; shared
// by the corrupt-file test and the fuzz target.
TExerciseOutcome ExerciseContainer(const QString& path);
