#pragma once

#include <cstdint>

class TDatei;

// Writes the group of Datei as a PDF file, the pages as printed: with
// AAskUpdate the "Create PDF File" dialog chooses range, pages and file,
// and outdated references may be updated first. SelStart and SelEnd are
// main-text positions for the range "selection". The file is replaced
// only by a complete new one; every failure is shown, nothing is thrown.
void MakePDF(TDatei& Datei, int32_t SelStart, int32_t SelEnd, bool AAskUpdate);
