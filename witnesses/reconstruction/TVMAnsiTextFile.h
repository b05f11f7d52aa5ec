#pragma once

#include "witnesses/reconstruction/TVMTextFile.h"

// An 8-bit text file in the legacy code page (Windows-1252 unless set
// otherwise); characters the code page cannot hold are written as "?".
class TVMAnsiTextFile : public TVMTextFile {
public:
    TVMAnsiTextFile(TDatei& ADatei, const QString& AFileName);
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
};
