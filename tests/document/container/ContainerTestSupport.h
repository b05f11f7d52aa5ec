#pragma once

#include "document/text/store/TFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// A marked-up part's store: the content framed by 01 and 01 01 01.
std::unique_ptr<TFile> MarkedStore(const QByteArray& content);
QByteArray Framed(const QByteArray& content);

// Runs an outside tool; false when it is not installed. `output` receives
// its standard output, `exitCode` its exit code.
bool RunTool(const QString& program, const QStringList& arguments, QByteArray& output, int& exitCode,
             const QByteArray& input = QByteArray());

// Random bytes, the same for the same seed.
QByteArray RandomBytes(int32_t count, uint32_t seed);

// The names of the files in a folder.
QStringList FilesIn(const QString& folder);

// Zip archives that begin like one but cannot be read as one, by what is
// wrong with them, each made from a small sound archive of document
// entries written into folder.
QList<std::pair<const char*, QByteArray>> DamagedZips(const QString& folder);
