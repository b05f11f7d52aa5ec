/*
 * Resolves a document's paper to sizes and turns its settings into text and back. The paper
 * getters choose between the stored size and the table, the page getters apply the orientation on
 * top, and ToStr writes what the paper getters give. FromStr stores the fields without asking the
 * table.
 */
#include "core/formatpart/TPageFormat.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/formatpart/OptionStrings.h"

int32_t TPageFormat::GetPaperWidth(const TPaperSizes& sizes) const
{
    // The sign of FID decides: for 0 or a table id the stored FWidth is ignored, even when a text
    // has set it.
    return FID < 0 ? FWidth : sizes.GetWidth(FID);
}

int32_t TPageFormat::GetPaperHeight(const TPaperSizes& sizes) const
{
    return FID < 0 ? FHeight : sizes.GetHeight(FID);
}

int32_t TPageFormat::GetWidth(const TPaperSizes& sizes) const
{
    // A4 is 2100 by 2970, so its landscape page is 2970 wide.
    return FOrientation == Landscape ? GetPaperHeight(sizes) : GetPaperWidth(sizes);
}

int32_t TPageFormat::GetHeight(const TPaperSizes& sizes) const
{
    return FOrientation == Landscape ? GetPaperWidth(sizes) : GetPaperHeight(sizes);
}

void TPageFormat::SetPaperID(int32_t id, const TPaperSizes& sizes)
{
    FID = id;
    // Copying the table's size gives a later change to a negative id its starting size: after A4
    // the user-defined paper is 2100 by 2970.
    if (id >= 0) {
        FWidth = sizes.GetWidth(id);
        FHeight = sizes.GetHeight(id);
    }
}

void TPageFormat::SetOrientation(int32_t value)
{
    FOrientation = value == Landscape ? Landscape : Portrait;
}

// The sizes are written unturned because FromStr stores them as they come:
// a turned landscape size would come back with its sides swapped.
QByteArray TPageFormat::ToStr(const TPaperSizes& sizes) const
{
    // Landscape A4 with both flags off gives "I9|O2|H2970|W2100|!P-|!F-".
    return "I" + QByteArray::number(FID) + "|O" + QByteArray::number(FOrientation) + "|H" +
           QByteArray::number(GetPaperHeight(sizes)) + "|W" + QByteArray::number(GetPaperWidth(sizes)) +
           "|!P" + PlusMinusChar(ImposePrinter) + "|!F" + PlusMinusChar(ImposePDF);
}

void TPageFormat::FromStr(QByteArrayView text)
{
    using namespace OptionStrings;
    using OptionStrings::ReadInt;  // over FormatEntries::ReadInt where a batch brings that in
    for (const QByteArrayView field : Fields(text)) {
        if (HasKey(field, "!P"))
            ImposePrinter = IsOnFlagA(field.sliced(2));
        else if (HasKey(field, "!F"))
            ImposePDF = IsOnFlagA(field.sliced(2));
        else if (HasKey(field, "I"))
            FID = ReadInt(field.sliced(1));
        else if (HasKey(field, "O"))
            SetOrientation(ReadInt(field.sliced(1)));
        else if (HasKey(field, "H"))
            FHeight = ReadInt(field.sliced(1));
        else if (HasKey(field, "W"))
            FWidth = ReadInt(field.sliced(1));
    }
}

void TPageFormat::TransferChanges(const TPageFormat& old, const TPageFormat& neu)
{
    // Each field is judged alone, so a changed id can arrive without a changed size.
    FormatAlgebra::TakeChange(FID, old.FID, neu.FID);
    FormatAlgebra::TakeChange(FWidth, old.FWidth, neu.FWidth);
    FormatAlgebra::TakeChange(FHeight, old.FHeight, neu.FHeight);
    FormatAlgebra::TakeChange(FOrientation, old.FOrientation, neu.FOrientation);
}
