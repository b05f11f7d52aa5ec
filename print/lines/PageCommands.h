#pragma once

#include <QByteArray>
#include <cstdint>

class TDCFile;
class TTxtlSt;

// What the layout commands of a main-text line ask beyond the running
// state they change.
struct TLineCommandEffects {
    uint16_t Flags = 0;             // line flags
    bool PageEnds = false;          // "|"
    bool NotesAfterParagraph = false;  // "pn"
};

// Applies one layout command, by its name as written (letter case counts)
// and whether an argument follows its ":", to the running state L. Names
// outside the set and numbers that are no valid integer change nothing.
void ApplyPageCommand(const QByteArray& Name, bool HasArgument, TTxtlSt& L, TLineCommandEffects& Effects);

// Applies every command whose "{Q\" lies in From..To of F, in text order.
TLineCommandEffects ApplyPageCommands(TDCFile& F, int32_t From, int32_t To, TTxtlSt& L);
