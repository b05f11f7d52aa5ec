#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

// One row of the character map's Unicode block table: the blocks of the
// standard as of version 12.1, with the Latin blocks up to Latin
// Extended-B joined into "Latin" from U+0020, Cyrillic and its supplement
// joined into "Cyrillic", and no surrogate blocks.
struct TUnicodeBlockRow {
    uint32_t First, Last;  // inclusive
    const char* Name;
};

std::span<const TUnicodeBlockRow> UnicodeBlockTable();

// The script data "UCScripts": little-endian records up to the end, each a
// u16 name length, the 8-bit name (empty: the runs go on the previous
// script), a u16 run count and the runs as (i32 first code point, u16
// count). One record per script of version 12.1 in the order of the
// character database's script file, code points below U+0020 left out.
QByteArray UnicodeScriptsResource();
// The number of runs the build found in the data.
int32_t UnicodeScriptRunCount();
