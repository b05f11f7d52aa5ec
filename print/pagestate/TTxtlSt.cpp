/*
 * Carries the running main-text state to and from a byte stream, and seeds a text state for
 * walking a file from a given position. Reader and writer find each value only by its place, so a
 * field added to one needs the same place and width in the other.
 */
#include "print/pagestate/TTxtlSt.h"

#include "core/files/TypedStream.h"
#include "document/text/part/TDCFile.h"

void TTxtlSt::WriteToStream(QIODevice& s) const
{
    StB.WriteToStream(s);
    for (int32_t v : {LastSync, NextSync, nSyncs, Inserted, PosAbschnitt, NaechsteSeite, nAbschnittSeite,
                      nAbschnittSeite1, nPageNr, nPageNr1})
        StreamWriteInteger(s, v);
    StreamWriteAnsiString(s, lKapitelS2);
    Kapitel.WriteToStream(s);
    Abschnitt.WriteToStream(s);
    Abschnitt1.WriteToStream(s);
    NaechsterAbschnitt.WriteToStream(s);
    StreamWriteWord(s, AbsFlags);
    StreamWriteCardinal(s, XFlags);
    StreamWriteByte(s, SyncStrictness);
    StreamWriteByte(s, FileCombination);
    StreamWriteDouble(s, SyncWert);
}

void TTxtlSt::ReadFromStream(QIODevice& s)
{
    // Fields are replaced as they are read, so a throw on a short stream leaves the earlier ones
    // already overwritten.
    StB.ReadFromStream(s);
    for (int32_t* v : {&LastSync, &NextSync, &nSyncs, &Inserted, &PosAbschnitt, &NaechsteSeite, &nAbschnittSeite,
                       &nAbschnittSeite1, &nPageNr, &nPageNr1})
        *v = StreamReadInteger(s);
    StreamReadAnsiString(s, lKapitelS2);
    Kapitel.ReadFromStream(s);
    Abschnitt.ReadFromStream(s);
    Abschnitt1.ReadFromStream(s);
    NaechsterAbschnitt.ReadFromStream(s);
    AbsFlags = StreamReadWord(s);
    XFlags = StreamReadCardinal(s);
    SyncStrictness = StreamReadByte(s);
    FileCombination = StreamReadByte(s);
    SyncWert = StreamReadDouble(s);
}

void InitTextStatus(TDCFile& F, int32_t A, TTextStatus& St)
{
    // The lookups take A itself, so the position St held before has no effect.
    St.PosLastSchr = F.Pos2LastSchrift(A);
    St.PosBerSchr = F.Pos2BereichSchrift(A);
    St.Flg = F.Pos2Flag(A);
    St.ActPos = A;
    St.Absatz = true;
    St.nPZeile = 0;
    St.nSZeile = 0;
    St.nKZeile = 0;
}
