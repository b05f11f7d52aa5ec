#pragma once

#include "core/format/TAbsatzTeil.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

class TDateiFormatBasic;
struct TMargVorl;

// The format of margin notes: hierarchy level, minimum distance, separator
// text and the paragraph format of the note. A plain value; Integer fields
// not set hold 0x80000001, the separator not set holds the marker (0, 1,
// then zeros). Distances in tenths of a millimetre.
struct TMargin {
    static constexpr int32_t SepLength = 11;  // characters, terminator included
    static constexpr int32_t MaxSep = 10;

    int32_t Hierarchy = int32_t(0x80000001);
    TAbsatzTeil Absatz;
    int32_t MinDistance = int32_t(0x80000001);
    char16_t Sep[SepLength] = {0, 1};  // zero-terminated

    void Undefine();
    bool IsUndefined() const;
    void Modify(const TMargin& mb);
    void Schnitt(const TMargin& mb);
    void Subtract(const TMargin& mb);
    void TransferChanges(const TMargin& old, const TMargin& neu);

    bool IsSepSet() const;
    bool SameSep(const TMargin& mb) const;  // all 11 characters
    QString SepText() const;
    void SetSep(const QString& text);       // cut to 10 characters

    // The text form of the fields set and differing from mb (nullptr: all
    // set fields); f chooses the form of the paragraph part by its version.
    void ToString(TDateiFormatBasic* f, const TMargin* mb, int32_t tempId, QByteArray& pc) const;
    // Reads a text form; fields without an entry stay as they are.
    void FromString(QByteArrayView pc, TMargVorl* margVorlage, TDateiFormatBasic* format);

private:
    void ReadEntry(char key, QByteArrayView rest, TMargVorl* margVorlage, TDateiFormatBasic* format);
};
