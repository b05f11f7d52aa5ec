#pragma once

#include "core/text/Utf8.h"

#include <QByteArray>
#include <cstdint>

class TDCFile;
struct TCommonLineSettings;
struct TSchrift;

// The reading head of one line of the shaping engine: reads a part's
// marked-up bytes forwards from AP and lets the run builder push text in
// front of the reading point (a header field's value, the "[" of a shown
// command, the rest of a case mapping). Offsets count from the reading
// point: below the length L of the pushed bytes they address those, from L
// on the part's byte at AP + N - L. The position of the byte at offset N is
// AP + N. Pushed bytes left at the end of a line are lost.
class TDCFileX {
public:
    TDCFileX(const TCommonLineSettings& ALS, TDCFile& AF);

    int32_t AP() const { return FAP; }
    void SetAP(int32_t value) { FAP = value; }
    const QByteArray& PushChars() const { return FPushChars; }
    TDCFile& File() const { return F; }

    // 0 beyond the part.
    uint8_t GetChar(int32_t N) const;
    // The character at offset N, decoded strictly: an invalid, over-long or
    // cut sequence gives U+FFFD (one per maximal invalid subpart, a stray
    // continuation byte too); a sequence never reads past the pushed bytes
    // it starts in, nor past the part's end.
    TUtf8Char GetWideCharAt(int32_t N) const;
    char32_t GetWideChar(int32_t N) const { return GetWideCharAt(N).Cp; }
    // The decoder gives no surrogates, so this is GetWideChar: a
    // supplementary character is always one code point here.
    char32_t GetWideChar32(int32_t N) const { return GetWideChar(N); }
    QByteArray GetString(int32_t N, int32_t M) const;

    void GoAfterNext(const QByteArray& S);
    void GoBeforeNext(const QByteArray& S);
    void IncAP(int32_t I);
    void PushString(const QByteArray& S);
    // The format of the span whose letter is at position A (its parameters
    // follow it): parsed from the pushed bytes when A lies in them, else
    // read from the part.
    void GetSchrift(int32_t A, TSchrift& S) const;

private:
    const TCommonLineSettings& LS;
    TDCFile& F;
    int32_t FAP = 0;
    QByteArray FPushChars;
};
