#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The numbering state of a footnote mark: its current number, the note it
// refers to, a number given with the mark and its own mark characters. A
// plain value.
struct TFootnote {
    static constexpr int32_t ChLength = 6;  // characters; zero-terminated when shorter

    int32_t ActNr = 0;
    int64_t Ref = 0;   // id of the note referred to
    int8_t Nr = 0;     // number given with the mark
    int8_t NrTyp = 1;  // numbering type
    char Typ = 0;      // "A" or "N": the key Nr was given with
    char16_t Ch[ChLength] = {};  // custom mark characters, in marked-up form
    uint8_t IsRef = 0;

    void Undefine();
    QString ChText() const;
    void SetCh(const QString& text);  // cut to 6 characters

    // Appends the entries of the current number, the numbering type and the
    // mark characters.
    void ToString(QByteArray& pc) const;
    // Reads the entries present; the others stay.
    void FromString(QByteArrayView pc);
};
