#pragma once

#include "core/sections/TExtraFormat.h"
#include "document/text/part/TLineLayout.h"

#include <cstdint>
#include <memory>

class QIODevice;

// One laid-out line of a text or entry block: its column, horizontal
// extent, top, the text position reached and its line numbers, and the
// extra format drawn at its start (owned; copies clone it). Positions are
// byte positions of the laid-out text, Y in fine units (1/10000 mm).
//
// Stream form: the twelve int32 from nSpalten to nKZOrig, Flags as a Word,
// then the extra format's stream form, or a 4-byte 0 without one. IntSync,
// maxAdd, AbstVor, AbstNach, LineResult and Spaltenumbruch are working
// values of the line layout and are not stored.
class TSpZeile {
public:
    TSpZeile() = default;
    TSpZeile(const TSpZeile& S) { Assign(S); }
    TSpZeile& operator=(const TSpZeile& S)
    {
        if (this != &S)
            Assign(S);
        return *this;
    }

    void Assign(const TSpZeile& S);
    int32_t Hoehe() const { return LineResult.H; }
    int32_t Descent() const { return LineResult.Descent; }

    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError on a short stream or an extra format that
    // cannot be read.
    void ReadFromStream(QIODevice& s);

    int32_t nSpalten = 0;
    int32_t Spalte = 0;
    int32_t VonRand = 0;
    int32_t Breite = 0;
    int32_t Zwischenraum = 0;
    int32_t A = 0;         // text position after the line
    int32_t Y = 0;         // fine units
    int32_t nSZ = 0;
    int32_t nPZ = 0;
    int32_t nPZOrig = 0;
    int32_t nKZ = 0;
    int32_t nKZOrig = 0;
    uint16_t Flags = 0;
    std::unique_ptr<TExtraFormat> Extra;  // owned; may be null

    // Not stored.
    int32_t IntSync = 0;
    int32_t maxAdd = 0;
    int32_t AbstVor = 0;
    int32_t AbstNach = 0;
    TLineHeight LineResult;
    bool Spaltenumbruch = false;
};
