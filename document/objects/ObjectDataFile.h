#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QFile;

// The byte ranges of the object data file: [A1, A2).
struct TObjectDataRange {
    int32_t A1 = -1;
    int32_t A2 = -1;
};

// Appends bytes [a1, a2) of dataFile to the end of target and returns
// where they now stand there. Raises EFileError when a file cannot be read
// or written.
TObjectDataRange AppendDataRange(const QString& dataFile, int32_t a1, int32_t a2, QFile& target);
// Appends the whole of source (a file) to target; the range it took.
TObjectDataRange AppendWholeFile(const QString& source, QFile& target);
// Opens a new temporary file for reading and writing; raises EFileError.
void OpenNewDataFile(QFile& file);
// Appends bytes to the end of target; the range they took.
TObjectDataRange AppendBytes(const QByteArray& bytes, QFile& target);
// Bytes [a1, a2) of dataFile; empty when they cannot be read.
QByteArray ReadDataRange(const QString& dataFile, int32_t a1, int32_t a2);
