#pragma once

#include <cstdint>

class TDatei;

// Prints the pages of the group that holds Datei. With AAskUpdate the
// print dialog comes first and the page layout may ask about outdated
// references; without, the settings of the last job are used. SelStart
// and SelEnd are the main-text range of the print range "selection".
// Cancel anywhere prints nothing; errors reach the caller as exceptions.
void PrintDocument(TDatei& Datei, int32_t SelStart, int32_t SelEnd, bool AAskUpdate);
