#pragma once

#include "witnesses/reconstruction/TVMTextFile.h"

// A UTF-16 little-endian text file with its byte-order mark.
class TVMUnicodeTextFile : public TVMTextFile {
public:
    TVMUnicodeTextFile(TDatei& ADatei, const QString& AFileName);
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
};
