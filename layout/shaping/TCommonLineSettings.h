#pragma once

#include "core/format/TAbsatz.h"

#include <cstdint>

class TDateiFormatBasic;
class TDCFileX;
class TDeviceContext;
class THeaderRefs;

// What all runs of one line of the shaping engine share: the call's device
// and format, the reader, the paragraph format in force and the positions
// of the first margin areas met. Made by the line engine for one call (or
// by a test harness); the pointers are not owned.
struct TCommonLineSettings {
    TDeviceContext* DC = nullptr;
    TDateiFormatBasic* Format = nullptr;
    TDCFileX* F = nullptr;
    uint8_t AnsichtModus = 0;
    TAbsatz Abs;                   // the default paragraph overlaid by the paragraph's tag
    TAbsatzTeil* AbsTl = nullptr;  // &Abs.A[0]
    int32_t YOben = 0;             // fine units in layout, logical units once drawn
    TAbsatz DefAbsatz;
    bool AbsatzVorher = false;     // the line starts a paragraph
    uint32_t Flags = 0;            // PrintLine flags
    int32_t TextEnde = 0;          // last position that may be read
    bool NeedCaretPos = true;
    THeaderRefs* HeaderRefs = nullptr;
    int32_t IMrgPos = -1, OMrgPos = -1;  // first inner and outer margin area met; -1 none
    int8_t OpenTypeMachines = -1;  // the runs' machines have OpenType features (1) or not (0); -1 not asked yet
};
