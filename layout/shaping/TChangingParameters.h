#pragma once

#include "core/markup/TTextFlags.h"
#include "core/sections/TChapter.h"

#include <cstdint>

class TRun;

// The reading state of the shaping engine carried from run to run: where
// reading goes on and what the markup read so far has set. Copied, never
// shared.
struct TChangingParameters {
    TRun* LastRun = nullptr;  // the run before in the line; not owned
    int32_t AP = 0;           // reading position after the text
    TTextFlags Flg;           // areas open at AP
    int32_t PosLastSchr = -1; // font span ("{F" letter) outside margin text; -1 none
    int32_t PosBerSchr = -1;  // the same inside margin text
    int32_t Kapitel2 = 0;     // the last chapter tag met
    int32_t nKZeile = 0;      // chapter line counter; -1 not counted
    bool Abschnitt = false;   // a section tag was met
    uint32_t Absatz = 0;      // 0, or the line end met: 10 CR LF, 13 lone CR, 133 U+0085
    TChapter Chapter;
    bool ShowCommand = true;  // the command area's content is shown
    uint8_t RTLMark = 0;      // 1 U+200E in a right-to-left paragraph, 2 U+200F in a left-to-right one
};
