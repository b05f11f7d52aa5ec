/*
 * Copies a laid-out line and moves its stored fields to and from a stream. The reader must take
 * the fields in exactly the order the writer puts them, since nothing in the stream marks them.
 */
#include "print/pagestate/TSpZeile.h"

#include "core/files/TypedStream.h"

#include <QIODevice>

void TSpZeile::Assign(const TSpZeile& S)
{
    nSpalten = S.nSpalten;
    Spalte = S.Spalte;
    VonRand = S.VonRand;
    Breite = S.Breite;
    Zwischenraum = S.Zwischenraum;
    A = S.A;
    Y = S.Y;
    nSZ = S.nSZ;
    nPZ = S.nPZ;
    nPZOrig = S.nPZOrig;
    nKZ = S.nKZ;
    nKZOrig = S.nKZOrig;
    Flags = S.Flags;
    Extra = S.Extra != nullptr ? S.Extra->Clone() : nullptr;
    IntSync = S.IntSync;
    maxAdd = S.maxAdd;
    AbstVor = S.AbstVor;
    AbstNach = S.AbstNach;
    LineResult = S.LineResult;
    Spaltenumbruch = S.Spaltenumbruch;
}

void TSpZeile::WriteToStream(QIODevice& s) const
{
    for (int32_t v : {nSpalten, Spalte, VonRand, Breite, Zwischenraum, A, Y, nSZ, nPZ, nPZOrig, nKZ, nKZOrig})
        StreamWriteInteger(s, v);
    StreamWriteWord(s, Flags);
    if (Extra != nullptr)
        Extra->WriteToStream(s);
    else
        StreamWriteInteger(s, TExtraFormat::EndOfChain);
}

// Fills the line in place: after a throw it may be partly read, which is why a caller should read
// into a fresh line. The working values keep what they held.
void TSpZeile::ReadFromStream(QIODevice& s)
{
    for (int32_t* v : {&nSpalten, &Spalte, &VonRand, &Breite, &Zwischenraum, &A, &Y, &nSZ, &nPZ, &nPZOrig, &nKZ,
                       &nKZOrig})
        *v = StreamReadInteger(s);
    Flags = StreamReadWord(s);
    // An id nobody registered would leave its data unread and everything
    // after it read from the wrong place.
    const QByteArray id = s.peek(4);
    if (id.size() < 4)
        throw EStreamReadError();
    if (id == QByteArray(4, '\0')) {
        // Consumes the four bytes that were only peeked at, so that the next read starts after
        // them.
        StreamReadInteger(s);
        Extra.reset();
        return;
    }
    Extra = TExtraFormat::GetFromStream(s);
    if (Extra == nullptr)
        throw EStreamReadError();
}
