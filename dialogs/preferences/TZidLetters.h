#pragma once

#include "core/TPreferences.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The working copy of the letters that mark notes and apparatus parts in
// imported RTF of the CET style: lines 0 to 5 are the notes parts 1 to 6
// (CN), lines 6 to 11 the apparatus parts 1 to 6 (CA). Letters are single
// bytes of the legacy code page, never a blank or a control character.
class TZidLetters {
public:
    static constexpr int32_t LineCount = 12;

    TZidLetters(const TLetters& notes, const TLetters& apparatus) : CN(notes), CA(apparatus) {}

    // "z => Notes 1" ... "f => Apparatus 6".
    QStringList Lines() const;
    // The letter of a line as text; empty for a line out of range.
    QString Letter(int32_t line) const;
    // The first character of the typed text becomes the line's letter when
    // its byte in the legacy code page lies above the blank; false when
    // nothing changed.
    bool Type(int32_t line, const QString& typed);

    const TLetters& Notes() const { return CN; }
    const TLetters& Apparatus() const { return CA; }

private:
    char* LetterAt(int32_t line);

    TLetters CN;
    TLetters CA;
};
