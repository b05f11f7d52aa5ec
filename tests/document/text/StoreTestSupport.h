#pragma once

#include "document/text/store/TFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <string>

// The same text held three ways, so checks run where the faults live: in
// memory, in a file, and in a file with pending pieces.
enum class TStoreFlavour { Virtual, PhysicalFile, PhysicalPieces };
const char* FlavourName(TStoreFlavour flavour);
inline constexpr TStoreFlavour AllFlavours[] = {TStoreFlavour::Virtual, TStoreFlavour::PhysicalFile,
                                                TStoreFlavour::PhysicalPieces};

// A store holding text (needs a live application context). The pieces
// flavour writes the text with a few stretches left out and inserts them
// back, leaving them pending.
std::unique_ptr<TFile> MakeStore(TStoreFlavour flavour, const QByteArray& text, const QString& folder);

// The whole text of a store, read in one go.
QByteArray TextOf(TFile& store);

// Straightforward answers to compare the store's searches against.
namespace Naive {
int32_t SearchUntil(const std::string& text, int32_t N, int32_t M, const QList<QByteArray>& patterns,
                    int32_t* index = nullptr);
int32_t SearchBackUntil(const std::string& text, int32_t N, int32_t M, const QList<QByteArray>& patterns);
int32_t CountChars(const std::string& text, int32_t N, int32_t M, const char* set);
}  // namespace Naive
