#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Makes QString and QByteArray print readably in gtest failure messages.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

// Path of a fixture under tests/data.
QString TestData(const QString& relativePath);

// Bytes of a file; throws when it cannot be read.
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
