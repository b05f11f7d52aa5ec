#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One witness of a document: the siglum text with its fonts and character
// attributes, the witnesses it stands for and the rules of when it may
// stand for them. Owns its strings, realms and witness list; the member
// defaults are DefaultSiglum's values. Copy one siglum into another with
// AssignFrom, which copies what a siglum's look and description are.
struct TSiglum {
    uint32_t ID = 0;                                // referred to by TMs::Ms
    QString Txt = QStringLiteral("X");
    int32_t Font1 = -1;                             // document font numbers; negative: none
    int32_t Font2 = -1;                             // of the text after the first space
    int32_t Wide = FormatAlgebra::NotSetInt;        // letter spacing at 12 points
    int8_t Size = 60;                               // second part, per cent of the base size
    int8_t Position = -30;                          // second part, per cent; negative raises
    uint32_t Flags = 0;                             // two bits an attribute, as in TSchrift
    int32_t Color = FormatAlgebra::NotSetInt;       // Windows colour value; not set: none
    QString Comments;
    std::vector<TMs> Mss;                           // the witnesses it stands for
    uint8_t Factor = 100;                           // wanted share, per cent
    uint8_t Srch = 0;                               // search mark
    std::vector<int32_t> Realms;                    // section tags; negative excludes
    QByteArray Rules;                               // constellation expression

    int32_t nMss() const { return int32_t(Mss.size()); }

    // Copies look and description (not ID, Color, Srch, Realms, Rules); with
    // withMss also the witness list, else the own list stays.
    void AssignFrom(const TSiglum& sig, bool withMss);
    void Finalize();
    QString ListBoxText() const;  // Txt without spaces
    bool InRealm(int32_t r) const;
};

// Every new siglum starts as this one.
extern const TSiglum DefaultSiglum;
