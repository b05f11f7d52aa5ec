#pragma once

#include "core/formatpart/TPaperSizes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The paper of a document: a paper id of the table (0 the default paper,
// negative a user-defined size), the paper's size, its orientation and
// whether printing imposes it on the printer or the PDF printer. A plain
// value. Sizes in tenths of a millimetre, portrait; FOrientation is 1
// (portrait) or 2 (landscape).
struct TPageFormat {
    static constexpr uint8_t Portrait = 1;
    static constexpr uint8_t Landscape = 2;
    // What a new document format reads before its own text.
    static constexpr const char* DefaultText = "I0|O1|!P-|!F+";

    int32_t FID = TPaperSizes::DefaultPaperID;
    int32_t FWidth = 0;   // decides only for a user-defined paper
    int32_t FHeight = 0;
    uint8_t FOrientation = Portrait;
    bool ImposePrinter = false;
    bool ImposePDF = false;

    // The paper, not turned by the orientation.
    int32_t GetPaperWidth(const TPaperSizes& sizes = PaperSizes()) const;
    int32_t GetPaperHeight(const TPaperSizes& sizes = PaperSizes()) const;
    // The page as laid out: landscape swaps the paper's sides.
    int32_t GetWidth(const TPaperSizes& sizes = PaperSizes()) const;
    int32_t GetHeight(const TPaperSizes& sizes = PaperSizes()) const;

    // A table id also takes the table's size.
    void SetPaperID(int32_t id, const TPaperSizes& sizes = PaperSizes());
    void SetOrientation(int32_t value);  // 2 stays 2, anything else is 1

    // "I" id "|O" orientation "|H" height "|W" width "|!P" flag "|!F" flag,
    // the sizes of the paper as GetPaperHeight/GetPaperWidth give them.
    QByteArray ToStr(const TPaperSizes& sizes = PaperSizes()) const;
    // Fields the text does not name keep their values; "I" sets FID alone.
    void FromStr(QByteArrayView text);
    // Paper id, size and orientation still as in old take new's values
    // where new differs from old; the two Impose flags are not merged.
    void TransferChanges(const TPageFormat& old, const TPageFormat& neu);

    bool operator==(const TPageFormat&) const = default;
};
