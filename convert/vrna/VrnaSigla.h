#pragma once

#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The sigla file of a VRNA project: one siglum a line, its name followed by
// the numbers of its witnesses with their attribute letters.
struct TVrnaSiglum {
    QByteArray Name;  // as the file holds it, at most 4 bytes
    int32_t Number = 0;
    std::vector<TMs> Mss;
};

// Read line by line; a line without a siglum letter or without an accepted
// witness gives no siglum, and the next is numbered without a gap. The
// file ends at its end or at byte 26.
std::vector<TVrnaSiglum> ReadVrnaSigla(const QByteArray& bytes, bool greekSigla);

// The document's part "Sigla" of these sigla; nameToUtf8 turns a name's
// bytes into text.
QByteArray VrnaSiglaPart(const std::vector<TVrnaSiglum>& sigla, QByteArray (*nameToUtf8)(const QByteArray&));
