#pragma once

#include "core/sections/TChapter.h"
#include "core/markup/TTextFlags.h"

#include <QByteArray>
#include <QPoint>
#include <cstdint>

class QIODevice;

// Layout state of one margin at a page break.
struct TMarginStatus {
    int32_t Y = 0;
    bool ShiftLine = false;
};

// The layout state that the page layout saves at a page break and restores
// to go on from there. Streamed as a fixed record of 96 little-endian bytes
// (layout in the .cpp); the padding bytes are written as 0.
struct TTextStatus {
    static constexpr int32_t StreamSize = 96;  // bytes

    int32_t PosLastSchr = 0;
    int32_t PosBerSchr = 0;
    int32_t ActPos = 0;
    int32_t Kapitel1 = 0;
    int32_t Kapitel2 = 0;
    int32_t YZeile = 0;
    int32_t MaxUmbruch = 0;
    int32_t MaxUmbruchWidth = 0;
    TMarginStatus MrgI;
    TMarginStatus MrgO;
    QPoint DropCap;
    int32_t nDropCapLines = 0;
    int32_t nPZeile = 0;
    int32_t nSZeile = 0;
    int32_t nKZeile = 0;
    TTextFlags Flg;
    bool Absatz = false;
    bool Abschnitt = false;
    uint16_t Flags = 0;
    TChapter Chapter;

    QByteArray ToBytes() const;
    // Throws EStreamReadError when bytes holds fewer than 96.
    void FromBytes(const QByteArray& bytes);

    // Throws EStreamWriteError when the stream takes fewer bytes.
    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError when fewer than 96 bytes remain.
    void ReadFromStream(QIODevice& s);
};
